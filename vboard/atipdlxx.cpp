// Replacement of the display driver's library atipdlxx.dll: I2C transfers,
// clock information and display configuration of the virtual board.
#include <windows.h>

#include "vboard/BoardSession.h"
#include "vboard/ClockBoard.h"
#include "vboard/DisplayBoard.h"
#include "vboard/I2cBus.h"
#include "adapter/AtiLibApi.h"

using vboard::BoardSession;

namespace {
const int32_t kUnavailable = 3;  // the board state could not be reached
const int32_t kNotSupported = 1;
}  // namespace

extern "C" {

int32_t ATILIB_CALL ATIDL_WriteAndReadI2C(int32_t, atilib::I2cRequest* request) {
    BoardSession session;
    vboard::State* s = session.state();
    if (!s) return kUnavailable;
    if (!request) return vboard::I2cBus::Refuse(*s, 0);
    if (request->size != sizeof(atilib::I2cRequest)) return vboard::I2cBus::Refuse(*s, request->size);
    return vboard::I2cBus::Transfer(*s, uint8_t(request->address), uint8_t(request->offset), request->action,
                                    request->dataSize & 0xFF, request->data);
}

int32_t ATILIB_CALL ATIDL_GetClockInfo(int32_t, atilib::ClockInfo* info) {
    BoardSession session;
    return session.state() ? vboard::ClockBoard::GetClockInfo(*session.state(), info) : kUnavailable;
}

int32_t ATILIB_CALL GetCapabilities(int32_t, uint32_t* count, uint32_t* second) {
    BoardSession session;
    return session.state() ? vboard::DisplayBoard::GetCapabilities(*session.state(), count, second) : kUnavailable;
}

int32_t ATILIB_CALL GetConfiguration(int32_t, uint32_t bytes, uint32_t* masks) {
    BoardSession session;
    return session.state() ? vboard::DisplayBoard::GetConfiguration(*session.state(), bytes, masks) : kUnavailable;
}

int32_t ATILIB_CALL EnumDisplays(int32_t, uint32_t index, uint32_t* type) {
    BoardSession session;
    return session.state() ? vboard::DisplayBoard::EnumDisplays(*session.state(), index, type) : 0;
}

int32_t ATILIB_CALL SetConfiguration(int32_t, uint32_t bytes, const uint32_t* masks) {
    BoardSession session;
    return session.state() ? vboard::DisplayBoard::SetConfiguration(*session.state(), bytes, masks) : kUnavailable;
}

// Power, rotation and connector services of the driver library: the board
// has none of them; they answer "not supported" and touch nothing.
int32_t ATILIB_CALL ATIDL_GetPowerState(int32_t, void*) { return kNotSupported; }
int32_t ATILIB_CALL ATIDL_SetPowerState(int32_t, void*) { return kNotSupported; }
int32_t ATILIB_CALL ATIDL_GetRotation(int32_t, void*) { return kNotSupported; }
int32_t ATILIB_CALL ATIDL_SetRotation(int32_t, void*) { return kNotSupported; }
int32_t ATILIB_CALL ATIDL_GetConnectors(int32_t, void*) { return kNotSupported; }

// Not the driver's: tells the programs that they run on the virtual board, so
// that they can say their readings are simulated.
int32_t ATILIB_CALL VirtualBoardVersion() { return 1; }

}  // extern "C"
