/*
 * Serves the clock information call and the clock diagnostics from the clocks block of the shared
 * state, and logs every call, failed or not, to the transfer log. Diag checks the request, applies
 * the command to the current clocks and reports the resulting clocks back. Each failure goes
 * through Failure, which fills the message and logs kDiagFailed.
 */
#include "vboard/ClockBoard.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "vboard/TransferLog.h"

namespace vboard {

namespace {

const double kMaxMhz = 2000.0;

void Log(State& state, uint8_t action, uint16_t command, float core, float mem, int32_t result) {
    LogEntry e;
    std::memset(&e, 0, sizeof e);
    e.action = action;
    e.command = command;
    e.a = core;
    e.b = mem;
    e.result = result;
    TransferLog::Append(state, e);
}

// Rejects NaN, infinities, negatives and anything over 2000 MHz before conversion, which also
// keeps Units within uint32_t.
bool ValidMhz(float v) { return std::isfinite(v) && v >= 0.0f && v <= kMaxMhz; }

// Converts MHz to 10 kHz units with rounding: 275.0 becomes 27500.
uint32_t Units(float mhz) { return uint32_t(std::lround(double(mhz) * 100.0)); }

uint16_t Failure(State& state, const atilib::DiagRequest* request, atilib::DiagResult* result, const char* text) {
    if (result) {
        std::strncpy(result->message, text, sizeof result->message - 1);
        result->message[sizeof result->message - 1] = '\0';
    }
    // Without a request the log shows command 0xFFFF and zero clocks.
    Log(state, kLogDiag, request ? request->command : 0xFFFF, request ? request->coreMhz : 0.0f,
        request ? request->memMhz : 0.0f, atilib::kDiagFailed);
    return atilib::kDiagFailed;
}

}  // namespace

const char* ClockBoard::DefaultFailText() { return "Clock diagnostics failed on the virtual board."; }

int32_t ClockBoard::GetClockInfo(State& state, atilib::ClockInfo* info) {
    int32_t rc = 0;
    // A null pointer, a wrong size field or the forced-failure flag each give 1 and leave `info`
    // untouched.
    if (!info || info->size != sizeof(atilib::ClockInfo) || state.clocks.clockInfoFail) {
        rc = 1;
    } else {
        const ClockState& c = state.clocks;
        std::memset(info, 0, sizeof *info);
        info->size = sizeof(atilib::ClockInfo);
        info->memDefault = c.memDefault;
        info->memCurrent = c.memCurrent;
        info->coreDefault = c.coreDefault;
        info->coreCurrent = c.coreCurrent;
    }
    Log(state, kLogClockInfo, 0, 0.0f, 0.0f, rc);
    return rc;
}

uint16_t ClockBoard::Diag(State& state, const atilib::DiagRequest* request, atilib::DiagResult* result) {
    ClockState& c = state.clocks;
    if (!request || !result) return Failure(state, request, result, "Invalid diagnostic request.");
    if (c.diagFail) return Failure(state, request, result, c.diagMessage);
    if (!ValidMhz(request->coreMhz) || !ValidMhz(request->memMhz))
        return Failure(state, request, result, "Requested clock out of range.");
    uint32_t core = Units(request->coreMhz);
    uint32_t mem = Units(request->memMhz);
    switch (request->command) {
    // Query changes nothing and only reports the current clocks.
    case atilib::kDiagQuery: break;
    case atilib::kDiagSetClocks:
        if (c.linked) {
            // One clock drives both: the memory request decides.
            uint32_t v = mem ? mem : core;
            if (v) c.coreCurrent = c.memCurrent = v;
        } else {
            // Unlinked, each nonzero request sets its own clock, and a zero leaves that clock as
            // it is.
            if (core) c.coreCurrent = core;
            if (mem) c.memCurrent = mem;
        }
        break;
    case atilib::kDiagSetLinked: {
        uint32_t v = mem ? mem : core;
        if (v) c.coreCurrent = c.memCurrent = v;
        break;
    }
    case atilib::kDiagRestore:
        c.coreCurrent = c.coreDefault;
        c.memCurrent = c.memDefault;
        // On a linked board the core follows the memory default.
        if (c.linked) c.coreCurrent = c.memCurrent;
        break;
    default: {
        char text[64];
        std::snprintf(text, sizeof text, "Unknown diagnostic command %u.", unsigned(request->command));
        return Failure(state, request, result, text);
    }
    }
    result->memMhz = float(c.memCurrent / 100.0);
    result->coreMhz = float(c.coreCurrent / 100.0);
    result->linked = c.linked ? 1 : 0;
    result->message[0] = '\0';
    // The log keeps the clocks that were asked for; the clocks actually set appear only in
    // `result`.
    Log(state, kLogDiag, request->command, request->coreMhz, request->memMhz, c.diagSuccess);
    return uint16_t(c.diagSuccess);
}

}  // namespace vboard
