// How a vertical clock slider maps positions to clocks: the top end (the
// smallest position) stands for the highest clock, so a clock c sits at
// position upper + lower - c.
//
// The bounds come from the clock library; a range that is not one (upper
// below lower, for example after a 16-bit overflow) is treated as empty, and
// an empty range pins every position and clock to 0.
#pragma once

#include <cstdint>

class ClockSlider {
public:
    ClockSlider() = default;
    ClockSlider(uint16_t upper, uint16_t lower);

    bool IsEmpty() const { return empty; }
    int Lower() const { return lower; }
    int Upper() const { return upper; }

    // The slider position of `clock`, kept inside the range.
    int PositionOf(uint32_t clock) const;
    // The clock a position stands for; positions outside the range count as
    // the nearest end.
    uint16_t ClockAt(int position) const;

    // True when a wanted clock lies more than 10 % above its default
    // (default * 11 / 10 in integer arithmetic): the user is asked first.
    static bool IsOverclock(uint32_t wanted, uint16_t defaultClock);

private:
    int Clamp(int position) const;

    int upper = 0;
    int lower = 0;
    bool empty = true;
};
