/*
 * Switches the label window's border and sunken-edge style bits; each setter rewrites the style,
 * has the frame recomputed, then repaints.
 */
#include "Label.h"

Label::Label() {}

Label::~Label() {}

namespace {

void ChangeStyle(HWND hwnd, int which, LONG_PTR bits, bool on)
{
    if (!hwnd)
        return;
    LONG_PTR style = ::GetWindowLongPtrA(hwnd, which);
    // The frame ignores new style bits until the SWP_FRAMECHANGED call below; a null window is
    // skipped above.
    style = on ? (style | bits) : (style & ~bits);
    ::SetWindowLongPtrA(hwnd, which, style);
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

void Label::SetSunken(bool sunken)
{
    ChangeStyle(hwnd_, GWL_EXSTYLE, WS_EX_STATICEDGE, sunken);
    Redraw();
}

void Label::SetBorder(bool border)
{
    ChangeStyle(hwnd_, GWL_STYLE, WS_BORDER, border);
    Redraw();
}
