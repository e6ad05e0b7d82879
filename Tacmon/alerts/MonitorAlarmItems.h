// The monitor's items as the alarm step sees them.
#pragma once

#include "Tacmon/alerts/AlarmItems.h"

class VgaMonitor;
class VMItem;

class MonitorAlarmItems : public AlarmItems {
public:
    explicit MonitorAlarmItems(VgaMonitor& monitor);

    int Count(HMStatus::Kind kind) const override;
    bool IsAlarm(HMStatus::Kind kind, int i) const override;
    bool IsWarningEnabled(HMStatus::Kind kind, int i) const override;
    std::string GetName(HMStatus::Kind kind, int i) const override;
    double GetValue(HMStatus::Kind kind, int i) const override;
    int GetRpm(int fan) const override;

private:
    // Item i (from 0) of a kind; null when the monitor has none there.
    VMItem* Item(HMStatus::Kind kind, int i) const;

    VgaMonitor& m_monitor;
};
