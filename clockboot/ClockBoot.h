// The start-up clock program's work: read the clocks that the main program
// stored under HKEY_LOCAL_MACHINE "Software\Orvo\VGAPACE" ("Core", "Mem",
// "SID"), identify the board and, when it is the board those clocks were
// stored for, apply them through the clock library. Nothing is shown.
#pragma once

#include <cstdint>
#include <string>

class ClockDevice;

class ClockBoot {
public:
    // What a run did; the program ends with 0 in every case.
    enum Outcome {
        kApplied = 0,     // the library was asked to change the clocks
        kUnchanged,       // the stored clocks were already in force
        kNoSettings,      // "Core", "Mem" or "SID" missing
        kNoClockControl,  // no clock library, or the board gives no control
        kOtherBoard,      // not the board the settings were stored for
        kOutOfRange,      // no stored clock lies within the board's bounds
        kFailed,          // the library refused the change
    };

    // Runs with the clock library of the given modules.
    explicit ClockBoot(const char* diagModule = "ATISTCLK.DLL", const char* pdlModule = "atipdlxx.dll");

    Outcome Run();

    // The clocks to request: a stored clock outside the board's bounds is
    // left as it is (the current clock).
    static void Choose(const ClockDevice& bounds, uint32_t storedCore, uint32_t storedMem, uint16_t currentCore,
                       uint16_t currentMem, uint16_t& core, uint16_t& mem, bool& anyInRange);
    static bool SameId(const std::string& a, const std::string& b);

private:
    std::string diagModule;
    std::string pdlModule;
};
