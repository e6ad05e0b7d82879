// What the alarm step needs of the main window: the skin's readout counts,
// whether each readout is enabled, and the status line.
#pragma once

#include <string>

#include "Tacmon/app/HMStatus.h"

class AlarmDisplay {
public:
    // Status-line modes.
    enum { kStill = 0, kScrolling = 4 };

    virtual ~AlarmDisplay() {}

    // Readouts of a kind in the skin ("Volt_Num", "Fan_Num", "Temp_Num").
    virtual int ReadoutCount(HMStatus::Kind kind) const = 0;
    virtual bool IsReadoutEnabled(HMStatus::Kind kind, int i) const = 0;
    virtual void SetStatusLine(int mode, const std::string& text) = 0;
    // The error log could not take a record: its path and the system's code.
    virtual void ReportLogFailure(const std::string& path, unsigned long error) = 0;
};
