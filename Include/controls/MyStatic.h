// Text-control base of the skinned statics and labels: a static window
// (created here or bound from a dialog) that paints itself with a
// programmable font, text and shadow colours, a plain or gradient background
// and raised text. Disabled, it draws its text embossed in grey.
#pragma once

#include "Include/controls/TextStyle.h"
#include "Include/win/Wnd.h"

#include <windows.h>

#include <string>

class MyStatic : public win::Wnd {
public:
    MyStatic();
    ~MyStatic() override;

    // Creates a child static window and binds it.
    bool Create(const char* text, DWORD style, const RECT& rect, HWND parent, int id);
    // Binds an existing static window (a dialog's control).
    bool SubclassControl(HWND hwnd);

    virtual void SetFont(const LOGFONTA& logFont);
    virtual void SetFontName(const char* name, BYTE charset = ANSI_CHARSET);
    virtual void SetFontSize(int points);
    virtual void SetBold(bool bold);
    virtual void SetUnderline(bool underline);
    virtual void SetItalic(bool italic);
    virtual void SetTextColor(COLORREF color);
    virtual void SetShadowColor(COLORREF color);
    virtual void SetBkColor(COLORREF color, COLORREF color2 = 0, bool gradient = false);
    virtual void SetTransparent(bool transparent);
    virtual void SetRaisedText(bool raised, int style = 0);
    // Sets the window text; the control hides while the text changes.
    void SetText(const std::string& text);

    const TextStyle& Style() const { return m_style; }
    // DrawText format of the window style (the static form).
    UINT TextFormat(const std::string& text) const;

protected:
    virtual void OnAttached();
    // Paints the client area into `dc`.
    virtual void Paint(HDC dc, const RECT& client);
    // The text, normal or (disabled) embossed in grey.
    void PaintText(HDC dc, const RECT& client);
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // Repaints at once; a transparent control first has the parent repaint
    // the area under it.
    virtual void Redraw();

    TextStyle m_style;
    bool m_enabled = true;
};
