// The readings published for monitoring: a plain copy of what the last
// refresh found, taken on the window thread after each refresh and read by
// the metrics server's thread. A scrape never reaches the board.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Include/win/Lock.h"

struct MetricsItem {
    enum Kind { kVoltage, kTemperature, kFan };
    Kind kind = kVoltage;
    std::string name;  // the item's name from the settings
    bool hasValue = false;
    double value = 0;  // volts, degrees Celsius or RPM
    double hiLimit = 0, lowLimit = 0;
    bool alarm = false;  // its warning flag
    // Fans under smart control: duty (0 to 1) and zone (1 high, 2 middle,
    // 3 low, 0 not yet chosen).
    bool smart = false;
    double duty = 0;
    int zone = 0;
    uint64_t readFailures = 0;  // bus reads that delivered nothing, since start
};

struct MetricsSnapshot {
    bool valid = false;  // false until the first refresh
    std::string card;    // subsystem id
    std::string model;
    std::string status;  // the status line's text
    bool hasClocks = false;
    unsigned coreMhz = 0, memoryMhz = 0;
    double lastRefresh = 0;  // seconds since 1970-01-01 UTC
    std::vector<MetricsItem> items;
};

// The one place the snapshot is shared between threads.
class MetricsStore {
public:
    MetricsStore() = default;
    MetricsStore(const MetricsStore&) = delete;
    MetricsStore& operator=(const MetricsStore&) = delete;

    void Publish(const MetricsSnapshot& snapshot);
    MetricsSnapshot Copy() const;

private:
    mutable win::CriticalSection m_lock;
    MetricsSnapshot m_snapshot;
};
