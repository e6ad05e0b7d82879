/*
 * Turns a dialog's push button into an owner-drawn one and paints it itself: the area behind, a
 * one-pixel frame, an optional 16 x 16 icon, then the caption. SubclassControl switches the style
 * so drawing arrives as WM_DRAWITEM in OnReflect, which runs Draw into a memory bitmap and copies
 * the result out. WndProc keeps m_hover up to date from mouse tracking and repaints on hover,
 * leave and enable changes. MakeTickIcon and MakeCrossIcon build icons from small line drawings
 * through MakeIcon.
 */
#include "Include/controls/IconButton.h"

#include "Include/controls/BkDialog.h"

namespace {

const int kIconSize = 16;

// A 16 x 16 icon from a drawing: `draw` paints on black; black stays
// transparent.
HICON MakeIcon(void (*draw)(HDC dc)) {
    // The colour bitmap matches the screen; the mask is monochrome, one bit per pixel, as an
    // icon's AND mask needs.
    win::WindowDC screen(nullptr);
    win::MemDC dc(screen);
    win::AutoBitmap color(::CreateCompatibleBitmap(screen, kIconSize, kIconSize));
    win::AutoBitmap mask(::CreateBitmap(kIconSize, kIconSize, 1, 1, nullptr));
    if (!dc.IsValid() || !color.IsValid() || !mask.IsValid()) return nullptr;
    {
        // The block scope deselects both bitmaps from their memory DCs before CreateIconIndirect
        // uses them.
        win::SelectObj sel(dc, color);
        RECT all{0, 0, kIconSize, kIconSize};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        draw(dc);
        // Mask: 1 (transparent) where the drawing left black.
        win::MemDC maskDc(screen);
        // Copying colour to monochrome turns each pixel equal to the source's background colour,
        // set to black below, into 1 and every other pixel into 0.
        win::SelectObj selMask(maskDc, mask);
        ::SetBkColor(dc, RGB(0, 0, 0));
        ::BitBlt(maskDc, 0, 0, kIconSize, kIconSize, dc, 0, 0, SRCCOPY);
    }
    // Where the mask is 1 and the colour is black the screen shows through; where the mask is 0
    // the drawn colour replaces it, so only the strokes appear.
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = color;
    return ::CreateIconIndirect(&info);
}

// Strokes must not be pure black, or MakeIcon makes them transparent.
void DrawTick(HDC dc) {
    win::AutoPen pen(::CreatePen(PS_SOLID, 3, RGB(40, 200, 60)));
    win::SelectObj sel(dc, pen);
    ::MoveToEx(dc, 2, 8, nullptr);
    ::LineTo(dc, 6, 12);
    ::LineTo(dc, 13, 3);
}

void DrawCross(HDC dc) {
    win::AutoPen pen(::CreatePen(PS_SOLID, 3, RGB(220, 40, 40)));
    win::SelectObj sel(dc, pen);
    ::MoveToEx(dc, 3, 3, nullptr);
    ::LineTo(dc, 12, 12);
    ::MoveToEx(dc, 12, 3, nullptr);
    ::LineTo(dc, 3, 12);
}

}  // namespace

HICON MakeTickIcon() { return MakeIcon(DrawTick); }

HICON MakeCrossIcon() { return MakeIcon(DrawCross); }

IconButton::IconButton() {}

IconButton::~IconButton() {}

bool IconButton::SubclassControl(HWND hwnd) {
    if (!Subclass(hwnd)) return false;
    LONG_PTR style = ::GetWindowLongPtrA(hwnd_, GWL_STYLE);
    // Button types are values, not separate bits, so BS_TYPEMASK is cleared before BS_OWNERDRAW is
    // added.
    style = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW;
    ::SetWindowLongPtrA(hwnd_, GWL_STYLE, style);
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    return true;
}

void IconButton::SetIcon(HICON icon) {
    m_icon.Reset(icon);
    // Invalidations here never ask for an erase; WM_ERASEBKGND does nothing for this button
    // anyway.
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void IconButton::SetTextColor(COLORREF color) {
    m_textColor = color;
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void IconButton::Draw(HDC dc, bool pressed, bool focused) {
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    // The area behind is painted first because the erase is skipped and the frame and text are
    // drawn transparently on top.
    BkDialog::PaintBehind(hwnd_, dc);
    const bool enabled = ::IsWindowEnabled(hwnd_) != FALSE;

    // A thin frame: lit while the mouse is over the button, sunken while pressed.
    const COLORREF lightColor = m_hover ? RGB(255, 255, 255) : RGB(150, 160, 170);
    // Pressing swaps the two pens, so the lit edge moves to the bottom and right and the button
    // looks sunken.
    const COLORREF darkColor = RGB(60, 66, 74);
    win::AutoPen light(::CreatePen(PS_SOLID, 1, pressed ? darkColor : lightColor));
    win::AutoPen dark(::CreatePen(PS_SOLID, 1, pressed ? lightColor : darkColor));
    {
        win::SelectObj sel(dc, light);
        ::MoveToEx(dc, rc.left, rc.bottom - 1, nullptr);
        ::LineTo(dc, rc.left, rc.top);
        ::LineTo(dc, rc.right - 1, rc.top);
    }
    {
        // LineTo stops one pixel short of its end point, so ending at rc.left - 1 also draws the
        // bottom-left pixel.
        win::SelectObj sel(dc, dark);
        ::MoveToEx(dc, rc.right - 1, rc.top, nullptr);
        ::LineTo(dc, rc.right - 1, rc.bottom - 1);
        ::LineTo(dc, rc.left - 1, rc.bottom - 1);
    }

    // Pressed contents move 1 pixel right and down; a 24-pixel-high button puts the icon at y =
    // (24 - 16) / 2 + 1 = 5.
    const int shift = pressed ? 1 : 0;
    RECT text = rc;
    if (m_icon.IsValid()) {
        const int y = (rc.bottom - kIconSize) / 2 + shift;
        ::DrawIconEx(dc, rc.left + 3 + shift, y, m_icon, kIconSize, kIconSize, 0, nullptr,
                     enabled ? DI_NORMAL : DI_NORMAL | DI_MASK);
        // The caption is centred in the space right of the icon and its 3-pixel margin.
        text.left += 3 + kIconSize;
    }
    ::OffsetRect(&text, shift, shift);
    const std::string caption = GetText();
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(hwnd_, WM_GETFONT, 0, 0));
    win::SelectObj selFont(dc, font);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, enabled ? m_textColor : RGB(128, 128, 128));
    ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);

    // Inset by 2 so the dotted focus rectangle stays inside the frame.
    if (focused) {
        RECT focus = rc;
        ::InflateRect(&focus, -2, -2);
        ::DrawFocusRect(dc, &focus);
    }
}

bool IconButton::OnReflect(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    if (msg != WM_DRAWITEM) return false;
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    RECT rc = item->rcItem;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    win::MemDC mem(item->hDC);
    // Width and height are kept at least 1; if the memory DC or bitmap still fails, Draw paints
    // straight onto the item's DC.
    win::AutoBitmap bitmap(::CreateCompatibleBitmap(item->hDC, w > 0 ? w : 1, h > 0 ? h : 1));
    if (mem.IsValid() && bitmap.IsValid()) {
        win::SelectObj sel(mem, bitmap);
        // Draw works from client origin 0,0, which matches the bitmap; BitBlt then places it at
        // rcItem.
        Draw(mem, pressed, focused);
        ::BitBlt(item->hDC, rc.left, rc.top, w, h, mem, 0, 0, SRCCOPY);
    } else {
        Draw(item->hDC, pressed, focused);
    }
    result = TRUE;
    return true;
}

LRESULT IconButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Draw covers the whole area, so skipping the erase avoids a flash.
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEMOVE:
        if (!m_hover) {
            // TME_LEAVE asks for one WM_MOUSELEAVE; m_hover is set only when the request succeeds,
            // and the leave clears it so the next move asks again.
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = hwnd_;
            if (::TrackMouseEvent(&track)) {
                m_hover = true;
                ::InvalidateRect(hwnd_, nullptr, FALSE);
            }
        }
        break;
    case WM_MOUSELEAVE:
        m_hover = false;
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        break;
    // Repaints so the caption switches between grey and m_textColor.
    case WM_ENABLE: ::InvalidateRect(hwnd_, nullptr, FALSE); break;
    default: break;
    }
    return win::Wnd::WndProc(msg, wp, lp);
}
