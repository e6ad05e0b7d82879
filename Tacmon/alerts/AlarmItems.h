// Read-only view of the monitor items that the alarm step needs, per kind
// and index: the monitor's voltages, fans and temperatures in their order.
#pragma once

#include <string>

#include "Tacmon/app/HMStatus.h"

class AlarmItems {
public:
    virtual ~AlarmItems() {}

    // Items of a kind that the monitor has.
    virtual int Count(HMStatus::Kind kind) const = 0;
    virtual bool IsAlarm(HMStatus::Kind kind, int i) const = 0;
    virtual bool IsWarningEnabled(HMStatus::Kind kind, int i) const = 0;
    virtual std::string GetName(HMStatus::Kind kind, int i) const = 0;
    virtual double GetValue(HMStatus::Kind kind, int i) const = 0;
    // Fans only.
    virtual int GetRpm(int fan) const = 0;
};
