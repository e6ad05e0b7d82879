/*
 * Answers the display capability, configuration and enumeration calls from the displays block of
 * the shared state. Every call but EnumDisplays is logged, and the forced-failure flag makes all
 * three logged calls return 1.
 */
#include "vboard/DisplayBoard.h"

#include <cstring>

#include "vboard/TransferLog.h"

namespace vboard {

namespace {

void Log(State& state, uint8_t action, int32_t result, const uint32_t* masks = nullptr, uint32_t n = 0) {
    LogEntry e;
    std::memset(&e, 0, sizeof e);
    e.action = action;
    e.result = result;
    e.count = uint8_t(n);
    // The entry's eight data bytes hold at most the first two masks, while count keeps the full
    // number.
    if (masks) std::memcpy(e.data, masks, (n < 2 ? n : 2) * sizeof(uint32_t));
    TransferLog::Append(state, e);
}

uint32_t Slots(const State& state) {
    uint32_t s = state.displays.slots;
    // Caps the stored slot count at the four config entries.
    return s > uint32_t(kMaxSlots) ? kMaxSlots : s;
}

}  // namespace

int32_t DisplayBoard::GetCapabilities(State& state, uint32_t* count, uint32_t* second) {
    int32_t rc = 1;
    if (count && second && !state.displays.fail) {
        *count = Slots(state);
        *second = state.displays.second;
        rc = 0;
    }
    Log(state, kLogGetCaps, rc);
    return rc;
}

int32_t DisplayBoard::GetConfiguration(State& state, uint32_t bytes, uint32_t* masks) {
    int32_t rc = 1;
    uint32_t slots = Slots(state);
    // The size must match exactly: two slots need 8 bytes, and any other size fails without
    // copying.
    if (masks && bytes == slots * 4 && !state.displays.fail) {
        std::memcpy(masks, state.displays.config, bytes);
        rc = 0;
    }
    Log(state, kLogGetConfig, rc);
    return rc;
}

int32_t DisplayBoard::EnumDisplays(State& state, uint32_t index, uint32_t* type) {
    uint32_t count = state.displays.count > uint32_t(kMaxDisplays) ? kMaxDisplays : state.displays.count;
    // Returns 1 with the type for an index below the count and 0 past the end. This call is not
    // logged.
    if (!type || index >= count) return 0;
    *type = state.displays.types[index];
    return 1;
}

int32_t DisplayBoard::SetConfiguration(State& state, uint32_t bytes, const uint32_t* masks) {
    int32_t rc = 1;
    uint32_t slots = Slots(state);
    if (masks && bytes == slots * 4 && !state.displays.fail) {
        std::memcpy(state.displays.config, masks, bytes);
        rc = 0;
    }
    // Masks are logged only when they were stored.
    Log(state, kLogSetConfig, rc, rc == 0 ? masks : nullptr, rc == 0 ? bytes / 4 : 0);
    return rc;
}

}  // namespace vboard
