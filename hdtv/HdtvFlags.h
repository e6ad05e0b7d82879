// The HDTV board's output port byte and what follows from it. Every option is
// active low: a 0 bit means the option is on, so 0xFF is "everything off".
#pragma once

#include <cstdint>

typedef uint8_t HdtvFlags;

// The check boxes of the setting window, one per option.
struct HdtvOptions {
    bool i480 = false;
    bool p480 = false;
    bool p720 = false;
    bool i1080 = false;
    bool wide = false;  // 16:9
};

// The desktop size a format needs at least.
struct DesktopSize {
    int width;
    int height;
};

class HdtvFlagBits {
public:
    // Port bits of the options (the bit is 0 while the option is on).
    static constexpr uint8_t k1080i = 0x01;
    static constexpr uint8_t k720p = 0x02;
    static constexpr uint8_t k480p = 0x08;
    static constexpr uint8_t k480i = 0x10;
    static constexpr uint8_t kWide = 0x20;
    static constexpr HdtvFlags kAllOff = 0xFF;
    // Bits 2, 6 and 7 carry no option and are always 1.
    static constexpr uint8_t kUnused = 0xC4;

    // Sets the bit of every ticked option, then inverts the whole byte.
    static HdtvFlags Build(const HdtvOptions& options);
    // The options a port value turns on.
    static HdtvOptions Options(HdtvFlags flags);
    static bool IsOn(HdtvFlags flags, uint8_t option) { return (flags & option) == 0; }
    // The flags with the unused bits set, so that a stray 0 there cannot
    // count as a chosen option.
    static HdtvFlags WithUnusedSet(HdtvFlags flags) { return HdtvFlags(flags | kUnused); }

    // 640 x 480; 1080 x 720 with 720p on; 1920 x 1080 with 1080i on (1080i
    // wins over 720p).
    static DesktopSize MinimumDesktopSize(HdtvFlags flags);
};
