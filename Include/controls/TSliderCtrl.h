// A track bar whose background shows its parent's picture: at the channel's
// custom-draw step every pixel drawn so far that is not white is replaced by
// a copy of what the parent shows behind the control (made once, on first
// use); the channel and the thumb are then drawn as usual.
#pragma once

#include "Include/win/Handles.h"
#include "Include/win/Wnd.h"

#include <windows.h>

class TSliderCtrl : public win::Wnd {
public:
    TSliderCtrl();
    ~TSliderCtrl() override;

    // Binds a track bar of a dialog.
    bool SubclassControl(HWND hwnd);

    bool HasBackground() const { return m_background.IsValid(); }

    // Track-bar conveniences.
    void SetRange(int minimum, int maximum, bool redraw = true);
    void SetPos(int position);
    int GetPos() const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetTicFreq(int frequency);

protected:
    bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // The custom-draw answer for one notification.
    LRESULT CustomDraw(NMHDR* header);
    void TakeBackground(HDC like);
    void ShowBackgroundBehind(HDC dc, const RECT& area);

    win::AutoBitmap m_background;  // selected into a memory DC only while drawing
    SIZE m_size{0, 0};
};
