/*
 * Skinned button that owner-draws itself from up to six pictures and emulates auto check boxes and
 * radio buttons with its own m_checked flag. OnAttached reads the button type from the style
 * before the base binding, then shapes the window when a mask is already set. SetImages loads
 * pictures from files or resources and hands them to TakeImages, which shapes and repaints a bound
 * window. DrawItem keeps the pushed state in step with the cursor during a drag and draws through
 * an off-screen bitmap into Paint; WndProc tracks hover, press, release, keys and check messages,
 * repainting after each change.
 */
#include "Include/controls/SkinButton.h"

#include "Include/controls/SkinImage.h"

#include <windowsx.h>

SkinButton::SkinButton() {}

SkinButton::~SkinButton() {}

HBITMAP SkinButton::Image(int which) const {
    switch (which) {
    case 0: return m_normal;
    case 1: return m_down;
    case 2: return m_disabled;
    case 3: return m_mask;
    case 4: return m_over;
    case 5: return m_focus;
    default: return nullptr;
    }
}

void SkinButton::OnAttached() {
    const LONG_PTR style = ::GetWindowLongPtrA(hwnd_, GWL_STYLE);
    // Only the auto styles become check box or radio; every other style, BS_CHECKBOX included,
    // acts as a push button.
    switch (style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX: m_type = kCheckBox; break;
    case BS_AUTORADIOBUTTON: m_type = kRadio; break;
    default: m_type = kPush; break;
    }
    MyButton::OnAttached();
    // A mask set before binding had no window to shape, so it is applied here, after the base
    // binding.
    if (m_mask.IsValid()) ApplyMask();
}

void SkinButton::SetImages(const char* normal, const char* down, const char* over, const char* disabled,
                           const char* focus, const char* mask, int drawMode, bool border, int focusMargin) {
    using SkinImage::Picture;
    // A null or empty disabled name loads the normal file again, so a disabled button still shows
    // a picture.
    const bool noDisabled = !disabled || !*disabled;
    TakeImages(Picture::File(normal), Picture::File(down), Picture::File(over),
               Picture::File(noDisabled ? normal : disabled), Picture::File(focus), Picture::File(mask), drawMode,
               border, focusMargin);
}

void SkinButton::SetImages(UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask, int drawMode,
                           bool border, int focusMargin) {
    auto load = [](UINT id) { return SkinImage::Picture::Ready(SkinImage::ShareResource(id)); };
    const SkinImage::Picture normalImage = load(normal);
    // Disabled id 0 reuses the normal picture itself rather than loading the resource twice.
    TakeImages(normalImage, load(down), load(over), disabled ? load(disabled) : normalImage, load(focus), load(mask),
               drawMode, border, focusMargin);
}

void SkinButton::TakeImages(const SkinImage::Picture& normal, const SkinImage::Picture& down,
                            const SkinImage::Picture& over, const SkinImage::Picture& disabled,
                            const SkinImage::Picture& focus, const SkinImage::Picture& mask, int drawMode, bool border,
                            int focusMargin) {
    m_normal = normal;
    m_down = down;
    m_over = over;
    m_disabled = disabled;
    m_focus = focus;
    m_mask = mask;
    m_drawMode = SkinImage::NormalizeDrawMode(drawMode);
    m_skinBorder = border;
    // A negative focus margin counts as 0, which also turns the focus rectangle off.
    m_focusMargin = focusMargin < 0 ? 0 : focusMargin;
    // Before binding the images are only stored; OnAttached shapes the window later.
    if (hwnd_ && m_mask.IsValid()) ApplyMask();
    if (hwnd_) RepaintNow();
}

void SkinButton::ApplyMask() {
    // Release returns early for a picture without a path, so a resource mask keeps its bitmap and
    // can shape the window again.
    SkinImage::ShapeWindow(hwnd_, m_mask, m_drawMode);
    // The mask only shapes the window: its bitmap is not kept for drawing.
    m_mask.Release();
}

bool SkinButton::CursorOverMe() const {
    POINT pt;
    ::GetCursorPos(&pt);
    // WindowFromPoint counts the cursor as over only where this window is topmost and inside its
    // region.
    return ::WindowFromPoint(pt) == hwnd_;
}

void SkinButton::RepaintNow() {
    if (!::IsWindowVisible(hwnd_)) return;  // painted whole when shown
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void SkinButton::SetCheck(bool checked) {
    // A push button never stays checked.
    m_checked = m_type == kPush ? false : checked;
    if (m_type == kRadio && m_checked) {
        HWND parent = ::GetParent(hwnd_);
        if (parent) {
            // The other controls of this control's group.
            HWND first = ::GetNextDlgGroupItem(parent, hwnd_, FALSE);
            // The walk goes forward through the group and stops on returning to this control or to
            // the first member, so each other member gets one posted kClearCheck, handled after
            // this call returns.
            for (HWND w = first; w && w != hwnd_;) {
                ::PostMessageA(w, kClearCheck, 0, 0);
                HWND next = ::GetNextDlgGroupItem(parent, w, FALSE);
                if (next == first) break;
                w = next;
            }
        }
    }
    RepaintNow();
}

void SkinButton::DrawItem(const DRAWITEMSTRUCT& item) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    // While a captured press is on, a pushed state that disagrees with the cursor is corrected
    // first; BM_SETSTATE makes the button draw again, so this pass returns without painting.
    if (m_buttonDown && ::GetCapture() == hwnd_) {
        const bool over = CursorOverMe();
        if (over && !pressed) {
            ::SendMessageA(hwnd_, BM_SETSTATE, TRUE, 0);
            return;
        }
        if (!over && pressed) {
            ::SendMessageA(hwnd_, BM_SETSTATE, FALSE, 0);
            return;
        }
    }
    const RECT& rc = item.rcItem;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return;
    win::MemDC mem(item.hDC);
    win::AutoBitmap bitmap(::CreateCompatibleBitmap(item.hDC, w, h));
    if (!mem.IsValid() || !bitmap.IsValid()) {
        Paint(item.hDC, item);
        return;
    }
    win::SelectObj sel(mem, bitmap);
    // Start from what is on the screen: parts the images leave open keep it.
    ::BitBlt(mem, 0, 0, w, h, item.hDC, rc.left, rc.top, SRCCOPY);
    // Paint gets a copy that names the buffer DC and a rectangle starting at 0, 0.
    DRAWITEMSTRUCT local = item;
    local.hDC = mem;
    ::SetRect(&local.rcItem, 0, 0, w, h);
    Paint(mem, local);
    ::BitBlt(item.hDC, rc.left, rc.top, w, h, mem, 0, 0, SRCCOPY);
}

void SkinButton::Paint(HDC dc, const DRAWITEMSTRUCT& item) {
    const RECT rc = item.rcItem;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const std::string text = GetText();

    RECT textRect = rc;
    // Text keeps focusMargin + 2 pixels from each side: margin 3 leaves 5.
    textRect.left += m_focusMargin + 2;
    textRect.right -= m_focusMargin + 2;
    RECT imageRect = rc;
    win::SelectObj font(dc, m_style.Font());
    UINT format = TextFormat(text);
    // Check boxes and radios ignore the window's alignment and wrap text from the top left.
    if (m_type != kPush) format = DT_LEFT | DT_TOP | DT_WORDBREAK;
    ::SetBkMode(dc, TRANSPARENT);

    win::AutoBrush face(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)));
    // The radio mark sits in the top-left corner; the image starts at left + 14 and the text at
    // left + 16 + margin.
    if (m_type == kRadio) {
        // The radio mark: an 11 x 11 circle with a 5 x 5 dot.
        const COLORREF fill = disabled ? ::GetSysColor(COLOR_BTNFACE) : RGB(0, 127, 0);
        // Enabled, an unchecked dot has the fill colour and does not show; disabled, the fill is
        // the face colour and a checked dot the shadow colour.
        COLORREF dot = m_checked ? RGB(0, 255, 0) : RGB(0, 127, 0);
        if (disabled) dot = m_checked ? ::GetSysColor(COLOR_BTNSHADOW) : ::GetSysColor(COLOR_BTNFACE);
        win::AutoBrush fillBrush(::CreateSolidBrush(fill));
        win::AutoBrush dotBrush(::CreateSolidBrush(dot));
        win::AutoPen black(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        win::AutoPen none(::CreatePen(PS_NULL, 0, 0));
        {
            win::SelectObj p(dc, black);
            win::SelectObj b(dc, fillBrush);
            ::Ellipse(dc, rc.left, rc.top, rc.left + 11, rc.top + 11);
        }
        {
            win::SelectObj p(dc, none);
            win::SelectObj b(dc, dotBrush);
            ::Ellipse(dc, rc.left + 3, rc.top + 3, rc.left + 9, rc.top + 9);
        }
        textRect.left = rc.left + 16 + m_focusMargin;
        imageRect.left = rc.left + 14;
    }

    // Without an image a push button or check box gets the face colour, while a radio leaves the
    // copied screen pixels around its mark.
    auto drawOrFill = [&](HBITMAP image) {
        if (image) SkinImage::DrawImage(dc, image, nullptr, imageRect, m_drawMode);
        else if (m_type != kRadio) ::FillRect(dc, &imageRect, face);
    };

    // States in priority order: disabled, then pressed or checked, then hover, then focus, then
    // normal.
    COLORREF color = m_style.textColor;
    if (disabled) {
        drawOrFill(m_disabled);
        if (m_skinBorder) ::DrawEdge(dc, const_cast<RECT*>(&rc), EDGE_RAISED, BF_RECT);
        RECT shifted = textRect;
        ::OffsetRect(&shifted, 1, 1);
        DrawButtonText(dc, text, shifted, format, ::GetSysColor(COLOR_3DHILIGHT));
        color = ::GetSysColor(COLOR_GRAYTEXT);
    } else if (pressed || m_checked) {
        drawOrFill(m_down);
        // Pressed text moves one pixel right and down, except on a radio.
        if (m_type != kRadio) ::OffsetRect(&textRect, 1, 1);
        if (m_skinBorder) ::DrawEdge(dc, const_cast<RECT*>(&rc), EDGE_SUNKEN, BF_RECT);
    } else {
        HBITMAP image = m_normal.Get();
        // Hover and focus images apply only when a normal image exists, and hover wins over focus.
        if (image) {
            if (m_mouseOver && m_over.IsValid()) image = m_over;
            else if (focused && m_focus.IsValid()) image = m_focus;
        }
        drawOrFill(image);
        if (m_skinBorder) ::DrawEdge(dc, const_cast<RECT*>(&rc), EDGE_RAISED, BF_RECT);
    }
    // With margin 0 no focus rectangle is drawn.
    if (focused && m_focusMargin > 0) {
        RECT focusRect = rc;
        ::InflateRect(&focusRect, -m_focusMargin, -m_focusMargin);
        ::DrawFocusRect(dc, &focusRect);
    }
    DrawButtonText(dc, text, textRect, format, color);
}

LRESULT SkinButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEMOVE: {
        RelayToTooltip(msg, wp, lp);
        // During a captured press the pushed state follows whether the cursor is over the button,
        // so dragging off shows it raised.
        if (m_buttonDown && ::GetCapture() == hwnd_) {
            POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ::ClientToScreen(hwnd_, &pt);
            const bool over = ::WindowFromPoint(pt) == hwnd_;
            const bool pushed = (::SendMessageA(hwnd_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
            if (over != pushed) {
                ::SendMessageA(hwnd_, BM_SETSTATE, over ? TRUE : FALSE, 0);
                RepaintNow();
            }
        } else if (!m_mouseOver) {
            TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, hwnd_, 0};
            // The hover flag is set only once leave tracking runs, so a failed request is retried
            // on the next move.
            if (::TrackMouseEvent(&tme)) {
                m_mouseOver = true;
                RepaintNow();
            }
        }
        return Default();
    }
    case WM_MOUSELEAVE:
        m_mouseOver = false;
        RepaintNow();
        return 0;
    case WM_LBUTTONDOWN: {
        RelayToTooltip(msg, wp, lp);
        if (m_mouseOver) {
            // Pressing cancels leave tracking and the hover image; hover returns on the first move
            // after the press ends.
            TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE | TME_CANCEL, hwnd_, 0};
            if (::TrackMouseEvent(&tme)) m_mouseOver = false;
        }
        // Default runs first, so the button's own press handling comes before the flag is set.
        LRESULT r = Default();
        m_buttonDown = true;
        return r;
    }
    case WM_LBUTTONUP: {
        // The check changes on release only when the cursor is still over the button: a check box
        // toggles, a radio only sets.
        if ((m_type == kCheckBox || m_type == kRadio) && CursorOverMe())
            SetCheck(m_type == kCheckBox ? !m_checked : true);
        RelayToTooltip(msg, wp, lp);
        m_buttonDown = false;
        return Default();
    }
    // A double-click is handled as a second press, so quick clicks each register.
    case WM_LBUTTONDBLCLK: return ::SendMessageA(hwnd_, WM_LBUTTONDOWN, wp, lp);
    case WM_KILLFOCUS:
        // Focus lost mid-press ends the captured press, so later moves no longer follow it.
        if (::GetCapture() == hwnd_) {
            ::ReleaseCapture();
            m_buttonDown = false;
        }
        return Default();
    case WM_KEYUP:
        // Space changes the check as a click does, without the cursor test.
        if (wp == VK_SPACE && (m_type == kCheckBox || m_type == kRadio))
            SetCheck(m_type == kCheckBox ? !m_checked : true);
        return Default();
    // Check messages are answered from m_checked and never reach the default handler.
    case BM_SETCHECK: SetCheck(wp != 0); return 0;
    case BM_GETCHECK: return m_checked ? BST_CHECKED : BST_UNCHECKED;
    case kClearCheck:
        // Set directly, not through SetCheck, so clearing posts nothing further.
        m_checked = false;
        RepaintNow();
        return 0;
    case WM_ENABLE: {
        // After default handling the parent repaints the area under the button, children included,
        // so background and skin change together.
        LRESULT r = Default();
        HWND parent = ::GetParent(hwnd_);
        if (parent) {
            RECT rc;
            ::GetWindowRect(hwnd_, &rc);
            ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
            ::RedrawWindow(parent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        return r;
    }
    default: break;
    }
    return MyButton::WndProc(msg, wp, lp);
}
