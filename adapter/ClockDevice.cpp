/*
 * Gives the clock device its do-nothing defaults. Every clock getter and setter fails, the
 * start-up flag is only remembered, the bounds come from the default records, and the failure is
 * handed over once.
 */
#include "adapter/ClockDevice.h"

bool ClockDevice::GetCurrentClocks(uint16_t&, uint16_t&) { return false; }

bool ClockDevice::GetDefaultClocks(uint16_t&, uint16_t&) { return false; }

bool ClockDevice::SetClocks(uint16_t, uint16_t, bool) { return false; }

bool ClockDevice::RestoreDefaults() { return false; }

bool ClockDevice::Resync() { return false; }

bool ClockDevice::SetLoadOnStartup(bool enable) {
    loadOnStartup = enable;
    return true;
}

bool ClockDevice::GetLoadOnStartup() { return loadOnStartup; }

void ClockDevice::GetClockBounds(uint16_t& coreUpper, uint16_t& coreLower, uint16_t& memUpper,
                                 uint16_t& memLower) const {
    coreUpper = coreDefault.upper;
    coreLower = coreDefault.lower;
    memUpper = memDefault.upper;
    memLower = memDefault.lower;
}

LayerResult ClockDevice::TakeFailure() {
    LayerResult taken = failure;
    // Resetting to a default LayerResult makes the next call report no failure.
    failure = LayerResult();
    return taken;
}
