// The board's record of library calls: a bounded ring in the shared state,
// the oldest entries overwritten first.
#pragma once

#include <string>
#include <vector>

#include "vboard/BoardState.h"

namespace vboard {

class TransferLog {
public:
    static void Append(State& state, LogEntry entry);  // numbers the entry
    static void Clear(State& state);
    static std::vector<LogEntry> Entries(const State& state);  // oldest first
    // One line, e.g. "000012 write dev=2E reg=4A n=1 data=14 result=0".
    static std::string Format(const LogEntry& entry);
};

}  // namespace vboard
