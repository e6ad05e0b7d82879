/*
 * Turns a progress-bar window into a two-thumb range control that this code paints entirely. The
 * thumbs are held as pixel positions (m_hLowX and m_hHighX across, m_vHighY and m_vLowY down), and
 * m_low and m_high are derived from them with PixelsOf and ValueOf over m_min..m_max. Each mouse
 * move while dragging moves the grabbed thumb, updates the part rectangles, converts positions to
 * values and sends the parent a scroll message. m_vertical must be read in SubclassControl before
 * Extent or Layout are used, since both depend on it.
 */
#include "Include/controls/TriSliderCtrl.h"

#include "Include/win/Handles.h"
#include "Include/win/CommonControls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const COLORREF kLowColor = RGB(0, 0, 255);
const COLORREF kHighColor = RGB(255, 0, 0);
const COLORREF kDragLineColor = RGB(128, 128, 128);

// An empty or inverted part draws nothing; otherwise it is filled and given a one-pixel raised
// frame.
void FillPart(HDC dc, const RECT& part, COLORREF color) {
    if (part.right <= part.left || part.bottom <= part.top) return;
    win::AutoBrush brush(::CreateSolidBrush(color));
    ::FillRect(dc, &part, brush);
    // Raised frame: highlight on the top and left, shadow on the bottom and right.
    RECT r = part;
    win::AutoBrush light(::CreateSolidBrush(::GetSysColor(COLOR_3DHILIGHT)));
    win::AutoBrush shadow(::CreateSolidBrush(::GetSysColor(COLOR_3DSHADOW)));
    RECT top{r.left, r.top, r.right, r.top + 1};
    RECT left{r.left, r.top, r.left + 1, r.bottom};
    RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    RECT right{r.right - 1, r.top, r.right, r.bottom};
    ::FillRect(dc, &top, light);
    ::FillRect(dc, &left, light);
    ::FillRect(dc, &bottom, shadow);
    ::FillRect(dc, &right, shadow);
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

}  // namespace

// The middle part's brush record is a solid brush of the system window colour, and a brush is made
// from it on each paint.
CTriSliderCtrl::CTriSliderCtrl() : m_lineColor(::GetSysColor(COLOR_WINDOWTEXT)) {
    m_brush.lbStyle = BS_SOLID;
    m_brush.lbColor = ::GetSysColor(COLOR_WINDOW);
    m_brush.lbHatch = 0;
}

CTriSliderCtrl::~CTriSliderCtrl() {}

// Fails if a window is already bound. A window that cannot be subclassed is destroyed.
bool CTriSliderCtrl::Create(DWORD style, const RECT& rect, HWND parent, int id) {
    if (hwnd_) return false;
    win::InitCommonControls(ICC_PROGRESS_CLASS);
    HWND hwnd = win::CreateChildControl(PROGRESS_CLASSA, "", style, rect, parent, id);
    if (!hwnd) return false;
    if (!SubclassControl(hwnd)) {
        ::DestroyWindow(hwnd);
        return false;
    }
    return true;
}

// The range starts as 0 to the client extent, one value per pixel, until SetRange replaces it.
bool CTriSliderCtrl::SubclassControl(HWND hwnd) {
    if (!Subclass(hwnd)) return false;
    m_vertical = (::GetWindowLongPtrA(hwnd_, GWL_STYLE) & PBS_VERTICAL) != 0;
    m_min = 0;
    m_max = Extent();
    Layout();
    return true;
}

int CTriSliderCtrl::Extent() const {
    RECT client{0, 0, 0, 0};
    if (hwnd_) ::GetClientRect(hwnd_, &client);
    return m_vertical ? client.bottom : client.right;
}

// Computed in 64 bits so that valueDiff * Extent() cannot overflow: range 0..1000 over 200 pixels
// maps 250 values to 50 pixels. An empty range gives 0.
int CTriSliderCtrl::PixelsOf(int valueDiff) const {
    const long long span = static_cast<long long>(m_max) - m_min;
    if (span == 0) return 0;
    return static_cast<int>(static_cast<long long>(valueDiff) * Extent() / span);
}

// The inverse of PixelsOf, truncated toward zero: with range 0..1000, 50 pixels out of 200 give
// 250. A zero extent gives 0.
int CTriSliderCtrl::ValueOf(int pixelDiff) const {
    const int extent = Extent();
    if (extent == 0) return 0;
    const double span = static_cast<double>(m_max) - m_min;
    return static_cast<int>(pixelDiff * span / extent);
}

// Puts the low thumb at m_min and the high thumb at m_max in both orientations, replacing any
// values set before.
void CTriSliderCtrl::Layout() {
    RECT client{0, 0, 0, 0};
    if (hwnd_) ::GetClientRect(hwnd_, &client);
    m_low = m_min;
    m_high = m_max;
    m_hLowX = 0;
    m_hHighX = client.right;
    m_hY = client.bottom / 2;
    m_vHighY = 0;
    m_vLowY = client.bottom;
    m_vX = client.right / 2;
    UpdateParts();
}

// Across, the low part runs from the left edge to the low thumb and the high part from the high
// thumb to the right edge. Down, the high part is at the top and the low part at the bottom.
void CTriSliderCtrl::UpdateParts() {
    RECT client{0, 0, 0, 0};
    if (hwnd_) ::GetClientRect(hwnd_, &client);
    m_hLowRect = RECT{0, 0, m_hLowX, client.bottom};
    m_hHighRect = RECT{m_hHighX, 0, client.right, client.bottom};
    m_vHighRect = RECT{0, 0, client.right, m_vHighY};
    m_vLowRect = RECT{0, m_vLowY, client.right, client.bottom};
}

void CTriSliderCtrl::SetRange(int minimum, int maximum) {
    m_min = minimum;
    m_max = maximum;
    Layout();
    Repaint();
}

// Only the upper bound is clamped, and the position is measured back from the max end. Across 200
// pixels with range 0..1000, value 750 gives PixelsOf(250) = 50, so the thumb sits at 150. Nothing
// is repainted here.
void CTriSliderCtrl::SetHigh(int value) {
    if (value > m_max) value = m_max;
    m_high = value;
    const int pixels = PixelsOf(m_max - value);
    if (m_vertical) m_vHighY = pixels;
    else m_hHighX = Extent() - pixels;
    UpdateParts();
}

// Only the lower bound is clamped. On the same scale, value 250 gives 50 pixels: x 50 across, or
// extent - 50 down.
void CTriSliderCtrl::SetLow(int value) {
    if (value < m_min) value = m_min;
    m_low = value;
    const int pixels = PixelsOf(value - m_min);
    if (m_vertical) m_vLowY = Extent() - pixels;
    else m_hLowX = pixels;
    UpdateParts();
}

// Only the grabbed thumbs are converted back, so a thumb set with SetLow or SetHigh keeps its
// exact value rather than one rounded through pixels.
void CTriSliderCtrl::TakeDraggedValues() {
    const int extent = Extent();
    if (m_vertical) {
        if (m_vHighDrag) m_high = m_max - ValueOf(m_vHighY);
        if (m_vLowDrag) m_low = m_min + ValueOf(extent - m_vLowY);
    } else {
        if (m_hHighDrag) m_high = m_max - ValueOf(extent - m_hHighX);
        if (m_hLowDrag) m_low = m_min + ValueOf(m_hLowX);
    }
}

// Capture keeps moves and the button-up arriving when the pointer leaves the control. m_dragging
// is set even when no thumb is near. Both thumbs are grabbed together when the point is within
// kGrabDistance of each.
void CTriSliderCtrl::OnButtonDown(POINT pt) {
    if (hwnd_) ::SetCapture(hwnd_);
    m_dragging = true;
    const int along = m_vertical ? pt.y : pt.x;
    bool any = false;
    if (m_vertical) {
        m_vHighDrag = std::abs(along - m_vHighY) <= kGrabDistance;
        m_vLowDrag = std::abs(along - m_vLowY) <= kGrabDistance;
        any = m_vHighDrag || m_vLowDrag;
    } else {
        m_hHighDrag = std::abs(along - m_hHighX) <= kGrabDistance;
        m_hLowDrag = std::abs(along - m_hLowX) <= kGrabDistance;
        any = m_hHighDrag || m_hLowDrag;
    }
    if (any) ::SetCursor(::LoadCursorA(nullptr, m_vertical ? IDC_SIZENS : IDC_SIZEWE));
}

// Without a drag only the cursor changes. During a drag, a point outside 0..extent or past the
// other thumb leaves the thumb where it was, so the thumbs never cross.
void CTriSliderCtrl::OnMouseMove(POINT pt) {
    const int extent = Extent();
    if (!m_dragging) {
        const int along = m_vertical ? pt.y : pt.x;
        if (std::abs(along - HighThumb()) <= kGrabDistance || std::abs(along - LowThumb()) <= kGrabDistance)
            ::SetCursor(::LoadCursorA(nullptr, m_vertical ? IDC_SIZENS : IDC_SIZEWE));
        return;
    }
    if (m_vertical) {
        // The high thumb stays above the low one, both inside the client area.
        if (m_vHighDrag && pt.y < m_vLowY && pt.y >= 0 && pt.y <= extent) m_vHighY = pt.y;
        if (m_vLowDrag && pt.y > m_vHighY && pt.y >= 0 && pt.y <= extent) m_vLowY = pt.y;
    } else {
        if (m_hHighDrag && pt.x > m_hLowX && pt.x >= 0 && pt.x <= extent) m_hHighX = pt.x;
        if (m_hLowDrag && pt.x < m_hHighX && pt.x >= 0 && pt.x <= extent) m_hLowX = pt.x;
    }
    UpdateParts();
    // The parent reads the values as the thumbs now stand.
    TakeDraggedValues();
    // The parent is told on every move while the button is down, even when no thumb was grabbed.
    Notify();
    if (HighGrabbed() || LowGrabbed()) Repaint();
}

// m_dragging is cleared before the capture is released, so the WM_CAPTURECHANGED that follows
// finds no drag to end.
void CTriSliderCtrl::OnButtonUp() {
    if (!m_dragging) return;
    m_dragging = false;
    m_hHighDrag = m_hLowDrag = m_vHighDrag = m_vLowDrag = false;
    m_lineColor = ::GetSysColor(COLOR_WINDOWTEXT);
    Repaint();
    if (hwnd_ && ::GetCapture() == hwnd_) ::ReleaseCapture();
}

// The position word is 0 and lParam is the control's handle, so the parent must read the values
// from the control itself.
void CTriSliderCtrl::Notify() {
    if (!hwnd_) return;
    HWND parent = ::GetParent(hwnd_);
    if (!parent) return;
    ::SendMessageA(parent, m_vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0),
                   reinterpret_cast<LPARAM>(hwnd_));
}

void CTriSliderCtrl::Repaint() {
    if (hwnd_) ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Draws a tick every 10 values, reaching a third of the control's cross size in from the right or
// bottom edge. Range 0..100 over 200 pixels gives step 20 and ten ticks at 20..200. A range under
// 10, or under one pixel per 10 values, draws none.
void CTriSliderCtrl::DrawTicks(HDC dc, const RECT& client) {
    const long long span = static_cast<long long>(m_max) - m_min;
    if (span < 10) return;
    const int step = PixelsOf(10);
    if (step <= 0) return;
    win::AutoPen pen(::CreatePen(PS_SOLID, 1, m_dragging ? kDragLineColor : m_lineColor));
    win::SelectObj sel(dc, pen);
    const long long count = span / 10;
    for (long long i = 1; i <= count; ++i) {
        const long long at = i * step;
        if (m_vertical) {
            if (at > client.bottom) break;
            Line(dc, client.right, static_cast<int>(at), client.right - client.right / 3, static_cast<int>(at));
        } else {
            if (at > client.right) break;
            Line(dc, static_cast<int>(at), client.bottom, static_cast<int>(at), client.bottom - client.bottom / 3);
        }
    }
}

// Sixteen characters hold any int. The text is centred in its part when it fits; otherwise it goes
// at the control's end for that thumb, right or top for high and left or bottom for low.
void CTriSliderCtrl::DrawValue(HDC dc, const RECT& client, const RECT& part, int value, bool high) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    const int len = static_cast<int>(std::strlen(text));
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(dc, text, len, &size);
    int x, y;
    if (m_vertical) {
        x = client.right / 2 - 6;
        const bool fits = size.cy <= part.bottom - part.top;
        if (fits) y = (part.top + part.bottom) / 2 - size.cy / 2;
        else y = high ? 0 : client.bottom - size.cy;
    } else {
        y = client.bottom / 2 - 6;
        const bool fits = size.cx + 4 <= part.right - part.left;
        if (fits) x = (part.left + part.right) / 2 - size.cx / 2 - 2;
        else x = high ? client.right - size.cx - 4 : 4;
    }
    ::TextOutA(dc, x, y, text, len);
}

// Paints the middle, the two coloured parts and the ticks. Guides and values appear only while
// dragging and only for the grabbed thumbs, after TakeDraggedValues brings m_low and m_high up to
// date.
void CTriSliderCtrl::Draw(HDC dc) {
    RECT client{0, 0, 0, 0};
    if (hwnd_) ::GetClientRect(hwnd_, &client);
    const RECT low = LowPart();
    const RECT high = HighPart();

    // The part between the thumbs, then the two coloured parts.
    RECT middle = client;
    if (m_vertical) {
        middle.top = m_vHighY;
        middle.bottom = m_vLowY;
    } else {
        middle.left = m_hLowX;
        middle.right = m_hHighX;
    }
    if (middle.right > middle.left && middle.bottom > middle.top) {
        win::AutoBrush brush(::CreateBrushIndirect(&m_brush));
        ::FillRect(dc, &middle, brush);
    }
    FillPart(dc, low, kLowColor);
    FillPart(dc, high, kHighColor);

    if (m_showTicks) DrawTicks(dc, client);

    if (!m_dragging) return;
    win::AutoFont font(::CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman"));
    win::SelectObj selFont(dc, font);
    win::AutoPen pen(::CreatePen(PS_SOLID, 1, kDragLineColor));
    win::SelectObj selPen(dc, pen);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, RGB(255, 255, 255));
    TakeDraggedValues();
    if (HighGrabbed()) {
        if (m_showGuides) {
            if (m_vertical) Line(dc, client.right / 2, 0, client.right / 2, m_vHighY);
            else Line(dc, client.right, client.bottom / 2, m_hHighX, client.bottom / 2);
        }
        if (m_showValues) DrawValue(dc, client, high, m_high, true);
    }
    if (LowGrabbed()) {
        if (m_showGuides) {
            if (m_vertical) Line(dc, client.right / 2, client.bottom, client.right / 2, m_vLowY);
            else Line(dc, 0, client.bottom / 2, m_hLowX, client.bottom / 2);
        }
        if (m_showValues) DrawValue(dc, client, low, m_low, false);
    }
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
}

LRESULT CTriSliderCtrl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // The paint covers the whole client area, so nothing needs erasing.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        win::PaintDC paint(hwnd_);
        RECT client;
        ::GetClientRect(hwnd_, &client);
        if (client.right <= 0 || client.bottom <= 0) return 0;
        // Drawing goes into a client-sized bitmap that is copied in one BitBlt. If that bitmap
        // cannot be made, Draw paints straight to the paint DC.
        win::MemDC mem(paint);
        win::AutoBitmap bitmap(::CreateCompatibleBitmap(paint, client.right, client.bottom));
        if (!mem.IsValid() || !bitmap.IsValid()) {
            Draw(paint);
            return 0;
        }
        win::SelectObj sel(mem, bitmap);
        Draw(mem);
        ::BitBlt(paint, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
        return 0;
    }
    case WM_PRINTCLIENT: Draw(reinterpret_cast<HDC>(wp)); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
    case WM_MOUSEMOVE: OnMouseMove(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
    case WM_LBUTTONUP: OnButtonUp(); return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window ends the drag without a button-up, and the thumbs keep
        // their last positions.
        if (m_dragging && reinterpret_cast<HWND>(lp) != hwnd_) {
            m_dragging = false;
            m_hHighDrag = m_hLowDrag = m_vHighDrag = m_vLowDrag = false;
            Repaint();
        }
        return 0;
    case WM_SIZE: {
        // The progress control handles the size change first; Layout then puts the thumbs back at
        // the ends of the new extent.
        const LRESULT r = Default();
        Layout();
        Repaint();
        return r;
    }
    case WM_SETCURSOR:
        // The sizing cursor set while moving stays; elsewhere the arrow.
        if (m_dragging && (HighGrabbed() || LowGrabbed())) return TRUE;
        break;
    default: break;
    }
    return win::Wnd::WndProc(msg, wp, lp);
}
