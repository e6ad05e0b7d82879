// Replacement of the clock diagnostics library ATISTCLK.DLL of the virtual
// board.
#include <windows.h>

#include <cstring>

#include "vboard/BoardSession.h"
#include "vboard/ClockBoard.h"
#include "adapter/AtiLibApi.h"

// Uses a BoardSession for each call. Without board state it copies a fixed message into the
// result, cut to fit and NUL-terminated, and returns kDiagFailed.
extern "C" uint16_t ATILIB_CALL ATI_Diag(int32_t, atilib::DiagRequest* request, atilib::DiagResult* result) {
    vboard::BoardSession session;
    if (!session.state()) {
        if (result) {
            const char* text = "The virtual board is not available.";
            std::strncpy(result->message, text, sizeof result->message - 1);
            result->message[sizeof result->message - 1] = '\0';
        }
        return atilib::kDiagFailed;
    }
    return vboard::ClockBoard::Diag(*session.state(), request, result);
}
