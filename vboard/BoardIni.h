// Reads the board description (vboard.ini) into a fresh board state.
#pragma once

#include <string>

#include "vboard/BoardState.h"

namespace vboard {

class BoardIni {
public:
    // Empties `state` and gives it the built-in power-on values: no devices,
    // no displays, clocks 275/270 MHz, the model at rest.
    static void Clear(State& state);

    // Builds the board that `text` describes into `state`. On a fault the
    // board carries no devices and no displays, `message` says which line is
    // wrong and why, and the result is false. The state's iniMessage gets the
    // same text.
    static bool Parse(const std::string& text, State& state, std::string& message);

    // Parse of the file at `path`; a missing or unreadable file is a fault.
    static bool Load(const std::string& path, State& state, std::string& message);
};

}  // namespace vboard
