// Clock values, bounds, slider mapping and the overclocking threshold.
#include <doctest/doctest.h>

#include <cmath>

#include "adapter/AtiClockDevice.h"
#include "adapter/ClockRecord.h"
#include "Tacmon/clock/ClockSlider.h"

// Each case shows FromTenKHz rounding half up: 27549 is 275.49 MHz and gives 275, while 27550 is
// 275.50 MHz and gives 276; the largest case still fits in 16 bits.
TEST_CASE("driver clocks in 10 kHz round to the nearest MHz") {
    struct Case {
        uint32_t tenKHz;
        uint16_t mhz;
    } cases[] = {{27549, 275}, {27550, 276}, {30000, 300}, {0, 0}, {49, 0}, {50, 1}, {6553449, 65534}};
    for (const Case& c : cases) {
        CAPTURE(c.tenKHz);
        CHECK(ClockRecord::FromTenKHz(c.tenKHz) == c.mhz);
    }
}

TEST_CASE("clocks reported as floats round half up; nonsense gives 0") {
    CHECK(ClockRecord::FromMhz(275.49f) == 275);
    CHECK(ClockRecord::FromMhz(275.5f) == 276);
    CHECK(ClockRecord::FromMhz(0.0f) == 0);
    CHECK(ClockRecord::FromMhz(-3.0f) == 0);
    CHECK(ClockRecord::FromMhz(std::nanf("")) == 0);
    // Values that fit no 16-bit clock, like 1e9, give 0, the same as negatives and NaN.
    CHECK(ClockRecord::FromMhz(1e9f) == 0);
}

TEST_CASE("bounds are 2 x and 0.4 x the default") {
    struct Case {
        uint16_t def, upper, lower;
    } cases[] = {{300, 600, 120}, {275, 550, 110}, {0, 0, 0}, {1, 2, 0}, {333, 666, 133}};
    for (const Case& c : cases) {
        CAPTURE(c.def);
        ClockRecord r;
        r.SetDefault(c.def);
        CHECK(r.value == c.def);
        CHECK(r.upper == c.upper);
        CHECK(r.lower == c.lower);
    }
}

TEST_CASE("a record holds clocks within its bounds only") {
    ClockRecord r;
    r.SetDefault(300);
    CHECK(r.Holds(120));
    CHECK(r.Holds(600));
    CHECK_FALSE(r.Holds(119));
    CHECK_FALSE(r.Holds(601));
    // 65836 is not cut to 16 bits before the check, which would leave 300 and pass.
    CHECK_FALSE(r.Holds(65536u + 300u));
    ClockRecord inverted;
    inverted.upper = 10;
    inverted.lower = 20;
    // With upper below lower, no clock lies in both bounds, so nothing is held.
    CHECK_FALSE(inverted.Holds(15));
}

TEST_CASE("slider positions: the top end is the highest clock") {
    ClockSlider core(600, 120);
    CHECK_FALSE(core.IsEmpty());
    struct Case {
        uint32_t clock;
        int position;
    } cases[] = {{400, 320}, {600, 120}, {120, 600}, {300, 420}, {700, 120}, {50, 600}, {0, 600}};
    for (const Case& c : cases) {
        CAPTURE(c.clock);
        CHECK(core.PositionOf(c.clock) == c.position);
    }
    CHECK(core.ClockAt(200) == 520);
    CHECK(core.ClockAt(320) == 400);
    CHECK(core.ClockAt(120) == 600);
    CHECK(core.ClockAt(600) == 120);
    // Positions beyond the ends count as the ends.
    CHECK(core.ClockAt(0) == 600);
    CHECK(core.ClockAt(5000) == 120);
}

TEST_CASE("bounds that form no range give an empty slider") {
    // Default 0: bounds 0..0.
    ClockSlider zero(0, 0);
    CHECK(zero.IsEmpty());
    CHECK(zero.Lower() == 0);
    CHECK(zero.Upper() == 0);
    CHECK(zero.PositionOf(300) == 0);
    CHECK(zero.ClockAt(17) == 0);
    // Upper below lower (a 16-bit overflow of a huge default).
    ClockRecord huge;
    huge.SetDefault(40000);
    // Twice 40000 is 80000, which wraps to 14464 in 16 bits, below the lower bound of 16000.
    CHECK(huge.upper < huge.lower);
    ClockSlider inverted(huge.upper, huge.lower);
    CHECK(inverted.IsEmpty());
    CHECK(inverted.PositionOf(40000) == 0);
    CHECK(inverted.ClockAt(100) == 0);
}

TEST_CASE("overclocking warning above 110 % of the default") {
    struct Case {
        uint32_t wanted;
        uint16_t def;
        bool asks;
    } cases[] = {{330, 300, false}, {331, 300, true}, {302, 275, false}, {303, 275, true},
                 {300, 300, false}, {1, 0, true},     {0, 0, false}};
    for (const Case& c : cases) {
        CAPTURE(c.wanted);
        CAPTURE(c.def);
        CHECK(ClockSlider::IsOverclock(c.wanted, c.def) == c.asks);
    }
}

TEST_CASE("the Run value names the start-up program in quotation marks") {
    // RunCommand appends ClockBoot.exe to the folder, which must already end in a backslash, and
    // quotes the whole path so spaces in it survive.
    CHECK(AtiClockDevice::RunCommand("C:\\Program Files\\Orvo\\") == "\"C:\\Program Files\\Orvo\\ClockBoot.exe\"");
    CHECK(AtiClockDevice::RunCommand("C:\\VGA\\") == "\"C:\\VGA\\ClockBoot.exe\"");
}
