// The system's display settings as the mode object uses them: the driver's
// mode list, the mode in force, the mode change and the user's confirmation.
// Every operation is virtual so tests can stand in for the system (a driver
// with given modes, a switch that is only recorded, a quick answer).
#pragma once

#include <windows.h>

#include <cstdint>

#include "display/DisplayMode.h"

class DisplaySystem {
public:
    virtual ~DisplaySystem();

    // Mode number `index` of the primary display driver; false past the end.
    virtual bool EnumMode(uint16_t index, DisplayMode& mode);
    // The screen's size, depth and vertical refresh from its device caps.
    virtual DisplayMode ScreenMode();
    // Changes the desktop to the mode, updating the registry; the system's
    // answer (DISP_CHANGE_...).
    virtual LONG ChangeMode(const DisplayMode& mode);
    // Pause after a change so the display settles.
    virtual void Wait(DWORD milliseconds);
    // Asks the user to keep the new mode (the timed confirmation dialog);
    // true to keep it.
    virtual bool Confirm(HWND owner);

    // The real system, shared by every mode object that is not given another.
    static DisplaySystem& Real();
};
