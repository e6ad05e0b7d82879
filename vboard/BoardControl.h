// The commands of vboardctl, run on a locked board state.
#pragma once

#include <string>
#include <vector>

#include "vboard/BoardState.h"

namespace vboard {

class BoardControl {
public:
    enum : int { kOk = 0, kBadArguments = 1, kUnavailable = 2, kBadDescription = 3 };

    // Runs one command line (without the program name). Normal output goes to
    // `out`, complaints to `err`; the result is the exit code.
    static int Run(State& state, const std::vector<std::string>& args, std::string& out, std::string& err);
    static std::string Usage();
};

}  // namespace vboard
