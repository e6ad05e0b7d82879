// A stand-in for the display driver's libraries that records what it is
// asked and answers as the test sets it up.
#include <windows.h>

#include <cstring>

#include "adapter/AtiLibApi.h"

namespace {

int32_t g_i2cResult = 0;
int g_i2cCalls = 0;
atilib::I2cRequest g_lastRequest{};
uint8_t g_lastData[256];

uint16_t g_diagResult = 0;
char g_diagMessage[sizeof(atilib::DiagResult::message) + 1];
bool g_diagUnterminated = false;
int g_diagCalls = 0;

}  // namespace

extern "C" {

// Reads fill the buffer with 0xA0 + i; every request is recorded.
int32_t ATILIB_CALL ATIDL_WriteAndReadI2C(int32_t, atilib::I2cRequest* request) {
    ++g_i2cCalls;
    g_lastRequest = *request;
    const uint32_t n = request->dataSize < sizeof(g_lastData) ? request->dataSize : sizeof(g_lastData);
    if (request->action == atilib::kRead) {
        for (uint32_t i = 0; i < n; ++i) request->data[i] = uint8_t(0xA0 + i);
    } else if (request->data != nullptr) {
        std::memcpy(g_lastData, request->data, n);
    }
    return g_i2cResult;
}

uint16_t ATILIB_CALL ATI_Diag(int32_t, atilib::DiagRequest*, atilib::DiagResult* result) {
    ++g_diagCalls;
    if (g_diagUnterminated) std::memset(result->message, 'x', sizeof(result->message));
    else std::strcpy(result->message, g_diagMessage);
    return g_diagResult;
}

void ATILIB_CALL FakeAti_SetI2cResult(int32_t result) { g_i2cResult = result; }

int ATILIB_CALL FakeAti_GetI2cCalls() { return g_i2cCalls; }

void ATILIB_CALL FakeAti_GetLastRequest(atilib::I2cRequest* request, uint8_t* written) {
    *request = g_lastRequest;
    std::memcpy(written, g_lastData, sizeof(g_lastData));
}

// message null: a message field without any terminating zero.
void ATILIB_CALL FakeAti_SetDiag(uint16_t result, const char* message) {
    g_diagResult = result;
    g_diagUnterminated = message == nullptr;
    g_diagMessage[0] = '\0';
    if (message != nullptr) std::strncat(g_diagMessage, message, sizeof(g_diagMessage) - 1);
}

int ATILIB_CALL FakeAti_GetDiagCalls() { return g_diagCalls; }

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
