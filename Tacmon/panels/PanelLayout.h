// How a setting panel fits the room the skin leaves for it: between the left
// door's edge and the help pane, as high as the help pane. A template's
// layout depends on its font (dialog units), so the same panel is wider with
// a wider font, a larger screen font or longer texts; here its places are
// scaled to the room, its font shrinks with them (it never grows), and its
// title gets the width, font or lines its text needs.
#pragma once

#include <windows.h>

#include <functional>

namespace PanelLayout {

// Gap between the panels and the left door's edge and the help pane.
const int kGap = 4;
// A title shrinks to at most this part of the panel's font before it wraps.
const double kMinTitleScale = 0.8;
// Room kept free on both sides of a title's text, in pixels.
const int kTitleMargin = 2;

// The panels' room in the view: right of the left door's edge (`doorLeft`,
// or the view's edge without a door) up to the help pane, level with it.
// Without room beside the help pane (a skin that puts it further left) the
// panels keep their own width from `doorLeft`.
RECT Area(bool hasDoor, int doorLeft, const RECT& helpPane, SIZE natural);

// Places scale by the room over the natural size in each direction; the
// font by the smaller of the two, at most 1.
struct Scale {
    double x = 1;
    double y = 1;
    double font = 1;
};
Scale ScaleFor(SIZE natural, SIZE room);
RECT ScaleRect(const RECT& r, const Scale& s);
// A font height (pixels, as a LOGFONT's, either sign) at `scale` (never
// larger in size, at least 1 pixel).
LONG ScaleFontHeight(LONG height, double scale);

// The size of a text set in a font of the given pixel height: on one line
// when `wrapWidth` is 0, else broken into lines of at most that width.
using Measure = std::function<SIZE(int fontHeight, int wrapWidth)>;

struct TitleFit {
    int fontHeight;  // pixels
    int height;      // of the title control
    bool wrapped;
};
// The title of `width` x `height` pixels at `fontHeight`: its own font if the
// text fits one line, else a smaller font down to kMinTitleScale, else the
// font's lines; the control grows to the text's height.
TitleFit FitTitle(int width, int height, int fontHeight, const Measure& measure);

// A control's place when the title's bottom edge moved from `oldBottom` to
// `newBottom` in a panel `height` high: controls below the title keep their
// order and share what is left of the height.
RECT BelowTitle(const RECT& r, int oldBottom, int newBottom, int height);

}  // namespace PanelLayout
