// The per-item warning flags of the monitor: true while the item is in alarm
// with its warning switched on, as of the last refresh.
#pragma once

#include <cstddef>

class HMStatus {
public:
    enum Kind { kVolt, kFan, kTemp };
    static const int kVoltSlots = 9;
    static const int kFanSlots = 3;
    static const int kTempSlots = 3;

    HMStatus();
    virtual ~HMStatus();

    static int Slots(Kind kind);
    // Out-of-range slots read false and ignore writes.
    bool Get(Kind kind, int slot) const;
    void Set(Kind kind, int slot, bool on);
    bool Any() const;

    bool volt[kVoltSlots];
    bool fan[kFanSlots];
    bool temp[kTempSlots];

private:
    bool* Slot(Kind kind, int slot);
};
