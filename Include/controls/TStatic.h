// A static text with a chosen colour and, while transparent, no background
// of its own: the parent's picture shows behind the text.
#pragma once

#include "Include/win/Wnd.h"

#include <windows.h>

#include <string>

class TStatic : public win::Wnd {
public:
    TStatic();
    ~TStatic() override;

    // Binds a static window of a dialog.
    bool SubclassControl(HWND hwnd);

    // Each stores the setting and redraws the control at once.
    void SetTextColor(COLORREF color);
    void SetBkColor(COLORREF color);
    void SetTransparent(bool transparent);
    // Sets the text, redraws the control and the parent's area under it.
    void SetText(const std::string& text);

    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetBkColor() const { return m_bkColor; }
    bool IsTransparent() const { return m_transparent; }

protected:
    bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void RedrawNow();
    void RedrawParentUnder();

    // Light text for the panels' dark picture. The background colour is
    // the one behind the letters while the control is not transparent; the
    // rest of the control is never filled.
    COLORREF m_textColor = RGB(230, 230, 230);
    COLORREF m_bkColor = RGB(27, 31, 36);
    bool m_transparent = true;
};
