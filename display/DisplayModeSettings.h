// The display modes of the adapter and the mode in force.
#pragma once

#include "DisplayAdapter.h"
#include "DisplayMode.h"

class DisplayModeSettings : public DisplayAdapter {
public:
    DisplayModeSettings();
    virtual ~DisplayModeSettings();

    // Reads the mode in force again and returns it.
    DisplayMode GetCurrentMode();

protected:
    DisplayMode current;
};
