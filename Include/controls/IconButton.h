// A push button drawn over its parent's picture: a thin frame, an optional
// 16 x 16 icon on the left and the text. Bound to a dialog's button, whose
// style it turns into owner draw.
#pragma once

#include "Include/win/Handles.h"
#include "Include/win/Wnd.h"

#include <windows.h>

class IconButton : public win::Wnd {
public:
    IconButton();
    ~IconButton() override;

    bool SubclassControl(HWND hwnd);

    // Takes the icon (null: text only).
    void SetIcon(HICON icon);
    HICON Icon() const { return m_icon.Get(); }
    void SetTextColor(COLORREF color);

    // Draws the button in the given state into `dc` (client-sized).
    void Draw(HDC dc, bool pressed, bool focused);

protected:
    bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    win::AutoIcon m_icon;
    COLORREF m_textColor = RGB(230, 230, 230);
    bool m_hover = false;
};

// Small 16 x 16 icons drawn in code: a green tick and a red cross (for OK and
// Cancel where no icon resource is at hand). The caller owns the icon.
HICON MakeTickIcon();
HICON MakeCrossIcon();
