// The main program's adapter facade: identification, the maker check, the
// clock device and the display modes, reached through one object.
#pragma once

#include <cstdint>
#include <memory>

#include "adapter/CardInfo.h"
#include "adapter/ClockDevice.h"
#include "display/DisplayModeSettings.h"
#include "Include/base/LayerResult.h"

class GraphicsCard {
public:
    // Identifies the adapter, checks for the maker's boards when checkMaker
    // is set and chooses the clock device. A failed check leaves its result
    // to take (TakeFailure).
    explicit GraphicsCard(bool checkMaker);
    virtual ~GraphicsCard();
    GraphicsCard(const GraphicsCard&) = delete;
    GraphicsCard& operator=(const GraphicsCard&) = delete;

    bool IsSupported() const { return supported; }
    // Null when not supported; else refreshed from the driver's registry key
    // and the display mode in force.
    CardInfo* GetCardInfo();

    // Forwarded to the clock device when the card is supported and has one;
    // else false with the outputs at 0.
    bool GetCurrentClocks(uint16_t& core, uint16_t& mem);
    bool GetDefaultClocks(uint16_t& core, uint16_t& mem);
    bool GetClockBounds(uint16_t& coreUpper, uint16_t& coreLower, uint16_t& memUpper, uint16_t& memLower);
    bool SetClocks(uint16_t core, uint16_t mem, bool changed);
    bool SetLoadOnStartup(bool enable);
    bool GetLoadOnStartup();

    // The display-mode object when the card is supported or the maker check
    // is off; else null.
    DisplayModeSettings* GetModes();
    // The clock device, or null (tests and the clock panel).
    ClockDevice* GetClockDevice() { return clock.get(); }

    // What failed since the last call, handed over once for the program to
    // show: the identification or the maker check, else the clock device's
    // failure (its library refusing at start or at a change). kOk when none.
    LayerResult TakeFailure();

private:
    bool ClockAllowed() const { return supported && clock != nullptr; }

    CardInfo info;
    DisplayModeSettings modes;
    std::unique_ptr<ClockDevice> clock;
    LayerResult failure;
    bool supported = false;
    bool checkMaker;
};
