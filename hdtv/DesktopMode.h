// Makes the desktop at least as large as a TV format needs, keeping the
// colour depth and, as near as the target offers it, the refresh rate. When
// the desktop is large enough already it is switched to the next listed
// resolution and back, so the driver takes up a changed TV output. A
// resolution that has no mode at the current depth is never switched to.
#pragma once

#include <cstdint>
#include <vector>

class DisplayModeSettings;
class ModeTable;

class DesktopMode {
public:
    // Rate of the intermediate switch of the bounce.
    static constexpr int32_t kBounceRate = 60;

    // The rate list of a resolution and depth as this program offers it: 0
    // (adapter default) and -1 (optimal) first, then the listed rates in
    // ascending order. Only the two leading entries when the resolution does
    // not offer the depth.
    static std::vector<int32_t> RateList(const ModeTable& table, int resolution, uint16_t bitsPerPixel);
    // The entry equal to `rate`; else the entry before the first one above
    // it; else the last. A rate below every entry takes the first.
    static int32_t ChooseRate(const std::vector<int32_t>& rates, int32_t rate);

    // Switches `settings` (built just now, so that its table reflects the
    // present output) without confirmation.
    static void Adjust(DisplayModeSettings& settings, int width, int height);
};
