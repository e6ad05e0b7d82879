// A check box that reads well on a picture: the box, its tick and the text
// are drawn over what the parent shows behind the control. Bound to a
// dialog's check box, whose style it turns into owner draw; it keeps the
// check state itself and answers the usual check requests, so
// IsDlgButtonChecked and CheckDlgButton work as before.
#pragma once

#include "Include/win/Wnd.h"

#include <windows.h>

class CheckBox : public win::Wnd {
public:
    CheckBox();
    ~CheckBox() override;

    bool SubclassControl(HWND hwnd);

    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked);
    void SetTextColor(COLORREF color);

    // Draws the control into `dc` (client-sized).
    void Draw(HDC dc, bool focused);

protected:
    bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    bool m_checked = false;
    // An automatic check box toggles itself on a click.
    bool m_auto = true;
    bool m_multiLine = false;
    COLORREF m_textColor = RGB(230, 230, 230);
};
