/*
 * Adapts the VgaMonitor to the alarm step's per-kind view. Indices from 0 are turned into the
 * monitor's getter numbers from 1. Counts are the monitor's fixed constants, and an item the
 * monitor lacks reads as no alarm, no warning, an empty name and zero.
 */
#include "Tacmon/alerts/MonitorAlarmItems.h"

#include "VGA/VgaMonitor.h"

MonitorAlarmItems::MonitorAlarmItems(VgaMonitor& monitor) : m_monitor(monitor) {}

VMItem* MonitorAlarmItems::Item(HMStatus::Kind kind, int i) const {
    switch (kind) {
    // Index 0 asks the monitor for item 1, index 2 for item 3.
    case HMStatus::kVolt: return m_monitor.GetVoltage(i + 1);
    case HMStatus::kFan: return m_monitor.GetFan(i + 1);
    case HMStatus::kTemp: return m_monitor.GetTemperature(i + 1);
    }
    // Reached only for a kind outside the three cases.
    return nullptr;
}

// Fixed per kind, whether or not each getter returns an item.
int MonitorAlarmItems::Count(HMStatus::Kind kind) const {
    switch (kind) {
    case HMStatus::kVolt: return VgaMonitor::kVoltages;
    case HMStatus::kFan: return VgaMonitor::kFans;
    case HMStatus::kTemp: return VgaMonitor::kTemperatures;
    }
    return 0;
}

bool MonitorAlarmItems::IsAlarm(HMStatus::Kind kind, int i) const {
    VMItem* item = Item(kind, i);
    return item && item->IsAlarm();
}

bool MonitorAlarmItems::IsWarningEnabled(HMStatus::Kind kind, int i) const {
    VMItem* item = Item(kind, i);
    return item && item->IsWarningEnabled();
}

std::string MonitorAlarmItems::GetName(HMStatus::Kind kind, int i) const {
    VMItem* item = Item(kind, i);
    return item ? item->GetName() : std::string();
}

double MonitorAlarmItems::GetValue(HMStatus::Kind kind, int i) const {
    VMItem* item = Item(kind, i);
    return item ? item->GetValue() : 0.0;
}

int MonitorAlarmItems::GetRpm(int fan) const {
    // Asks for the fan itself so that its RPM reading can be used, with the same shift by one.
    VMFan* item = m_monitor.GetFan(fan + 1);
    return item ? item->GetRpm() : 0;
}
