// A static that shows one line of text still, scrolling, bouncing or as a
// ticker (the main window's status line). The text is rendered once into a
// bitmap; each timer tick moves it and the label repaints off screen.
#pragma once

#include "Include/win/Handles.h"
#include "Include/win/SharedGdi.h"
#include "Include/win/Wnd.h"

#include <windows.h>

#include <string>

class MagicLabel : public win::Wnd {
public:
    enum Mode { kStill = 0, kScrollLeft = 1, kStillTimer = 2, kBounce = 3, kTicker = 4 };

    MagicLabel();
    ~MagicLabel() override;

    // Creates a child static window and binds it (call Init afterwards).
    bool Create(const char* text, DWORD style, const RECT& rect, HWND parent, int id);
    // Binds an existing static window.
    bool SubclassControl(HWND hwnd);

    // Takes the window text and size: still, alignment 0x11, "System" 9 pt,
    // step 4, interval 200 ms, white on black.
    void Init();
    // 0 still (timer stopped); 1 .. 4 start moving from position 0 with the
    // timer running. Other values are ignored.
    void SetMode(int mode);
    // Low 4 bits horizontal (1 left, 2 right, 3 centre), high 4 bits
    // vertical (0x10 top, 0x20 bottom, 0x30 centre).
    void SetAlign(int code);
    void SetText(const std::string& text);
    void SetTextColor(COLORREF color);
    void SetBkColor(COLORREF color);
    // Uses a copy of the given font.
    void SetFont(HFONT font);
    // Accepted from 50 to 2000 ms; false otherwise.
    bool SetInterval(int ms);
    // Accepted from 1 to 10 pixels; false otherwise.
    bool SetStep(int pixels);

    int GetMode() const { return m_mode; }
    int GetAlign() const { return m_align; }
    int GetStep() const { return m_step; }
    int GetInterval() const { return m_interval; }
    int GetPosition() const { return m_x; }
    const std::string& GetLabelText() const { return m_text; }
    SIZE TextSize() const { return SIZE{m_textWidth, m_textHeight}; }

    // One timer tick's movement, without repainting.
    void Advance();
    // Draws the current picture into `dc` (a client-sized surface).
    void Compose(HDC dc);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Render();
    void ApplyAlign();
    void StartTimer();
    void StopTimer();
    void Repaint();
    // Ors `width` columns of the text from `srcX` in at `destX`.
    void Blend(HDC dc, HDC textDc, int destX, int srcX, int width);

    int m_step = 4;
    int m_interval = 200;
    int m_mode = kStill;
    int m_align = 0x11;
    std::string m_text;
    win::SharedFont m_font;  // shared with the controls of the same font
    int m_textWidth = 0;
    int m_textHeight = 0;
    COLORREF m_bkColor = RGB(0, 0, 0);
    COLORREF m_textColor = RGB(255, 255, 255);
    RECT m_client{0, 0, 0, 0};
    win::AutoBitmap m_textBitmap;
    int m_x = 0;
    // Visible part for the still modes, and the vertical placement.
    RECT m_dest{0, 0, 0, 0};
    RECT m_src{0, 0, 0, 0};
    bool m_backwards = false;  // bounce direction
    UINT_PTR m_timerId;
    bool m_timerRunning = false;
};
