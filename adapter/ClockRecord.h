// One clock of the graphics board in whole MHz, with the range it may be
// set to.
#pragma once

#include <cstdint>

struct ClockRecord {
    uint16_t value = 0;  // MHz
    uint16_t upper = 0;  // highest allowed clock, MHz
    uint16_t lower = 0;  // lowest allowed clock, MHz

    // A driver clock in units of 10 kHz, rounded to the nearest MHz
    // (27549 -> 275, 27550 -> 276) and truncated to 16 bits.
    static uint16_t FromTenKHz(uint32_t tenKHz);
    // A clock in MHz reported as a float, rounded by adding 0.5 and
    // truncating. Negative, NaN and too large values give 0.
    static uint16_t FromMhz(float mhz);

    // Makes `defaultMhz` the value, twice it the upper and 0.4 times it the
    // lower bound (integer arithmetic, truncated to 16 bits).
    void SetDefault(uint16_t defaultMhz);

    // True when the bounds form a range that holds `mhz`. A record whose
    // upper bound lies below its lower one holds nothing.
    bool Holds(uint32_t mhz) const { return lower <= upper && mhz >= lower && mhz <= upper; }
};
