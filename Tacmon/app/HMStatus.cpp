/*
 * Holds fifteen warning flags in three fixed public arrays and reaches them by kind and index
 * through Slot, which turns any out-of-range index into a null pointer that Get reads as false and
 * Set ignores.
 */
#include "Tacmon/app/HMStatus.h"

// The empty initializers value-initialize every flag to false.
HMStatus::HMStatus() : volt(), fan(), temp() {}

HMStatus::~HMStatus() {}

int HMStatus::Slots(Kind kind) {
    switch (kind) {
    case kVolt: return kVoltSlots;
    case kFan: return kFanSlots;
    case kTemp: return kTempSlots;
    }
    return 0;
}

bool* HMStatus::Slot(Kind kind, int slot) {
    if (slot < 0 || slot >= Slots(kind)) return nullptr;
    switch (kind) {
    case kVolt: return &volt[slot];
    case kFan: return &fan[slot];
    case kTemp: return &temp[slot];
    }
    return nullptr;
}

bool HMStatus::Get(Kind kind, int slot) const {
    const bool* p = const_cast<HMStatus*>(this)->Slot(kind, slot);
    return p && *p;
}

void HMStatus::Set(Kind kind, int slot, bool on) {
    if (bool* p = Slot(kind, slot)) *p = on;
}

// Scans all three arrays in turn and stops at the first set flag.
bool HMStatus::Any() const {
    for (bool b : volt)
        if (b) return true;
    for (bool b : fan)
        if (b) return true;
    for (bool b : temp)
        if (b) return true;
    return false;
}
