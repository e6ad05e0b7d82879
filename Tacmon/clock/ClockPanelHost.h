// What the overclocking panel needs of the window that hosts it: the main
// view implements it; tests use a small window of their own.
#pragma once

#include <windows.h>

#include <string>

class ClockPanelHost {
public:
    virtual ~ClockPanelHost() = default;

    // Path of the language resource module ("" when the program's own
    // resources serve).
    virtual std::string ResourcePath() const = 0;
    // Repaint the main window (before a clock change is confirmed).
    virtual void RepaintMainWindow() = 0;
    // Invalidate the part of the main window that the panel covers.
    virtual void InvalidateUnder(HWND panel) = 0;
    // Slide the doors open (true) or closed (false).
    virtual void SetDoors(bool open) = 0;
};
