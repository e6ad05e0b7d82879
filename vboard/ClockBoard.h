// The board's clock generator as the clock information call and the clock
// diagnostics see it.
#pragma once

#include <cstdint>

#include "vboard/BoardState.h"
#include "adapter/AtiLibApi.h"

namespace vboard {

class ClockBoard {
public:
    // Fills `info` (size field 40) with default and current clocks in
    // 10 kHz units; 0 on success.
    static int32_t GetClockInfo(State& state, atilib::ClockInfo* info);
    // Runs one diagnostic command; returns the board's success value, or
    // kDiagFailed with a message in result->message.
    static uint16_t Diag(State& state, const atilib::DiagRequest* request, atilib::DiagResult* result);
    static const char* DefaultFailText();
};

}  // namespace vboard
