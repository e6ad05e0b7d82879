/*
 * Makes a BUTTON control owner-drawn and draws its caption with m_style, which holds font, colours
 * and background. Create or SubclassControl attaches the window and OnAttached switches it to
 * owner draw; each setter changes m_style or the alignment fields and calls Redraw. Drawing
 * arrives as WM_DRAWITEM in OnReflect: DrawItem takes the format from the button's style in
 * TextFormat, DrawButtonText applies any SetTextAlign override, and the text goes either straight
 * over the parent's picture or through a memory bitmap. An optional tooltip is created on first
 * use and fed mouse messages from WndProc.
 */
#include "Include/controls/MyButton.h"

#include <commctrl.h>

#include "Include/win/CommonControls.h"

// m_style is built with the system's button-text colour.
MyButton::MyButton() : m_style(::GetSysColor(COLOR_BTNTEXT)) {}

MyButton::~MyButton() {
    // The tooltip window belongs to this object and goes with it.
    if (m_tooltip) ::DestroyWindow(m_tooltip);
}

bool MyButton::Create(const char* text, DWORD style, const RECT& rect, HWND parent, int id) {
    // A second Create on an attached button fails; if subclassing fails the new window is
    // destroyed so none is left without an owner.
    if (hwnd_) return false;
    HWND hwnd = win::CreateChildControl("BUTTON", text, style, rect, parent, id);
    if (!hwnd) return false;
    if (!SubclassControl(hwnd)) {
        ::DestroyWindow(hwnd);
        return false;
    }
    return true;
}

bool MyButton::SubclassControl(HWND hwnd) {
    if (!Subclass(hwnd)) return false;
    OnAttached();
    return true;
}

void MyButton::OnAttached() {
    m_style.TakeFont(hwnd_);
    LONG_PTR style = ::GetWindowLongPtrA(hwnd_, GWL_STYLE);
    // Button types are values, not bits, so BS_TYPEMASK is cleared before BS_OWNERDRAW makes the
    // control ask for WM_DRAWITEM.
    style = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW;
    ::SetWindowLongPtrA(hwnd_, GWL_STYLE, style);
}

void MyButton::SetFont(const LOGFONTA& logFont) {
    m_style.SetFont(logFont);
    Redraw();
}

void MyButton::SetFontName(const char* name, BYTE charset) {
    m_style.SetFaceName(name, charset);
    Redraw();
}

void MyButton::SetFontSize(int points) {
    m_style.SetFontSize(points);
    Redraw();
}

void MyButton::SetBold(bool bold) {
    m_style.SetBold(bold);
    Redraw();
}

void MyButton::SetUnderline(bool underline) {
    m_style.SetUnderline(underline);
    Redraw();
}

void MyButton::SetItalic(bool italic) {
    m_style.SetItalic(italic);
    Redraw();
}

void MyButton::SetText(const std::string& text) {
    if (!hwnd_) return;
    ::SetWindowTextA(hwnd_, text.c_str());
    Redraw();
}

void MyButton::SetTextColor(COLORREF color, bool redraw) {
    m_style.textColor = color;
    if (redraw) Redraw();
}

void MyButton::SetShadowColor(COLORREF color, bool redraw) {
    m_style.shadowColor = color;
    if (redraw) Redraw();
}

void MyButton::SetBkColor(COLORREF color, COLORREF color2, bool gradient) {
    m_style.SetBkColor(color, color2, gradient);
    Redraw();
}

void MyButton::SetTransparent(bool transparent) {
    m_style.transparent = transparent;
    // WS_EX_TRANSPARENT is only added when turning on; turning off leaves the extended style as it
    // is.
    if (hwnd_ && transparent) {
        ::SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, ::GetWindowLongPtrA(hwnd_, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    }
    Redraw();
}

void MyButton::SetRaisedText(bool raised, int style) {
    m_style.raised = raised;
    m_style.raisedStyle = style;
    Redraw();
}

void MyButton::SetTooltipText(const std::string& text) {
    if (!hwnd_) return;
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.hwnd = hwnd_;
    info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    info.lpszText = const_cast<char*>(text.c_str());
    // The first call creates the tooltip window, owned by the button, and registers the tool;
    // later calls only change its text.
    if (!m_tooltip) {
        win::InitCommonControls(ICC_WIN95_CLASSES);
        m_tooltip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
        if (!m_tooltip) return;
        // With TTF_IDISHWND and uId set to the button's handle, the whole button is the tool.
        info.uFlags = TTF_IDISHWND;
        ::SendMessageA(m_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        ::SendMessageA(m_tooltip, TTM_ACTIVATE, TRUE, 0);
    } else {
        ::SendMessageA(m_tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void MyButton::SetTextAlign(int horizontal, int vertical, int dx, int dy) {
    // Horizontal 1, 2 and 4 map to centre, left and right in DrawButtonText, and 64 to left plus a
    // dx shift; vertical 1 or 8 means centre, 16 top, 32 bottom and 64 top plus a dy shift. Other
    // values leave that axis to the button's style. Example: (64, 32, 5, 0) gives code 2 | 32,
    // left and bottom, shifted 5 pixels right.
    int code = 0;
    m_alignHOffset = false;
    m_alignVOffset = false;
    switch (horizontal) {
    case 1: code |= 1; break;
    case 2: code |= 2; break;
    case 4: code |= 4; break;
    case 64:
        code |= 2;
        m_alignHOffset = true;
        break;
    default: break;
    }
    switch (vertical) {
    case 1:
    case 8: code |= 8; break;
    case 16: code |= 16; break;
    case 32: code |= 32; break;
    case 64:
        code |= 16;
        m_alignVOffset = true;
        break;
    default: break;
    }
    m_alignCode = code;
    m_alignDx = dx;
    m_alignDy = dy;
    m_alignOverride = true;
    Redraw();
}

UINT MyButton::TextFormat(const std::string& text) const {
    const LONG_PTR style = hwnd_ ? ::GetWindowLongPtrA(hwnd_, GWL_STYLE) : 0;
    // BS_CENTER is BS_LEFT | BS_RIGHT, so the masked value is left, right, both or none, and both
    // or none centre the text; BS_VCENTER works the same way with BS_TOP and BS_BOTTOM.
    UINT format = DT_WORDBREAK;
    switch (style & BS_CENTER) {
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_LEFT: format |= DT_LEFT; break;
    default: format |= DT_CENTER; break;
    }
    switch (style & BS_VCENTER) {
    case BS_TOP: format |= DT_TOP; break;
    case BS_BOTTOM: format |= DT_BOTTOM; break;
    default: format |= DT_VCENTER; break;
    }
    if (text.find('\t') != std::string::npos) format |= DT_EXPANDTABS;
    // DT_VCENTER and DT_BOTTOM only take effect with DT_SINGLELINE, which a caption gets when it
    // has no line feed and the button lacks BS_MULTILINE.
    if (text.find('\n') == std::string::npos && (style & BS_MULTILINE) == 0) format |= DT_SINGLELINE;
    return format;
}

void MyButton::DrawButtonText(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF color) const {
    if (m_alignOverride) {
        // The low three bits hold the horizontal choice and bits 8 to 32 the vertical one; the
        // override replaces only an axis that has a value.
        const UINT h = m_alignCode & 7;
        if (h == 1 || h == 2 || h == 4) {
            format &= ~(DT_CENTER | DT_RIGHT | DT_LEFT);
            format |= h == 1 ? DT_CENTER : (h == 4 ? DT_RIGHT : DT_LEFT);
        }
        const UINT v = m_alignCode & 0x38;
        if (v == 8 || v == 16 || v == 32) {
            format &= ~(DT_VCENTER | DT_BOTTOM | DT_TOP);
            format |= v == 8 ? DT_VCENTER : (v == 32 ? DT_BOTTOM : DT_TOP);
        }
        // Only one shift is applied; when both are set the horizontal dx is used.
        if (m_alignHOffset) ::OffsetRect(&rect, m_alignDx, 0);
        else if (m_alignVOffset) ::OffsetRect(&rect, 0, m_alignDy);
    }
    m_style.DrawText(dc, text, rect, format, color);
}

void MyButton::DrawItem(const DRAWITEMSTRUCT& item) {
    const RECT& rc = item.rcItem;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const std::string text = GetText();
    const UINT format = TextFormat(text);
    // A transparent button draws only its text, straight onto the item DC, so whatever the parent
    // painted stays behind it.
    if (m_style.transparent) {
        win::SelectObj font(item.hDC, m_style.Font());
        DrawButtonText(item.hDC, text, rc, format, m_style.textColor);
        return;
    }
    // An opaque button is drawn into a memory bitmap at 0,0 and copied out in one step, so the
    // background fill does not flicker on screen.
    win::MemDC mem(item.hDC);
    win::AutoBitmap bitmap(::CreateCompatibleBitmap(item.hDC, w, h));
    // If the memory DC or bitmap cannot be made, nothing is drawn.
    if (!mem.IsValid() || !bitmap.IsValid()) return;
    {
        win::SelectObj selBitmap(mem, bitmap);
        win::SelectObj font(mem, m_style.Font());
        const RECT local{0, 0, w, h};
        m_style.FillBackground(mem, local);
        DrawButtonText(mem, text, local, format, m_style.textColor);
        ::BitBlt(item.hDC, rc.left, rc.top, w, h, mem, 0, 0, SRCCOPY);
    }
}

bool MyButton::OnReflect(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    if (msg == WM_DRAWITEM) {
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        result = TRUE;
        return true;
    }
    return false;
}

void MyButton::RelayToTooltip(UINT msg, WPARAM wp, LPARAM lp) {
    if (!m_tooltip) return;
    MSG m{};
    m.hwnd = hwnd_;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    m.time = ::GetMessageTime();
    DWORD pos = ::GetMessagePos();
    // GetMessagePos packs signed coordinates; the short casts keep negative values on monitors
    // left of or above the primary one.
    m.pt.x = static_cast<short>(LOWORD(pos));
    m.pt.y = static_cast<short>(HIWORD(pos));
    ::SendMessageA(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

LRESULT MyButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Erasing is skipped; DrawItem paints the background itself or leaves the parent's showing.
    case WM_ERASEBKGND: return TRUE;
    case WM_SYSCOLORCHANGE:
        m_style.RemakeFaceBrush();
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    // The tooltip sees these mouse messages through TTM_RELAYEVENT; every message still goes on to
    // the base procedure.
    case WM_RBUTTONUP: RelayToTooltip(msg, wp, lp); break;
    default: break;
    }
    return win::Wnd::WndProc(msg, wp, lp);
}

void MyButton::Redraw() {
    // A window not on the screen (its own or a parent's hiding) is painted
    // whole when it is shown: until then a redraw has nothing to do.
    if (!hwnd_ || !::IsWindowVisible(hwnd_)) return;
    HWND parent = ::GetParent(hwnd_);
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
