/*
 * Draws one line of text on a static window, either still or moving. Render turns the text, font
 * and colours into a bitmap, and it must run before ApplyAlign, which uses the text size and the
 * client rectangle to pick the visible part for the still modes. In the moving modes the timer
 * calls Advance to move the position m_x. Each paint calls Compose into an off-screen bitmap that
 * is then copied to the window.
 */
#include "Tacmon/skin/MagicLabel.h"

namespace {

UINT_PTR NextTimerId() {
    // Each constructed label takes its own timer identifier, one above the last.
    static UINT_PTR next = 0x4D47;
    return next++;
}

}  // namespace

MagicLabel::MagicLabel() : m_timerId(NextTimerId()) {}

MagicLabel::~MagicLabel() { StopTimer(); }

bool MagicLabel::Create(const char* text, DWORD style, const RECT& rect, HWND parent, int id) {
    // Fails when already bound. A window whose subclassing fails is destroyed so that none is left
    // behind.
    if (hwnd_) return false;
    HWND hwnd = win::CreateChildControl("STATIC", text, style, rect, parent, id);
    if (!hwnd) return false;
    if (!SubclassControl(hwnd)) {
        ::DestroyWindow(hwnd);
        return false;
    }
    return true;
}

bool MagicLabel::SubclassControl(HWND hwnd) {
    if (!Subclass(hwnd)) return false;
    ::GetClientRect(hwnd_, &m_client);
    return true;
}

void MagicLabel::Init() {
    if (hwnd_) {
        m_text = GetText();
        ::GetClientRect(hwnd_, &m_client);
    }
    m_mode = kStill;
    m_align = 0x11;
    m_x = 0;
    LOGFONTA lf{};
    {
        win::WindowDC screen(nullptr);
        const int dpi = screen.IsValid() ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
        // A negative height asks for a 9-point character height: 9 x 96 / 72 = 12 pixels at 96
        // dpi. 96 is assumed when no screen DC is available.
        lf.lfHeight = -::MulDiv(9, dpi, 72);
    }
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, "System", LF_FACESIZE);
    m_font = win::ShareFont(lf);
    Render();
    m_step = 4;
    m_interval = 200;
    m_textColor = RGB(255, 255, 255);
    m_bkColor = RGB(0, 0, 0);
    // Rendered again so the bitmap carries the colours just set. ApplyAlign needs the new text
    // size.
    Render();
    ApplyAlign();
    Repaint();
}

void MagicLabel::SetMode(int mode) {
    // Mode 2 passes this check and runs the timer, but Advance leaves it in place and Compose
    // draws it aligned.
    if (mode < kStill || mode > kTicker) return;
    m_mode = mode;
    if (mode == kStill) {
        StopTimer();
        ApplyAlign();
    } else {
        m_x = 0;
        m_backwards = false;
        ApplyAlign();
        StartTimer();
    }
    Repaint();
}

void MagicLabel::SetAlign(int code) {
    m_align = code;
    ApplyAlign();
    Repaint();
}

void MagicLabel::SetText(const std::string& text) {
    m_text = text;
    if (hwnd_) ::SetWindowTextA(hwnd_, text.c_str());
    m_x = 0;
    m_backwards = false;
    Render();
    ApplyAlign();
    Repaint();
}

void MagicLabel::SetTextColor(COLORREF color) {
    m_textColor = color;
    Render();
    Repaint();
}

void MagicLabel::SetBkColor(COLORREF color) {
    m_bkColor = color;
    Render();
    Repaint();
}

void MagicLabel::SetFont(HFONT font) {
    LOGFONTA lf{};
    if (!font || !::GetObjectA(font, sizeof lf, &lf)) return;
    m_font = win::ShareFont(lf);
    Render();
    ApplyAlign();
    Repaint();
}

bool MagicLabel::SetInterval(int ms) {
    if (ms < 50 || ms > 2000) return false;
    m_interval = ms;
    // SetTimer with the same identifier replaces the running timer with the new period.
    if (m_mode != kStill) StartTimer();
    return true;
}

bool MagicLabel::SetStep(int pixels) {
    if (pixels < 1 || pixels > 10) return false;
    // Takes effect at the next tick.
    m_step = pixels;
    return true;
}

void MagicLabel::Render() {
    m_textBitmap.Reset();
    m_textWidth = m_textHeight = 0;
    win::WindowDC screen(hwnd_);
    win::MemDC dc(screen);
    if (!dc.IsValid()) return;
    // Falls back to the stock system font when no shared font is held.
    win::SelectObj font(dc, m_font.IsValid() ? static_cast<HGDIOBJ>(m_font.Get()) : ::GetStockObject(SYSTEM_FONT));
    SIZE size{0, 0};
    if (!m_text.empty()) ::GetTextExtentPoint32A(dc, m_text.c_str(), static_cast<int>(m_text.size()), &size);
    // Empty text leaves no bitmap and a zero size, so Compose then paints only the background.
    if (size.cx <= 0 || size.cy <= 0) return;
    m_textBitmap.Reset(::CreateCompatibleBitmap(screen, size.cx, size.cy));
    if (!m_textBitmap.IsValid()) return;
    m_textWidth = size.cx;
    m_textHeight = size.cy;
    win::SelectObj bitmap(dc, m_textBitmap);
    ::SetBkColor(dc, m_bkColor);
    ::SetTextColor(dc, m_textColor);
    ::SetBkMode(dc, OPAQUE);
    RECT r{0, 0, size.cx, size.cy};
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, m_text.c_str(), static_cast<UINT>(m_text.size()), nullptr);
}

void MagicLabel::ApplyAlign() {
    const int w = m_client.right - m_client.left;
    const int h = m_client.bottom - m_client.top;
    const int tw = m_textWidth, th = m_textHeight;
    // dx and dy are spare room in the client, sx and sy the excess of the text, and one of each
    // pair is zero. For a client 100 wide with text 60 centred, destX is 20 and srcX 0. For text
    // 160 centred, destX is 0, srcX 30 and 100 columns are shown.
    const int dx = w - tw > 0 ? w - tw : 0;
    const int sx = tw - w > 0 ? tw - w : 0;
    const int dy = h - th > 0 ? h - th : 0;
    const int sy = th - h > 0 ? th - h : 0;
    int destX = 0, srcX = 0, destY = 0, srcY = 0;
    switch (m_align & 0x0F) {
    case 2:
        destX = dx;
        srcX = sx;
        break;
    case 3:
        destX = dx / 2;
        srcX = sx / 2;
        break;
    // Any other code, 1 included, keeps the text at the left here and at the top below.
    default: break;
    }
    switch (m_align & 0xF0) {
    case 0x20:
        destY = dy;
        srcY = sy;
        break;
    case 0x30:
        destY = dy / 2;
        srcY = sy / 2;
        break;
    default: break;
    }
    const int visW = w < tw ? w : tw;
    const int visH = h < th ? h : th;
    m_dest = RECT{destX, destY, destX + visW, destY + visH};
    m_src = RECT{srcX, srcY, srcX + visW, srcY + visH};
}

void MagicLabel::Advance() {
    const int w = m_client.right - m_client.left;
    const int tw = m_textWidth;
    switch (m_mode) {
    case kScrollLeft:
        m_x -= m_step;
        // Once fully past the left edge the text re-enters at the right. With client 300, text 100
        // and step 4, it wraps after -104 to 300.
        if (m_x < -tw) m_x = w;
        break;
    case kTicker:
        if (tw > w / 3) {
            m_x -= m_step;
            // Long text restarts at w - w/3 - step once its tail has gone, next to where Compose
            // drew the repeated head, so the picture runs on: a client of 300 gives 196.
            if (m_x < 0 && tw + m_x <= 0) m_x = w - w / 3 - m_step;
        } else if (m_x >= -tw) {
            // Short texts leave once and stay away.
            m_x -= m_step;
        }
        break;
    case kBounce: {
        // From 0 towards the far end w - tw (negative for a long text) and back.
        const int end = w - tw;
        // With client 300 and text 100, end is 200 and the text moves right, then back to 0. With
        // text 400, end is -100 and it moves left first.
        const int dir = end >= 0 ? 1 : -1;
        m_x += (m_backwards ? -dir : dir) * m_step;
        if (!m_backwards && (m_x - end) * dir >= 0) {
            m_x = end;
            m_backwards = true;
        } else if (m_backwards && m_x * dir <= 0) {
            m_x = 0;
            m_backwards = false;
        }
        break;
    }
    default: break;
    }
}

void MagicLabel::Blend(HDC dc, HDC textDc, int destX, int srcX, int width) {
    if (width <= 0) return;
    ::BitBlt(dc, destX, m_dest.top, width, m_dest.bottom - m_dest.top, textDc, srcX, m_src.top, SRCPAINT);
}

void MagicLabel::Compose(HDC dc) {
    const int w = m_client.right - m_client.left;
    const int h = m_client.bottom - m_client.top;
    win::AutoBrush bk(::CreateSolidBrush(m_bkColor));
    RECT all{0, 0, w, h};
    ::FillRect(dc, &all, bk);
    if (!m_textBitmap.IsValid()) return;
    win::MemDC textDc(dc);
    if (!textDc.IsValid()) return;
    win::SelectObj sel(textDc, m_textBitmap);
    const int tw = m_textWidth;
    switch (m_mode) {
    case kScrollLeft:
    case kTicker:
    case kBounce: {
        if (m_x > 0) {
            // Text entering from the right is clipped at the right edge.
            Blend(dc, textDc, m_x, 0, tw < w - m_x ? tw : w - m_x);
        } else {
            const int visible = tw + m_x < w ? tw + m_x : w;
            Blend(dc, textDc, 0, -m_x, visible);
            // With client 300, text 400 and position -350, the tail's 50 columns sit at 0 and the
            // head's 50 columns at 250, leaving a gap of 200.
            if (m_mode == kTicker && m_x < 0 && tw > w / 3 && visible < w / 3 && visible > 0) {
                // The beginning again, two thirds of the label behind the end.
                Blend(dc, textDc, w + visible - w / 3, 0, w / 3 - visible);
            }
        }
        break;
    }
    // The still modes draw the part that ApplyAlign chose.
    default: Blend(dc, textDc, m_dest.left, m_src.left, m_dest.right - m_dest.left); break;
    }
}

void MagicLabel::StartTimer() {
    if (!hwnd_) return;
    ::SetTimer(hwnd_, m_timerId, static_cast<UINT>(m_interval), nullptr);
    m_timerRunning = true;
}

void MagicLabel::StopTimer() {
    if (hwnd_ && m_timerRunning) ::KillTimer(hwnd_, m_timerId);
    m_timerRunning = false;
}

void MagicLabel::Repaint() {
    // RDW_UPDATENOW paints at once instead of waiting for the message queue.
    if (hwnd_) ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT MagicLabel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // WM_PAINT covers the whole client, so erasing would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        win::PaintDC paint(hwnd_);
        const int w = m_client.right - m_client.left;
        const int h = m_client.bottom - m_client.top;
        if (w <= 0 || h <= 0) return 0;
        win::MemDC mem(paint);
        // The picture is composed off screen in a client-sized bitmap and copied in one blit.
        win::AutoBitmap bitmap(::CreateCompatibleBitmap(paint, w, h));
        if (!mem.IsValid() || !bitmap.IsValid()) return 0;
        win::SelectObj sel(mem, bitmap);
        Compose(mem);
        ::BitBlt(paint, 0, 0, w, h, mem, 0, 0, SRCCOPY);
        return 0;
    }
    case WM_PRINTCLIENT: Compose(reinterpret_cast<HDC>(wp)); return 0;
    case WM_TIMER:
        // Other timers on this window go on to the default handling.
        if (wp == m_timerId) {
            Advance();
            Repaint();
            return 0;
        }
        break;
    case WM_SIZE:
        ::GetClientRect(hwnd_, &m_client);
        // The new size is used from the next repaint; nothing is invalidated here.
        ApplyAlign();
        break;
    // Stops the timer while the window handle is still valid.
    case WM_DESTROY: StopTimer(); break;
    default: break;
    }
    return win::Wnd::WndProc(msg, wp, lp);
}
