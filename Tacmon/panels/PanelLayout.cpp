/*
 * Geometry for fitting a setting panel. It computes the panel's room in the view, the scale
 * factors from natural size to that room, scaled rectangles and font heights, the title's fit, and
 * how the controls below a taller title share the rest. None of these functions touches a window;
 * text is measured through the Measure callback, so each can be traced with plain numbers.
 */
#include "Tacmon/panels/PanelLayout.h"

#include <cmath>
#include <cstdlib>

#include "Include/base/Rounding.h"

namespace PanelLayout {

RECT Area(bool hasDoor, int doorLeft, const RECT& helpPane, SIZE natural) {
    const int left = hasDoor ? doorLeft + kGap : 0;
    RECT area{left, helpPane.top, helpPane.left - kGap, helpPane.bottom};
    // Less than half the natural width counts as no room: with natural width 400 and 150
    // available, right becomes left + 400.
    if (area.right - area.left < natural.cx / 2) area.right = left + natural.cx;
    if (area.bottom - area.top <= 0) area.bottom = area.top + natural.cy;
    return area;
}

Scale ScaleFor(SIZE natural, SIZE room) {
    Scale s;
    if (natural.cx > 0 && room.cx > 0) s.x = double(room.cx) / natural.cx;
    if (natural.cy > 0 && room.cy > 0) s.y = double(room.cy) / natural.cy;
    // The font follows the tighter direction but never grows: an 800x600 room for a 400x300 panel
    // gives x 2, y 2, font 1.
    s.font = s.x < s.y ? s.x : s.y;
    if (s.font > 1) s.font = 1;
    return s;
}

RECT ScaleRect(const RECT& r, const Scale& s) {
    auto at = [](LONG v, double f) { return static_cast<LONG>(NearestUp(v * f)); };
    return RECT{at(r.left, s.x), at(r.top, s.y), at(r.right, s.x), at(r.bottom, s.y)};
}

LONG ScaleFontHeight(LONG height, double scale) {
    if (scale >= 1) return height;
    LONG size = static_cast<LONG>(std::floor(std::labs(height) * scale));
    if (size < 1) size = 1;
    return height < 0 ? -size : size;
}

TitleFit FitTitle(int width, int height, int fontHeight, const Measure& measure) {
    const int room = width - 2 * kTitleMargin;
    const SIZE line = measure(fontHeight, 0);
    if (line.cx <= room) return TitleFit{fontHeight, line.cy > height ? int(line.cy) : height, false};
    // With font 20 and scale 0.8 the smallest size is 16, so heights 19 down to 16 are tried
    // before the text wraps at full size.
    const int smallest = static_cast<int>(std::ceil(fontHeight * kMinTitleScale));
    for (int h = fontHeight - 1; h >= smallest && h > 0; --h) {
        const SIZE smaller = measure(h, 0);
        if (smaller.cx <= room) return TitleFit{h, smaller.cy > height ? int(smaller.cy) : height, false};
    }
    const SIZE lines = measure(fontHeight, room);
    return TitleFit{fontHeight, lines.cy > height ? int(lines.cy) : height, true};
}

RECT BelowTitle(const RECT& r, int oldBottom, int newBottom, int height) {
    // Controls starting above the old bottom stay put, and oldBottom >= height also avoids
    // dividing by zero.
    if (newBottom == oldBottom || r.top < oldBottom || oldBottom >= height) return r;
    // Example: old bottom 30, new bottom 50, height 300, f = 250/270; a top of 30 moves to 50,
    // while a bottom of 300 stays at 300.
    const double f = double(height - newBottom) / (height - oldBottom);
    auto at = [&](LONG v) { return static_cast<LONG>(NearestUp(newBottom + (v - oldBottom) * f)); };
    return RECT{r.left, at(r.top), r.right, at(r.bottom)};
}

}  // namespace PanelLayout
