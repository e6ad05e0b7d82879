// The adapter's display outputs as the display library's configuration calls
// see them (used to switch the TV output).
#pragma once

#include <cstdint>

#include "vboard/BoardState.h"

namespace vboard {

class DisplayBoard {
public:
    // Number of configuration slots and the second capability value; 0 on success.
    static int32_t GetCapabilities(State& state, uint32_t* count, uint32_t* second);
    // `bytes` must be slots x 4; fills one display mask per slot; 0 on success.
    static int32_t GetConfiguration(State& state, uint32_t bytes, uint32_t* masks);
    // Non-zero while `index` names a display; its type goes to `type`.
    static int32_t EnumDisplays(State& state, uint32_t index, uint32_t* type);
    // Takes slots x 4 bytes of masks; 0 on success.
    static int32_t SetConfiguration(State& state, uint32_t bytes, const uint32_t* masks);
};

}  // namespace vboard
