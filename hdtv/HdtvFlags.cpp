/*
 * Converts between the check-box options and the active-low port byte, and derives the desktop
 * size a byte needs.
 */
#include "hdtv/HdtvFlags.h"

HdtvFlags HdtvFlagBits::Build(const HdtvOptions& o) {
    uint8_t on = 0;
    if (o.i480) on |= k480i;
    if (o.p480) on |= k480p;
    if (o.p720) on |= k720p;
    if (o.i1080) on |= k1080i;
    if (o.wide) on |= kWide;
    // Inverting makes ticked bits 0 and all others 1, so the unused bits end up set; 720p and wide
    // give on = 0x22 and flags 0xDD.
    return HdtvFlags(~on);
}

HdtvOptions HdtvFlagBits::Options(HdtvFlags flags) {
    HdtvOptions o;
    o.i480 = IsOn(flags, k480i);
    o.p480 = IsOn(flags, k480p);
    o.p720 = IsOn(flags, k720p);
    o.i1080 = IsOn(flags, k1080i);
    o.wide = IsOn(flags, kWide);
    return o;
}

DesktopSize HdtvFlagBits::MinimumDesktopSize(HdtvFlags flags) {
    // 1080i is tested first, so it wins when 720p is also on.
    if (IsOn(flags, k1080i)) return DesktopSize{1920, 1080};
    if (IsOn(flags, k720p)) return DesktopSize{1080, 720};
    return DesktopSize{640, 480};
}
