/*
 * Draws a dialog's check box itself, over whatever its parent shows behind it. SubclassControl
 * reads the current state and then turns the button into owner draw. After that, the reflected
 * WM_DRAWITEM reaches OnReflect, which paints through an off-screen bitmap into Draw, and a
 * reflected click toggles m_checked for the automatic types. WndProc answers BM_GETCHECK and
 * BM_SETCHECK from m_checked, because the owner-draw button keeps no check state of its own.
 */
#include "Include/controls/CheckBox.h"

#include "Include/controls/BkDialog.h"
#include "Include/win/Handles.h"

CheckBox::CheckBox() {}

CheckBox::~CheckBox() {}

bool CheckBox::SubclassControl(HWND hwnd) {
    // The state before the style change (owner-draw buttons keep none).
    const bool checked = ::SendMessageA(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // Subclass first and change the style only after it works, so a failure leaves the control as
    // it was.
    if (!Subclass(hwnd)) return false;
    m_checked = checked;
    LONG_PTR style = ::GetWindowLongPtrA(hwnd_, GWL_STYLE);
    const LONG_PTR type = style & BS_TYPEMASK;
    // Only the automatic types toggle on a click; a plain BS_CHECKBOX or BS_3STATE keeps its state
    // until someone sends BM_SETCHECK.
    m_auto = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE;
    m_multiLine = (style & BS_MULTILINE) != 0;
    // Only the type bits become BS_OWNERDRAW; BS_MULTILINE and the other bits stay, and
    // m_multiLine already holds it for Draw.
    style = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW;
    ::SetWindowLongPtrA(hwnd_, GWL_STYLE, style);
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    return true;
}

void CheckBox::SetChecked(bool checked) {
    m_checked = checked;
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void CheckBox::SetTextColor(COLORREF color) {
    m_textColor = color;
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void CheckBox::Draw(HDC dc, bool focused) {
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    // The parent's picture goes down first, since WM_ERASEBKGND is swallowed and nothing else
    // clears the area.
    BkDialog::PaintBehind(hwnd_, dc);
    const bool enabled = ::IsWindowEnabled(hwnd_) != FALSE;
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(hwnd_, WM_GETFONT, 0, 0));
    win::SelectObj selFont(dc, font);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);

    // The box at the top left, as tall as a line of text (at most 13 pixels).
    int box = tm.tmHeight > 0 ? tm.tmHeight - 2 : 11;
    // A 16-pixel font gives 14, which is cut to 13; an 8-pixel font gives 6, which is raised to 7.
    if (box > 13) box = 13;
    if (box < 7) box = 7;
    // Multi-line text starts at the top, so the box sits beside the first line; single-line text
    // is centred, e.g. a 20-pixel control with a 13-pixel box gives top 3.
    const int top = m_multiLine ? rc.top + 1 : rc.top + (rc.bottom - rc.top - box) / 2;
    RECT frame{rc.left, top, rc.left + box, top + box};
    win::AutoBrush fill(::CreateSolidBrush(enabled ? RGB(250, 250, 250) : RGB(170, 170, 170)));
    ::FillRect(dc, &frame, fill);
    win::AutoBrush edge(::CreateSolidBrush(RGB(90, 100, 110)));
    ::FrameRect(dc, &frame, edge);
    if (m_checked) {
        // A two-pixel tick from the left middle, down near the bottom and up to the top right.
        win::AutoPen pen(::CreatePen(PS_SOLID, 2, RGB(0, 120, 40)));
        win::SelectObj selPen(dc, pen);
        ::MoveToEx(dc, frame.left + 2, frame.top + box / 2, nullptr);
        ::LineTo(dc, frame.left + box / 2 - 1, frame.bottom - 3);
        ::LineTo(dc, frame.right - 3, frame.top + 2);
    }

    RECT text = rc;
    text.left += box + 4;
    const std::string caption = GetText();
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, enabled ? m_textColor : RGB(128, 128, 128));
    const UINT format = m_multiLine ? DT_LEFT | DT_TOP | DT_WORDBREAK : DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    // DT_CALCRECT only measures, so the focus rectangle hugs the text, one pixel wider on each
    // side, instead of spanning the client area.
    if (focused) {
        RECT measure = text;
        ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &measure, format | DT_CALCRECT);
        ::InflateRect(&measure, 1, 0);
        ::DrawFocusRect(dc, &measure);
    }
}

bool CheckBox::OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_COMMAND) {
        const int code = HIWORD(wp);
        // A double click counts as a click, because owner-draw buttons report a quick second click
        // as BN_DOUBLECLICKED.
        if (m_auto && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) SetChecked(!m_checked);
        return false;  // the parent still hears of the click
    }
    if (msg != WM_DRAWITEM) return false;
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    RECT rc = item->rcItem;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    // The control is drawn into a bitmap of the item's size and copied in one BitBlt, so the
    // picture and the box do not flicker. A zero size is raised to 1 so the bitmap can be made,
    // and if it cannot, Draw paints straight onto the item's DC.
    win::MemDC mem(item->hDC);
    win::AutoBitmap bitmap(::CreateCompatibleBitmap(item->hDC, w > 0 ? w : 1, h > 0 ? h : 1));
    if (mem.IsValid() && bitmap.IsValid()) {
        win::SelectObj sel(mem, bitmap);
        Draw(mem, focused);
        ::BitBlt(item->hDC, rc.left, rc.top, w, h, mem, 0, 0, SRCCOPY);
    } else {
        Draw(item->hDC, focused);
    }
    result = TRUE;
    return true;
}

LRESULT CheckBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case BM_GETCHECK: return m_checked ? BST_CHECKED : BST_UNCHECKED;
    // Any value but BST_CHECKED, BST_INDETERMINATE included, unchecks.
    case BM_SETCHECK: SetChecked(wp == BST_CHECKED); return 0;
    case WM_ERASEBKGND: return TRUE;
    // Repaints so the box and text switch to or from their grey colours; the message still goes on
    // to the default handling.
    case WM_ENABLE: ::InvalidateRect(hwnd_, nullptr, FALSE); break;
    default: break;
    }
    return win::Wnd::WndProc(msg, wp, lp);
}
