// Text-control base of the skinned buttons: a button window (created here or
// bound from a dialog) that draws itself owner-draw with a programmable font,
// text and shadow colours, a plain or gradient background, raised text, an
// alignment override and a tooltip. The parent must be a framework window so
// that the owner-draw notification reaches the control.
#pragma once

#include "Include/controls/TextStyle.h"
#include "Include/win/Wnd.h"

#include <windows.h>

#include <string>

class MyButton : public win::Wnd {
public:
    MyButton();
    ~MyButton() override;

    // Creates a child button window and binds it.
    bool Create(const char* text, DWORD style, const RECT& rect, HWND parent, int id);
    // Binds an existing button window (a dialog's control).
    bool SubclassControl(HWND hwnd);

    virtual void SetFont(const LOGFONTA& logFont);
    virtual void SetFontName(const char* name, BYTE charset = ANSI_CHARSET);
    virtual void SetFontSize(int points);
    virtual void SetBold(bool bold);
    virtual void SetUnderline(bool underline);
    virtual void SetItalic(bool italic);
    virtual void SetText(const std::string& text);
    virtual void SetTextColor(COLORREF color, bool redraw = true);
    virtual void SetShadowColor(COLORREF color, bool redraw = true);
    virtual void SetBkColor(COLORREF color, COLORREF color2 = 0, bool gradient = false);
    virtual void SetTransparent(bool transparent);
    virtual void SetRaisedText(bool raised, int style = 0);

    void SetTooltipText(const std::string& text);
    // Horizontal 1 centre, 2 left, 4 right, 64 left moved dx right; vertical 1
    // or 8 centre, 16 top, 32 bottom, 64 top moved dy down; other values keep
    // the window style's. With both offsets only the horizontal one applies.
    void SetTextAlign(int horizontal, int vertical, int dx, int dy);

    const TextStyle& Style() const { return m_style; }
    // DrawText format of the window style (the button form).
    UINT TextFormat(const std::string& text) const;

protected:
    // Called once the window is bound: takes its font, adds the owner-draw
    // style.
    virtual void OnAttached();
    // Paints the whole control into `dc` (client coordinates).
    virtual void DrawItem(const DRAWITEMSTRUCT& item);
    bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // Repaints at once; a transparent control first has the parent repaint
    // the area under it.
    virtual void Redraw();
    // Draws the text with the alignment override applied.
    void DrawButtonText(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF color) const;
    void RelayToTooltip(UINT msg, WPARAM wp, LPARAM lp);

    TextStyle m_style;
    bool m_skinBorder = true;  // the border flag of SkinButton

    HWND m_tooltip = nullptr;
    bool m_alignOverride = false;
    bool m_alignHOffset = false;
    bool m_alignVOffset = false;
    int m_alignCode = 0;  // bits 0-2 horizontal (1, 2, 4), bits 3-5 vertical (8, 16, 32)
    int m_alignDx = 0;
    int m_alignDy = 0;
};
