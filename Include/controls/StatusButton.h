// The display button: a skinned push button (the element and its text), an
// alert indicator and two caption labels, created and configured together.
// Parts: 0 push button, 1 first caption, 2 second caption, 3 indicator.
#pragma once

#include "Include/controls/Label.h"
#include "Include/controls/SkinButton.h"
#include "Include/controls/SkinStatic.h"

#include <windows.h>

#include <string>

class StatusButton {
public:
    enum Part { kButton = 0, kCaption1 = 1, kCaption2 = 2, kIndicator = 3 };

    StatusButton();
    virtual ~StatusButton();
    StatusButton(const StatusButton&) = delete;
    StatusButton& operator=(const StatusButton&) = delete;

    // Creates the push button (identifier id), the indicator (id) and the
    // captions (id + 1, id + 2), each shown at once. False as soon as one
    // window cannot be created.
    bool Create(HWND parent, int id);

    // Stores the part's rectangle and moves its window there. Other parts
    // are ignored.
    void SetPosition(int left, int top, int right, int bottom, int part);
    void SetPosition(const RECT& rect, int part) { SetPosition(rect.left, rect.top, rect.right, rect.bottom, part); }
    RECT GetPosition(int part) const;

    void SetButtonImages(const char* normal, const char* down, const char* over, const char* disabled,
                         const char* focus, const char* mask, int drawMode, bool border, int focusMargin);
    void SetIndicatorImages(const char* image0, const char* image1, const char* image2, const char* image3,
                            const char* image4, const char* mask, int drawMode);

    // Text and font settings of part 0, 1 or 2 (other parts: nothing).
    void SetFontName(const char* name, BYTE charset, int part);
    void SetFontSize(int points, int part);
    void SetBold(bool bold, int part);
    void SetUnderline(bool underline, int part);
    void SetItalic(bool italic, int part);
    void SetTextColor(COLORREF color, int part);
    void SetShadowColor(COLORREF color, int part);
    void SetBkColor(COLORREF color, int part);
    void SetTransparent(bool transparent, int part);
    void SetRaisedText(bool raised, int style, int part);
    std::string GetText(int part) const;
    void SetText(const std::string& text, int part);
    // Alignment of the push button's text (see MyButton::SetTextAlign).
    void SetTextAlign(int horizontal, int vertical, int dx, int dy);

    // Enables or disables the push button. Disabling keeps the indicator's
    // state and shows image 4; enabling shows the kept state (0 when none).
    void Enable(bool enable);
    // The last value given to Enable (true at construction).
    bool IsEnabled() const { return m_enabled; }

    SkinButton& Button() { return m_button; }
    SkinStatic& Indicator() { return m_indicator; }
    Label& Caption(int which) { return which == 2 ? m_caption2 : m_caption1; }

protected:
    SkinButton m_button;
    SkinStatic m_indicator;
    Label m_caption1;
    Label m_caption2;
    RECT m_rects[4];  // button, caption 1, caption 2, indicator
    int m_savedState = -1;
    bool m_enabled = true;

private:
    MyStatic* Caption(int part, bool);
    win::Wnd* PartWindow(int part);
};
