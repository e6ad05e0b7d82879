// Text and background settings shared by the text controls (MyButton,
// MyStatic): colours, the font record and the font made from it, the
// background brushes and the raised-text effect, with the drawing that uses
// them.
#pragma once

#include "Include/win/Handles.h"
#include "Include/win/SharedGdi.h"

#include <windows.h>

#include <string>

class TextStyle {
public:
    explicit TextStyle(COLORREF textColor);
    virtual ~TextStyle();

    // The font record from a window's current font (or the system font).
    void TakeFont(HWND hwnd);
    // The font is made again from the record when next asked for.
    void MakeFont();
    // The font of the record, shared with every control that has the same
    // record (the system font when none can be made).
    HFONT Font() const;

    // Point size on the screen: height and width of the record only.
    void SetFontSize(int points);
    // Each of these changes one part of the record and remakes the font.
    void SetFont(const LOGFONTA& record);
    void SetFaceName(const char* name, BYTE charset);
    void SetBold(bool bold);
    void SetUnderline(bool underline);
    void SetItalic(bool italic);
    // After a system colour change (the face colour is the system's brush,
    // which follows the change by itself).
    void RemakeFaceBrush() {}
    void SetBkColor(COLORREF color, COLORREF color2, bool gradient);

    // Background: gradient, the set brush, or the face brush.
    void FillBackground(HDC dc, const RECT& rect) const;
    // Text with the raised-text shadow when on, then in `color`.
    void DrawText(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF color) const;
    void DrawText(HDC dc, const std::string& text, const RECT& rect, UINT format) const {
        DrawText(dc, text, rect, format, textColor);
    }

    COLORREF textColor;
    COLORREF shadowColor = RGB(128, 128, 128);
    COLORREF bkColor = 0;
    COLORREF bkColor2 = 0;
    LOGFONTA logFont{};
    bool transparent = false;
    bool raised = false;
    int raisedStyle = 0;  // 0 shadow down-right, 1 up-left, 2 outline
    bool gradient = false;

private:
    win::SharedBrush m_bkBrush;
    mutable win::SharedFont m_font;
    mutable bool m_fontMade = false;
};

// The gradient fill: min(100, width) bands from `from` to `to`.
void FillGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to);
// DrawText with vertical centring or bottom alignment also for several lines.
void DrawTextAligned(HDC dc, const std::string& text, RECT rect, UINT format);
