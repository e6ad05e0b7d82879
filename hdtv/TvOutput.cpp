/*
 * Switches TV output by reading the library's slot count and per-slot display masks, changing them
 * in Apply and writing them back in one call. FindTvBit supplies the TV's mask bit from the
 * display enumeration. Switch checks the entry points, the count and each read before anything is
 * written.
 */
#include "hdtv/TvOutput.h"

#include "adapter/AtiLibApi.h"
#include "adapter/AtiLibrary.h"

TvOutput::TvOutput(const AtiLibrary& library_) : library(library_) {}

bool TvOutput::SetTvOutput(bool enable) { return Switch(enable, false); }

bool TvOutput::SetTvOutputAtStartup(bool enable) { return Switch(enable, true); }

uint32_t TvOutput::FindTvBit(bool enable) const {
    if (library.enumDisplays) {
        for (uint32_t index = 0; index < kMaxDisplays; ++index) {
            uint32_t type = 0;
            // A zero result ends the enumeration; the first display of the TV type wins, so a TV
            // at index 3 gives 8.
            if (library.enumDisplays(0, index, &type) == 0) break;
            if (type == atilib::kDisplayTypeTv) return 1u << index;
        }
    }
    // With no TV found, enabling uses mask 2 and disabling mask 1.
    return 1u << (enable ? 1 : 0);
}

void TvOutput::Apply(uint32_t count, uint32_t other, uint32_t tvBit, bool enable, bool atStartup, uint32_t* config) {
    if (count == 0 || count > kMaxSlots) return;
    bool elsewhere = false;  // an earlier slot drives displays without the TV
    // Example: count 2, other 1, config {1,0}, tvBit 4, enabling. Slot 0 drives a display without
    // the TV, so slot 1 becomes 4, giving {1,4}; disabling from {1,4} clears slot 1 again.
    if (count >= 2 && other != 0)
        for (uint32_t i = 0; i + 1 < count; ++i)
            if (config[i] != 0 && (config[i] & tvBit) == 0) elsewhere = true;
    if (elsewhere) config[count - 1] = enable ? tvBit : 0;
    else if (enable) config[0] = tvBit;
    else config[count - 1] = 0;
    // At logon a slot holding exactly 2 becomes 1; slot 0 is checked first, and only the first
    // such slot changes.
    if (atStartup) {
        if (config[0] == 2) config[0] = 1;
        else if (count >= 2 && config[1] == 2) config[1] = 1;
    }
}

bool TvOutput::Switch(bool enable, bool atStartup) {
    if (!library.getCapabilities || !library.getConfiguration || !library.setConfiguration) return false;
    uint32_t count = 0, other = 0;
    if (library.getCapabilities(0, &count, &other) != 0) return false;
    // A slot count outside 1..2 does not fit the configuration kept here.
    if (count == 0 || count > kMaxSlots) return false;
    uint32_t config[kMaxSlots] = {};
    // count * 4 is one four-byte mask per slot, at most 8 bytes, which fits config.
    if (library.getConfiguration(0, count * 4, config) != 0) return false;
    Apply(count, other, FindTvBit(enable), enable, atStartup, config);
    // The write's own result is not looked at; true says only that the new masks were handed over.
    library.setConfiguration(0, count * 4, config);
    return true;
}
