/*
 * Owner-painted static control that keeps its look in a TextStyle; every setter changes that style
 * and then calls Redraw, which repaints at once only while the window is visible. Create makes the
 * window and SubclassControl binds it, and OnAttached must run after binding because it reads the
 * window's font, enabled state and extended style. WM_PAINT draws through an off-screen bitmap
 * seeded with the current screen pixels, then Paint fills the background (unless transparent) and
 * draws the text, so a transparent control keeps what its parent drew beneath it.
 */
#include "Include/controls/MyStatic.h"

MyStatic::MyStatic() : m_style(::GetSysColor(COLOR_WINDOWTEXT)) {}

MyStatic::~MyStatic() {}

bool MyStatic::Create(const char* text, DWORD style, const RECT& rect, HWND parent, int id) {
    // A bound object refuses a second window, so Create returns false without creating anything.
    if (hwnd_) return false;
    HWND hwnd = win::CreateChildControl("STATIC", text, style, rect, parent, id);
    if (!hwnd) return false;
    // A window that could not be bound is destroyed at once, so a failed Create leaves no stray
    // child on the parent.
    if (!SubclassControl(hwnd)) {
        ::DestroyWindow(hwnd);
        return false;
    }
    return true;
}

bool MyStatic::SubclassControl(HWND hwnd) {
    if (!Subclass(hwnd)) return false;
    OnAttached();
    return true;
}

void MyStatic::OnAttached() {
    m_style.TakeFont(hwnd_);
    m_enabled = ::IsWindowEnabled(hwnd_) != FALSE;
    // WS_EX_TRANSPARENT has the system paint the windows below first, so their pixels are on
    // screen when the paint buffer copies them.
    if (m_style.transparent) {
        ::SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, ::GetWindowLongPtrA(hwnd_, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    }
}

void MyStatic::SetFont(const LOGFONTA& logFont) {
    m_style.SetFont(logFont);
    Redraw();
}

void MyStatic::SetFontName(const char* name, BYTE charset) {
    m_style.SetFaceName(name, charset);
    Redraw();
}

void MyStatic::SetFontSize(int points) {
    m_style.SetFontSize(points);
    Redraw();
}

void MyStatic::SetBold(bool bold) {
    m_style.SetBold(bold);
    Redraw();
}

void MyStatic::SetUnderline(bool underline) {
    m_style.SetUnderline(underline);
    Redraw();
}

void MyStatic::SetItalic(bool italic) {
    m_style.SetItalic(italic);
    Redraw();
}

void MyStatic::SetTextColor(COLORREF color) {
    m_style.textColor = color;
    Redraw();
}

void MyStatic::SetShadowColor(COLORREF color) {
    m_style.shadowColor = color;
    Redraw();
}

void MyStatic::SetBkColor(COLORREF color, COLORREF color2, bool gradient) {
    m_style.SetBkColor(color, color2, gradient);
    Redraw();
}

void MyStatic::SetTransparent(bool transparent) {
    m_style.transparent = transparent;
    if (hwnd_ && transparent) {
        ::SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, ::GetWindowLongPtrA(hwnd_, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    }
    Redraw();
}

void MyStatic::SetRaisedText(bool raised, int style) {
    m_style.raised = raised;
    m_style.raisedStyle = style;
    Redraw();
}

void MyStatic::SetText(const std::string& text) {
    if (!hwnd_) return;
    const bool visible = ::IsWindowVisible(hwnd_) != FALSE;
    if (visible) ::ShowWindow(hwnd_, SW_HIDE);
    ::SetWindowTextA(hwnd_, text.c_str());
    if (visible) ::ShowWindow(hwnd_, SW_SHOW);
    Redraw();
}

UINT MyStatic::TextFormat(const std::string& text) const {
    const LONG_PTR style = hwnd_ ? ::GetWindowLongPtrA(hwnd_, GWL_STYLE) : 0;
    UINT format = 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    // SS_CENTERIMAGE replaces the choice above: "OK" becomes DT_CENTER | DT_VCENTER |
    // DT_SINGLELINE, while "a\r\nb" keeps centred word-wrapped lines, since DT_VCENTER works only
    // with DT_SINGLELINE.
    if (style & SS_CENTERIMAGE) {
        if (text.find("\r\n") == std::string::npos) format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        else format = DT_CENTER | DT_WORDBREAK;
    }
    if (text.find('\t') != std::string::npos) format |= DT_EXPANDTABS;
    return format;
}

void MyStatic::PaintText(HDC dc, const RECT& client) {
    const std::string text = GetText();
    if (text.empty()) return;
    win::SelectObj font(dc, m_style.Font());
    const UINT format = TextFormat(text);
    if (m_enabled) {
        m_style.DrawText(dc, text, client, format);
        return;
    }
    // Disabled look: a white copy one pixel right and down, then grey text in place, so the white
    // shows as an edge; the style's colours are not used.
    RECT shifted = client;
    ::OffsetRect(&shifted, 1, 1);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF old = ::SetTextColor(dc, RGB(255, 255, 255));
    DrawTextAligned(dc, text, shifted, format);
    ::SetTextColor(dc, RGB(128, 128, 128));
    DrawTextAligned(dc, text, client, format);
    ::SetTextColor(dc, old);
    ::SetBkMode(dc, oldMode);
}

void MyStatic::Paint(HDC dc, const RECT& client) {
    // A transparent control skips the fill, so the copied screen pixels stay as its background.
    if (!m_style.transparent) m_style.FillBackground(dc, client);
    PaintText(dc, client);
}

LRESULT MyStatic::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Paint covers the whole client area itself, so an erase first would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        win::PaintDC paint(hwnd_);
        RECT client;
        ::GetClientRect(hwnd_, &client);
        const int w = client.right, h = client.bottom;
        if (w <= 0 || h <= 0) return 0;
        // Off screen over a copy of what is there (the parent's picture for
        // a transparent control), then in one copy to the screen.
        win::MemDC mem(paint);
        win::AutoBitmap bitmap(::CreateCompatibleBitmap(paint, w, h));
        // Without a buffer the control still paints, straight to the screen.
        if (!mem.IsValid() || !bitmap.IsValid()) {
            Paint(paint, client);
            return 0;
        }
        win::SelectObj sel(mem, bitmap);
        ::BitBlt(mem, 0, 0, w, h, paint, 0, 0, SRCCOPY);
        // The buffer now holds the screen content of the client area, and Paint draws over it.
        Paint(mem, client);
        ::BitBlt(paint, 0, 0, w, h, mem, 0, 0, SRCCOPY);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(hwnd_, &client);
        // wParam carries the target DC; it is painted directly, without buffering.
        Paint(reinterpret_cast<HDC>(wp), client);
        return 0;
    }
    case WM_ENABLE: {
        // The default handler runs first; the new state then selects plain or grey embossed text.
        LRESULT r = Default();
        m_enabled = wp != 0;
        Redraw();
        return r;
    }
    case WM_SYSCOLORCHANGE:
        // The face brush depends on a system colour, so it is rebuilt; the message then also
        // reaches the base handler.
        m_style.RemakeFaceBrush();
        ::InvalidateRect(hwnd_, nullptr, TRUE);
        break;
    case WM_SETTEXT: {
        // The text is drawn by this code, so after Default the window is invalidated; no erase is
        // asked for since WM_ERASEBKGND does nothing.
        LRESULT r = Default();
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        return r;
    }
    default: break;
    }
    return win::Wnd::WndProc(msg, wp, lp);
}

void MyStatic::Redraw() {
    // A window not on the screen (its own or a parent's hiding) is painted
    // whole when it is shown: until then a redraw has nothing to do.
    if (!hwnd_ || !::IsWindowVisible(hwnd_)) return;
    HWND parent = ::GetParent(hwnd_);
    // The window rectangle is mapped from screen to parent client coordinates before the parent
    // repaints that area.
    if (m_style.transparent && parent) {
        // The parent's picture shows through: it paints first.
        RECT rc;
        ::GetWindowRect(hwnd_, &rc);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
        ::RedrawWindow(parent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // An opaque control covers its area: repainting it alone does not flicker.
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
