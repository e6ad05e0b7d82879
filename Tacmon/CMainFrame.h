// The main program's top-level window: a borderless 640 x 480 popup centred
// on the screen that will hold the skinned view.
#pragma once

#include "win/Handles.h"
#include "win/Wnd.h"

class CMainFrame : public win::Wnd {
public:
    static const int kWidth = 640;
    static const int kHeight = 480;
    static const char kClassName[];

    CMainFrame();
    ~CMainFrame() override;

    // Registers the window class and creates the hidden frame at its place.
    bool Create();

    // The frame's place: centred on the primary screen.
    static POINT CentredOrigin();

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnDestroy() override;

private:
    win::AutoIcon m_icon;
    win::AutoIcon m_smallIcon;
};
