// A button drawn from bitmaps: one image per state (normal, pressed, under
// the mouse, disabled, focused), shaped by an optional mask bitmap (white =
// outside), with its text drawn over the picture. Works as a push button, an
// auto check box or an auto radio button (taken from the window style).
#pragma once

#include "Include/controls/MyButton.h"
#include "Include/controls/SkinImage.h"
#include "Include/win/Handles.h"
#include "Include/win/SharedGdi.h"

#include <string>

class SkinButton : public MyButton {
public:
    enum Type { kPush = 0, kCheckBox = 2, kRadio = 4 };
    // Posted to the other radio buttons of a group: clear the check.
    static const UINT kClearCheck = 0x0500;

    SkinButton();
    ~SkinButton() override;

    // Bitmap files (empty or null: none). Releases the previous images. An
    // empty disabled name takes the normal image again. With a mask the
    // window takes the mask's shape and, in draw mode 0, its size.
    void SetImages(const char* normal, const char* down, const char* over, const char* disabled, const char* focus,
                   const char* mask, int drawMode = 1, bool border = true, int focusMargin = 0);
    // The same from bitmap resources of the program (0: none).
    void SetImages(UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask, int drawMode = 1,
                   bool border = true, int focusMargin = 0);

    bool IsChecked() const { return m_checked; }
    int ButtonType() const { return m_type; }
    int DrawMode() const { return m_drawMode; }
    HBITMAP Image(int which) const;  // 0 normal, 1 down, 2 disabled, 3 mask, 4 over, 5 focus

protected:
    void OnAttached() override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void TakeImages(const SkinImage::Picture& normal, const SkinImage::Picture& down, const SkinImage::Picture& over,
                    const SkinImage::Picture& disabled, const SkinImage::Picture& focus, const SkinImage::Picture& mask,
                    int drawMode, bool border, int focusMargin);
    void ApplyMask();
    void SetCheck(bool checked);
    void Paint(HDC dc, const DRAWITEMSTRUCT& item);
    bool CursorOverMe() const;
    void RepaintNow();

    bool m_checked = false;
    int m_type = kPush;
    bool m_mouseOver = false;   // a mouse-leave notification is requested
    bool m_buttonDown = false;  // the left button went down on this control
    int m_focusMargin = 0;
    int m_drawMode = 1;
    // Shared with other controls showing the same files, each decoded when
    // first drawn (the mask when the window is shaped).
    SkinImage::Picture m_normal;
    SkinImage::Picture m_down;
    SkinImage::Picture m_disabled;
    SkinImage::Picture m_mask;
    SkinImage::Picture m_over;
    SkinImage::Picture m_focus;
};
