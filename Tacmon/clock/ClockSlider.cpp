/*
 * Converts between inverted slider positions and clocks for a range fixed at construction. Every
 * conversion clamps to that range, and a range the constructor rejects keeps the empty defaults,
 * for which both conversions return 0.
 */
#include "Tacmon/clock/ClockSlider.h"

ClockSlider::ClockSlider(uint16_t upperBound, uint16_t lowerBound) {
    // Equal bounds give a one-position range; an upper bound of 0 leaves the slider empty.
    if (upperBound >= lowerBound && upperBound != 0) {
        upper = upperBound;
        lower = lowerBound;
        empty = false;
    }
}

int ClockSlider::Clamp(int position) const {
    if (position < lower) return lower;
    if (position > upper) return upper;
    return position;
}

int ClockSlider::PositionOf(uint32_t clock) const {
    if (empty) return 0;
    // Both ends fit in 16 bits, so the sum cannot overflow; a clock beyond
    // them is clamped first.
    const int c = clock > static_cast<uint32_t>(upper) ? upper : static_cast<int>(clock);
    // With upper 1000 and lower 200, clock 900 sits at 300; clock 100 gives 1100, which is clamped
    // to 1000.
    return Clamp(upper + lower - c);
}

uint16_t ClockSlider::ClockAt(int position) const {
    if (empty) return 0;
    return static_cast<uint16_t>(upper + lower - Clamp(position));
}

bool ClockSlider::IsOverclock(uint32_t wanted, uint16_t defaultClock) {
    // With default 300 the threshold is 330: 330 passes without a question, 331 asks.
    return wanted > static_cast<uint32_t>(defaultClock) * 11u / 10u;
}
