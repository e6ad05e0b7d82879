// Clock control of a graphics board. This base drives no hardware: its
// getters and setters fail; only the start-up flag is kept.
#pragma once

#include <cstdint>

#include "adapter/ClockRecord.h"
#include "adapter/DisplayAdapter.h"
#include "Include/base/LayerResult.h"

class ClockDevice : public DisplayAdapter {
public:
    ClockDevice() = default;
    virtual ~ClockDevice() = default;

    virtual bool GetCurrentClocks(uint16_t& core, uint16_t& mem);
    virtual bool GetDefaultClocks(uint16_t& core, uint16_t& mem);
    virtual bool SetClocks(uint16_t core, uint16_t mem, bool changed);
    virtual bool RestoreDefaults();
    virtual bool Resync();
    // True when the start-up setting was stored as asked.
    virtual bool SetLoadOnStartup(bool enable);
    virtual bool GetLoadOnStartup();

    // The default records' bounds.
    void GetClockBounds(uint16_t& coreUpper, uint16_t& coreLower, uint16_t& memUpper, uint16_t& memLower) const;

    bool IsDiagAvailable() const { return diagAvailable; }

    // The failure the device met since the last call (the clock library's
    // refusal), handed over once: the program shows it. kOk when none.
    LayerResult TakeFailure();

protected:
    LayerResult failure;
    ClockRecord coreCurrent;
    ClockRecord memCurrent;
    ClockRecord coreDefault;
    ClockRecord memDefault;
    bool loadOnStartup = false;
    bool diagAvailable = false;
};
