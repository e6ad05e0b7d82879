// The monitor chip's behaviour and the physical model behind its readings.
#include <doctest/doctest.h>

#include <memory>

#include "vboard/BoardIni.h"
#include "vboard/ChipModel.h"
#include "vboard/I2cBus.h"
#include "VBoardFixture.h"

using namespace vboard;

namespace {

// Every case starts from the shipped description, with the monitor chip at 0x2E; REQUIRE stops the
// case if the file cannot be read.
std::unique_ptr<State> DefaultBoard() {
    std::unique_ptr<State> s(new State);
    std::string message;
    REQUIRE(BoardIni::Load(vbtest::TestFolder() + "vboard.ini", *s, message));
    return s;
}

Device& Chip(State& s) {
    Device* d = I2cBus::Find(s, 0x2E);
    REQUIRE(d != nullptr);
    return *d;
}

// Runs the model for `seconds` in one-second calls, as a polling program would.
void Run(State& s, uint32_t& now, int seconds) {
    for (int i = 0; i < seconds; ++i) {
        now += 1000;
        ChipModel::Advance(s, now);
    }
}

}  // namespace

TEST_CASE("tachometer count follows speed and divisor, 255 when stalled") {
    struct Case {
        double rpm;
        int divisor;
        int count;
    };
    // The expected counts fit 1350000 / (rpm × divisor), truncated and kept within 1..255: 6000 ×
    // 2 gives 112.5 → 112, 1323.6 × 4 gives 254.99 → 254, 1320 × 4 gives 255.7 → 255, 2000 × 2
    // gives 337 → 255, and 1e7 × 1 gives 0.135 → 1.
    const Case cases[] = {
        {6000, 2, 112}, {5000, 2, 135}, {3375, 4, 100}, {1576.47, 4, 214}, {1323.6, 4, 254}, {1320, 4, 255},
        {2000, 2, 255}, {0, 2, 255},    {0, 8, 255},    {6000, 8, 28},     {6000, 1, 225},   {1e7, 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.rpm);
        CAPTURE(c.divisor);
        CHECK(ChipModel::FanCount(c.rpm, c.divisor) == c.count);
    }
}

TEST_CASE("duty, divisor code and level code") {
    // Duty maps linearly from 1200 rpm at 0 to 6000 at 255: duty 20 gives 1200 + 4800 × 20 / 255 ≈
    // 1576.5.
    CHECK(ChipModel::DutyToRpm(255) == doctest::Approx(6000));
    CHECK(ChipModel::DutyToRpm(0) == doctest::Approx(1200));
    CHECK(ChipModel::DutyToRpm(20) == doctest::Approx(1576.5).epsilon(0.001));

    struct Div {
        uint8_t reg;
        int fan;
        int divisor;
    };
    // Fan 0's code sits in bits 4–5 and fan 1's in bits 6–7, with divisor 1 << code: 0x50 holds 01
    // for both fans (2), 0xA0 holds 10 (4), 0x30 holds 11 for fan 0 and 0xC0 for fan 1 (8), and
    // 0x00 and 0x0F hold 00 (1).
    const Div divs[] = {{0x50, 0, 2}, {0x50, 1, 2}, {0xA0, 0, 4}, {0xA0, 1, 4},
                        {0x30, 0, 8}, {0xC0, 1, 8}, {0x00, 0, 1}, {0x0F, 1, 1}};
    for (const Div& d : divs) {
        CAPTURE(int(d.reg));
        CHECK(ChipModel::Divisor(d.reg, d.fan) == d.divisor);
    }

    struct Level {
        uint8_t reg;
        double volts;
    };
    // Only the low nibble selects the level, so 0xAE reads like 0x0E.
    const Level levels[] = {{0x0F, 1.496}, {0x0E, 1.544}, {0x0B, 1.600}, {0x0A, 1.648}, {0xAE, 1.544}, {0x00, 1.448}};
    for (const Level& l : levels) {
        CAPTURE(int(l.reg));
        CHECK(ChipModel::LevelVolts(l.reg, 187) == doctest::Approx(l.volts));
    }
}

TEST_CASE("voltage-coded temperature table") {
    const uint8_t* t = ChipModel::TempTable();
    struct Case {
        int raw;
        int celsius;
    };
    // Codes up to 161 read as 125 and codes from 237 up read as 0; in between, a higher code is
    // cooler, e.g. 204 is 54 and 214 is 37.
    const Case cases[] = {{0, 125},  {100, 125}, {161, 125}, {162, 123}, {204, 54},
                          {214, 37}, {236, 1},   {237, 0},   {240, 0},   {255, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.raw);
        CHECK(t[c.raw] == c.celsius);
    }
    // The code the board puts out for a temperature reads back as it.
    for (int c : {1, 37, 54, 90, 123}) CHECK(t[ChipModel::TempToRaw(c)] == c);
    // TempToRaw clamps, so 200 gives a code read as 125 and -10 one read as 0.
    CHECK(t[ChipModel::TempToRaw(200)] == 125);
    CHECK(t[ChipModel::TempToRaw(-10)] == 0);
}

TEST_CASE("power-on readings are those of the description") {
    auto s = DefaultBoard();
    Device& chip = Chip(*s);
    // 214 on the second temperature is a voltage code, which the table reads as 37.
    CHECK(chip.regs[mon::kVolt1] == 187);
    CHECK(chip.regs[mon::kVolt2] == 156);
    CHECK(chip.regs[mon::kTemp1] == 45);
    CHECK(chip.regs[mon::kTemp2] == 214);
    // 112 is the table's count for 6000 rpm with divisor 2.
    CHECK(chip.regs[mon::kFan1] == 112);  // full speed, divisor 2
    CHECK(chip.regs[mon::kDuty1] == 255);
}

TEST_CASE("fans follow duty and divisor over a few seconds") {
    auto s = DefaultBoard();
    Device& chip = Chip(*s);
    // The counter starts 4096 short of wrapping, so the wrap falls inside the 20-second Run below
    // and elapsed time must be measured across it.
    uint32_t now = 0xFFFFF000u;  // runs across the tick counter's wrap
    ChipModel::Advance(*s, now);
    chip.regs[mon::kDivisor] = 0xA0;  // divisor 4 on both fans
    chip.regs[mon::kDuty1] = 20;
    Run(*s, now, 2);
    int early = chip.regs[mon::kFan1];
    Run(*s, now, 20);
    int settled = chip.regs[mon::kFan1];
    CHECK(early < settled);  // still slowing down after 2 s
    // 1576.5 rpm with divisor 4: 1350000 / 6306 ≈ 214.1, read as 214 within two either way.
    CHECK(settled >= 212);
    CHECK(settled <= 216);  // ~1576 rpm with divisor 4: 214
    CHECK(s->model.fanRpm[0] == doctest::Approx(1576.5).epsilon(0.01));
    // Fan 2 keeps 6000 rpm but now has divisor 4: 1350000 / 24000 ≈ 56.
    CHECK(chip.regs[mon::kFan2] >= 55);
    CHECK(chip.regs[mon::kFan2] <= 57);  // fan 2 still at full speed: 56

    SUBCASE("stalled fan reads 255") {
        s->model.stalled[0] = 1;
        Run(*s, now, 10);
        CHECK(chip.regs[mon::kFan1] == 255);
    }
    SUBCASE("tachometer input switched off reads 255") {
        chip.regs[mon::kConfig] = 0x05;
        Run(*s, now, 1);
        CHECK(chip.regs[mon::kFan1] == 255);
        CHECK(chip.regs[mon::kFan2] != 255);
    }
    // With divisor 2, a fan near 1576 rpm would count about 428, past 255, so it reads as stalled.
    SUBCASE("divisor 2 cannot measure a slow fan") {
        chip.regs[mon::kDivisor] = 0x50;
        Run(*s, now, 1);
        CHECK(chip.regs[mon::kFan1] == 255);
    }
}

TEST_CASE("core voltage reading follows the level register") {
    const struct {
        uint8_t level;
        int raw;
    } cases[] = {{0x0F, 187}, {0x0E, 193}, {0x0B, 200}, {0x0A, 206}};
    for (const auto& c : cases) {
        // A fresh board per case keeps one level's reading from carrying into the next.
        auto s = DefaultBoard();
        Device& chip = Chip(*s);
        uint32_t now = 5000;
        chip.regs[mon::kLevel] = uint8_t(0xA0 | c.level);  // high nibble is not the level's
        Run(*s, now, 1);
        CAPTURE(int(c.level));
        CHECK(chip.regs[mon::kVolt1] >= c.raw - 1);  // a live reading flickers by one step
        CHECK(chip.regs[mon::kVolt1] <= c.raw + 1);
    }
}

TEST_CASE("temperatures rise with the core clock and fall with airflow") {
    auto stock = DefaultBoard();
    auto fast = DefaultBoard();
    auto quiet = DefaultBoard();
    // 40000 against the default 27500 for the core clock.
    fast->clocks.coreCurrent = 40000;
    // Duty 0 slows fan 1 to 1200 rpm.
    Chip(*quiet).regs[mon::kDuty1] = 0;
    // Each board gets its own time, so all three run the same 300 seconds.
    uint32_t a = 1000, b = 1000, c = 1000;
    Run(*stock, a, 300);
    Run(*fast, b, 300);
    Run(*quiet, c, 300);
    int t = Chip(*stock).regs[mon::kTemp1];
    CHECK(t > 40);
    CHECK(t < 65);
    CHECK(Chip(*fast).regs[mon::kTemp1] > t + 5);
    CHECK(Chip(*quiet).regs[mon::kTemp1] > t + 5);
    // The board sensor (a voltage code: lower raw = hotter) follows the GPU.
    CHECK(Chip(*quiet).regs[mon::kTemp2] < Chip(*stock).regs[mon::kTemp2]);
}

TEST_CASE("frozen model leaves every register as set; monitoring off holds readings") {
    auto s = DefaultBoard();
    Device& chip = Chip(*s);
    uint32_t now = 1000;
    ChipModel::Advance(*s, now);
    // doctest runs the case once per subcase, repeating the setup above each time; one run sets
    // the freeze flag, the other writes 0x06 to the configuration register.
    SUBCASE("freeze") { s->model.frozen = 1; }
    SUBCASE("monitoring bit off") { chip.regs[mon::kConfig] = 0x06; }
    for (uint8_t reg : {mon::kVolt1, mon::kTemp1, mon::kTemp2, mon::kFan1}) chip.regs[reg] = 0x42;
    // Duty 0 and level 0x0A would move the fan and voltage readings if the model were updating
    // them, so unchanged 0x42 values show it held them.
    chip.regs[mon::kDuty1] = 0;
    chip.regs[mon::kLevel] = 0x0A;
    Run(*s, now, 60);
    for (uint8_t reg : {mon::kVolt1, mon::kTemp1, mon::kTemp2, mon::kFan1}) {
        CAPTURE(int(reg));
        CHECK(chip.regs[reg] == 0x42);
    }
}

TEST_CASE("a set reading becomes the model's starting point") {
    auto s = DefaultBoard();
    Device& chip = Chip(*s);
    uint32_t now = 1000;
    ChipModel::Advance(*s, now);
    chip.regs[mon::kTemp1] = 90;
    // Seed also moves the model's own temperature to 90, so after one second the reading may only
    // have cooled by up to 3.
    ChipModel::Seed(*s, mon::kTemp1, 90);
    Run(*s, now, 1);
    CHECK(chip.regs[mon::kTemp1] >= 87);  // cools from 90, slowly
    CHECK(chip.regs[mon::kTemp1] <= 90);
}
