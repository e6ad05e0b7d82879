/*
 * Keeps a font record with a lazily made shared font, background colours with a shared brush, and
 * the drawing that uses them. Each record setter calls MakeFont, which only drops the font; Font()
 * makes it again on its next call. FillGradient and DrawTextAligned are free helpers used by
 * FillBackground and DrawText.
 */
#include "Include/controls/TextStyle.h"

TextStyle::TextStyle(COLORREF color) : textColor(color) {
    ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont);
}

TextStyle::~TextStyle() {}

// WM_GETFONT answers null when the window uses the system font. That case, and a font record that
// cannot be read, fall back to the stock system font's record.
void TextStyle::TakeFont(HWND hwnd) {
    HFONT current = hwnd ? reinterpret_cast<HFONT>(::SendMessageA(hwnd, WM_GETFONT, 0, 0)) : nullptr;
    if (!current || !::GetObjectA(current, sizeof logFont, &logFont))
        ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont);
    MakeFont();
}

void TextStyle::MakeFont() {
    m_font.Reset();
    m_fontMade = false;
}

// The method is const because the font is made on demand, with the mutable members holding the
// cache. If no font can be made, the stock system font is returned.
HFONT TextStyle::Font() const {
    if (!m_fontMade) {
        m_font = win::ShareFont(logFont);
        m_fontMade = true;
    }
    return m_font.IsValid() ? m_font.Get() : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

void TextStyle::SetFont(const LOGFONTA& record) {
    logFont = record;
    MakeFont();
}

void TextStyle::SetFaceName(const char* name, BYTE charset) {
    // lstrcpynA copies at most LF_FACESIZE - 1 characters and always ends the name. A null name
    // gives an empty face.
    lstrcpynA(logFont.lfFaceName, name ? name : "", LF_FACESIZE);
    logFont.lfCharSet = charset;
    MakeFont();
}

void TextStyle::SetBold(bool bold) {
    logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    MakeFont();
}

void TextStyle::SetUnderline(bool underline) {
    logFont.lfUnderline = underline ? 1 : 0;
    MakeFont();
}

void TextStyle::SetItalic(bool italic) {
    logFont.lfItalic = italic ? 1 : 0;
    MakeFont();
}

// A negative height asks for the character height: 10 points at 96 dpi give -MulDiv(100, 96, 720)
// = -13. A width of 0 lets the font mapper choose it.
void TextStyle::SetFontSize(int points) {
    win::WindowDC screen(nullptr);
    const int dpi = screen.IsValid() ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    logFont.lfHeight = -::MulDiv(points * 10, dpi, 720);
    logFont.lfWidth = 0;
    MakeFont();
}

void TextStyle::SetBkColor(COLORREF color, COLORREF color2, bool useGradient) {
    bkColor = color;
    bkColor2 = color2;
    gradient = useGradient;
    // The brush is replaced only for a solid fill. With a gradient the earlier brush is kept, but
    // FillBackground does not use it.
    if (!useGradient) m_bkBrush = win::ShareBrush(color);
}

void TextStyle::FillBackground(HDC dc, const RECT& rect) const {
    if (gradient) {
        FillGradient(dc, rect, bkColor, bkColor2);
        return;
    }
    ::FillRect(dc, &rect, m_bkBrush.IsValid() ? m_bkBrush.Get() : ::GetSysColorBrush(COLOR_BTNFACE));
}

void TextStyle::DrawText(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF color) const {
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::GetTextColor(dc);
    if (raised) {
        ::SetTextColor(dc, shadowColor);
        auto at = [&](int dx, int dy) {
            RECT r = rect;
            ::OffsetRect(&r, dx, dy);
            DrawTextAligned(dc, text, r, format);
        };
        // Style 2 draws the shadow at four offsets around (1, 0) and then moves the text there, so
        // the shadow rings it by one pixel.
        if (raisedStyle == 1) {
            at(-1, -1);
        } else if (raisedStyle == 2) {
            at(0, 0);
            at(1, -1);
            at(2, 0);
            at(1, 1);
            ::OffsetRect(&rect, 1, 0);
        } else {
            at(1, 1);
        }
    }
    ::SetTextColor(dc, color);
    DrawTextAligned(dc, text, rect, format);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
}

void FillGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to) {
    const int width = rect.right - rect.left;
    if (width <= 0) return;
    // There are at most 100 bands, and the colours run in 8.8 fixed point. For width 250 each band
    // is 2 pixels and the last one stretches from 198 to 250. A red ramp from 0 to 255 steps 652
    // per band and ends at 64548 >> 8 = 252.
    const int n = width < 100 ? width : 100;
    const int bandWidth = width / n;
    // Colour steps in 1/256 units.
    int r = GetRValue(from) << 8, g = GetGValue(from) << 8, b = GetBValue(from) << 8;
    const int dr = ((GetRValue(to) - GetRValue(from)) * 256) / n;
    const int dg = ((GetGValue(to) - GetGValue(from)) * 256) / n;
    const int db = ((GetBValue(to) - GetBValue(from)) * 256) / n;
    for (int i = 0; i < n; ++i) {
        RECT band{rect.left + i * bandWidth, rect.top, i == n - 1 ? rect.right : rect.left + (i + 1) * bandWidth,
                  rect.bottom};
        win::AutoBrush brush(::CreateSolidBrush(RGB(r >> 8, g >> 8, b >> 8)));
        ::FillRect(dc, &band, brush);
        r += dr;
        g += dg;
        b += db;
    }
}

void DrawTextAligned(HDC dc, const std::string& text, RECT rect, UINT format) {
    // DrawTextA honours DT_VCENTER and DT_BOTTOM only for single lines. For several lines the
    // height is measured with DT_CALCRECT and the top is moved: room 100 and height 40 move it 30
    // for centring or 60 for the bottom. Taller text stays at the top.
    if ((format & DT_SINGLELINE) == 0 && (format & (DT_VCENTER | DT_BOTTOM)) != 0) {
        RECT measure = rect;
        const int height = ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measure,
                                       (format & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
        const int room = rect.bottom - rect.top;
        if (height < room) rect.top += (format & DT_BOTTOM) ? room - height : (room - height) / 2;
        format &= ~(DT_VCENTER | DT_BOTTOM);
    }
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}
