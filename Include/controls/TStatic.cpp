/*
 * Colours a static text through the WM_CTLCOLORSTATIC answer it gives in OnReflect. Whenever a
 * setting or the text changes, it redraws the control at once, and after a text change also the
 * parent's area under it.
 */
#include "Include/controls/TStatic.h"

TStatic::TStatic() {}

TStatic::~TStatic() {}

bool TStatic::SubclassControl(HWND hwnd) { return Subclass(hwnd); }

void TStatic::RedrawNow() {
    if (hwnd_) ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The window rectangle is in screen coordinates. Mapping its two corners into the parent's client
// coordinates gives the area to repaint, and RDW_ALLCHILDREN repaints the control over the
// refreshed picture.
void TStatic::RedrawParentUnder() {
    if (!hwnd_) return;
    HWND parent = ::GetParent(hwnd_);
    if (!parent) return;
    RECT rc;
    ::GetWindowRect(hwnd_, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    ::RedrawWindow(parent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TStatic::SetTextColor(COLORREF color) {
    m_textColor = color;
    RedrawNow();
}

void TStatic::SetBkColor(COLORREF color) {
    m_bkColor = color;
    RedrawNow();
}

void TStatic::SetTransparent(bool transparent) {
    m_transparent = transparent;
    RedrawNow();
}

void TStatic::SetText(const std::string& text) {
    if (!hwnd_) return;
    ::SetWindowTextA(hwnd_, text.c_str());
    RedrawNow();
    // Without a background of its own the old text stays until the parent
    // paints the picture under it again.
    RedrawParentUnder();
}

bool TStatic::OnReflect(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    if (msg != WM_CTLCOLORSTATIC) return false;
    HDC dc = reinterpret_cast<HDC>(wp);
    ::SetTextColor(dc, m_textColor);
    ::SetBkColor(dc, m_bkColor);
    if (m_transparent) ::SetBkMode(dc, TRANSPARENT);
    // The hollow brush leaves the control's rectangle unfilled. m_bkColor shows only behind the
    // letters, and only while the mode stays opaque.
    result = reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
    return true;
}
