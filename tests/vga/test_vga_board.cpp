// The monitor against the virtual board through the real library binding:
// chip preparation, readings, limit codes, read-modify-writes, smart fan
// duty, fan presence test and the transfers of a steady refresh.
#include <doctest/doctest.h>

#include <cmath>

#include "VgaRig.h"

using namespace vgatest;

// Each register is preset to a value the load must change, so the dump shows both the bits the
// load sets and the ones it keeps, e.g. kLed goes from 0x0B to 0x0F with only the LED bit added.
TEST_CASE("load prepares the chip") {
    Rig rig("load");
    rig.board.Set(kConfig, 0x00);
    rig.board.Set(kDivisor, 0x0F);
    rig.board.Set(kLed, 0x0B);
    rig.board.Set(kLevel, 0xA3);
    VgaMonitor& mon = rig.Loaded();
    REQUIRE(rig.loaded);
    CHECK(mon.IsBusAvailable());

    // Limit registers of the shipped settings, divisor 4 for both fans, the
    // configuration bits, the LED on and core level 0; other bits as they were.
    const uint8_t expected[][2] = {
        {0x2B, 218},     {0x2C, 168},      {0x2D, 171},  {0x2E, 140},    {0x2F, 252},    {0x30, 233},    {0x31, 211},
        {0x32, 173},     {0x39, 85},       {0x3A, 0},    {0x3B, 194},    {0x3C, 255},    {0x3D, 241},    {0x3E, 241},
        {kConfig, 0x07}, {kDivisor, 0xAF}, {kLed, 0x0F}, {kLevel, 0xAF}, {kDuty1, 0xFF}, {kDuty2, 0xFF},
    };
    // Dump is indexed by register number, so regs[e[0]] is that register's content after the load.
    const std::vector<uint8_t> regs = rig.board.Dump();
    for (const auto& e : expected) {
        CAPTURE(int(e[0]));
        CHECK(int(regs[e[0]]) == int(e[1]));
    }
}

// The voltages are 8 mV per count times the divider ratio: 150 counts gives 1.20 V on the core and
// 2.40 V on the memory voltage with its 1:1 divider. A fan's value is 255 minus the count, so 135
// gives 120.
TEST_CASE("a refresh converts every reading") {
    Rig rig("refresh");
    VgaMonitor& mon = rig.Loaded();
    const uint8_t raws[][2] = {{kVolt1, 150}, {kVolt2, 150}, {kVolt3, 245}, {kVolt4, 192},
                               {kTemp1, 65},  {kTemp2, 204}, {kFan1, 135},  {kFan2, 0}};
    for (const auto& r : raws) rig.board.Set(r[0], r[1]);
    mon.Update();
    const double expected[] = {1.20, 2.40, 245 * 0.008 * 168 / 100, 192 * 0.008 * 780 / 100, 65, 54, 120, 255};
    for (int i = 0; i < 8; ++i) {
        CAPTURE(i);
        // Raw 204 is 0xCC, which counts as no data; its value still counts.
        CHECK(mon.GetItem(i)->IsReadOk() == (i != 5));
        CHECK(mon.GetItem(i)->GetValue() == doctest::Approx(expected[i]).epsilon(1e-9));
    }
    CHECK(mon.GetFan(1)->GetRpm() == 2500);    // 1350000 / (135 x 4)
    CHECK(mon.GetFan(2)->GetRpm() == 337500);  // a count of 0 counts as 1

    // Converted temperatures, straight from the chip.
    const int table[][2] = {{204, 54}, {162, 123}, {100, 125}, {236, 1}, {240, 0}};
    // Counts fall as the temperature rises: 240 gives 0 and 162 gives 123, while 100 gives 125.
    for (const auto& t : table) {
        rig.board.Set(kTemp2, uint8_t(t[0]));
        mon.Update();
        CHECK(mon.GetTemperature(2)->GetValue() == t[1]);
    }

    // The GPU temperature is taken straight from the count, so 0xCC is kept as 204 even though it
    // is flagged as no data.
    SUBCASE("0xCC is stored but counts as no data") {
        rig.board.Set(kTemp1, 0xCC);
        mon.Update();
        CHECK_FALSE(mon.GetTemperature(1)->IsReadOk());
        CHECK(mon.GetTemperature(1)->GetValue() == 204);
    }
    // The values checked are the ones the table loop above left: 65 degrees and count 135, i.e.
    // index 120 and 2500 rpm. The failed reads must not touch them.
    SUBCASE("a failed read keeps the value and clears the data flag") {
        rig.board.Nack(kTemp1, true);
        rig.board.Nack(kFan1, true);
        mon.Update();
        CHECK_FALSE(mon.GetTemperature(1)->IsReadOk());
        CHECK(mon.GetTemperature(1)->GetValue() == 65);
        CHECK(mon.GetFan(1)->GetValue() == 120);
        CHECK(mon.GetFan(1)->GetRpm() == 2500);
    }
    // Count 255 means a stalled fan: index 0 and 0 rpm. Once fan 2 is disabled, its later count of
    // 50 is not taken. It keeps index 155 (255 - 100) but reports 0 rpm.
    SUBCASE("a stalled fan and a disabled fan") {
        rig.board.Set(kFan1, 255);
        mon.Update();
        CHECK(mon.GetFan(1)->GetValue() == 0);
        CHECK(mon.GetFan(1)->GetRpm() == 0);
        rig.board.Set(kFan2, 100);
        mon.Update();
        mon.GetFan(2)->SetEnable(false);
        rig.board.Set(kFan2, 50);
        mon.Update();
        CHECK(mon.GetFan(2)->GetRpm() == 0);
        CHECK(mon.GetFan(2)->GetValue() == 155);  // the last index stays
    }
}

// Codes are truncated and clamped to 0..255. The memory voltage's 2.75 V is 2.75 / 2 / 0.008 =
// 171.875, written as 171, and 3.00 V on the core would be 375, written as 255. A fan's low limit
// is stored as 255 minus the index, so 20 becomes 235.
TEST_CASE("limit codes written to the chip") {
    Rig rig("limits");
    VgaMonitor& mon = rig.Loaded();
    struct Case {
        VMItem* item;
        double hi, lo;
        uint8_t hiReg, loReg;
        int hiCode, loCode;  // -1: register not written
    } cases[] = {
        // Board temperature, converted through the table.
        {mon.GetTemperature(2), 90, 70, 0x3B, 0x3C, 182, 194},
        {mon.GetTemperature(2), 130, 0, 0x3B, 0x3C, 0, 255},
        {mon.GetTemperature(2), 124, 50, 0x3B, 0x3C, 162, 207},
        {mon.GetTemperature(2), -1, -255, 0x3B, 0x3C, 0, 236},
        // GPU temperature, direct.
        {mon.GetTemperature(1), 85, 10, 0x39, 0x3A, 85, 10},
        {mon.GetTemperature(1), 300, -5, 0x39, 0x3A, 255, 0},
        {mon.GetTemperature(1), 1e300, -1e300, 0x39, 0x3A, 255, 0},
        // Core voltage (no divider) and memory voltage (1:1).
        {mon.GetVoltage(1), 3.00, 1.20, 0x2B, 0x2C, 255, 150},
        {mon.GetVoltage(1), 1.65, -1.0, 0x2B, 0x2C, 206, 0},
        {mon.GetVoltage(2), 2.75, 2.25, 0x2D, 0x2E, 171, 140},
        // Fan: the low limit only, as a count.
        {mon.GetFan(1), 255, 20, 0x00, 0x3D, -1, 235},
        {mon.GetFan(1), 255, -1, 0x00, 0x3D, -1, 255},
        {mon.GetFan(1), 255, 300, 0x00, 0x3D, -1, 0},
        {mon.GetFan(1), 255, -1e300, 0x00, 0x3D, -1, 255},
    };
    for (const Case& c : cases) {
        CAPTURE(c.item->GetSection());
        CAPTURE(c.hi);
        CAPTURE(c.lo);
        rig.rec->Clear();
        c.item->SetLimits(c.hi, c.lo);
        c.item->WriteLimits();
        // A fan has only the low register, so it is checked for one write and the others for two.
        if (c.hiCode >= 0) CHECK(rig.board.Get(c.hiReg) == c.hiCode);
        CHECK(rig.board.Get(c.loReg) == c.loCode);
        CHECK(rig.rec->Writes() == (c.hiCode >= 0 ? 2 : 1));
    }

    // Every item is disabled before WriteLimits, and the check is that the whole log stays empty.
    SUBCASE("a disabled item writes no limits") {
        rig.rec->Clear();
        for (int i = 0; i < 8; ++i) {
            mon.GetItem(i)->SetEnable(false);
            mon.GetItem(i)->WriteLimits();
        }
        CHECK(rig.rec->log.empty());
    }
}

// Each of these dividers reads like no divider at all: 150 counts stay 1.20 V. The limits go to
// the fourth voltage's registers 0x31 and 0x32 as plain chip codes, 1.20 / 0.008 = 150 and 1.00 /
// 0.008 = 125.
TEST_CASE("a divider without a usable ratio reads and limits the chip input") {
    Rig rig("divider");
    VgaMonitor& mon = rig.Loaded();
    VMVoltage& v = *mon.GetVoltage(4);
    rig.board.Set(kVolt4, 150);
    for (auto d : {std::make_pair(680, 0), std::make_pair(0, 0), std::make_pair(-100, 100)}) {
        CAPTURE(d.first);
        CAPTURE(d.second);
        v.SetDivider(d.first, d.second);
        mon.Update();
        CHECK(v.GetValue() == doctest::Approx(1.20));
        CHECK(std::isfinite(v.GetValue()));
        v.SetLimits(1.20, 1.00);
        v.WriteLimits();
        CHECK(rig.board.Get(0x31) == 150);
        CHECK(rig.board.Get(0x32) == 125);
    }
}

TEST_CASE("fan speed: divisor, correction factor, divisor 0") {
    Rig rig("rpm");
    const std::string def = rig.tree.Card("def.ini");
    struct Case {
        int divisor, factor;
        uint8_t raw;
        int rpm;
    } cases[] = {
        {2, 100, 135, 5000},  {4, 100, 100, 3375},  {2, 50, 135, 2500},  {2, 100, 255, 0},
        {0, 100, 135, 10000}, {1, 100, 0, 1350000}, {3, 100, 135, 3333}, {2, 33, 135, 1650},
    };
    // rpm = 1350000 / (count x divisor) x factor / 100, truncated. Divisor 3 gives 1350000 / 405 =
    // 3333, and factor 33 turns 5000 into 1650. A divisor of 0 works as 1 (10000 rpm), and a count
    // of 0 works as 1.
    VgaMonitor& mon = rig.Loaded();
    VMSmartFan& fan = *mon.GetFan(2);
    for (const Case& c : cases) {
        CAPTURE(c.divisor);
        CAPTURE(c.factor);
        CAPTURE(int(c.raw));
        rig.tree.SetKey(def, "Fan2", "Divisor", c.divisor);
        rig.tree.SetKey(def, "Fan2", "RPMFactor", c.factor);
        // The def.ini keys were just rewritten, and this reload of the item's defaults is what
        // makes the new divisor and factor take effect before the refresh.
        REQUIRE(mon.LoadItemDefault(&fan));
        rig.board.Set(kFan2, c.raw);
        mon.Update();
        CHECK(fan.GetRpm() == c.rpm);
        CHECK(fan.GetValue() == 255 - c.raw);
    }
}

TEST_CASE("divisor, init bits and the read-modify-writes of the chip") {
    Rig rig("rmw");
    VgaMonitor& mon = rig.Loaded();
    VMSmartFan& fan1 = *mon.GetFan(1);

    SUBCASE("divisor code into its bits") {
        // Fan 1's divisor sits in bits 4-5 as its base-2 logarithm, and the other bits stay as
        // they were. Divisor 8 writes code 3 into 0xC0, giving 0xF0. Divisor 3 is stored as code
        // 1, yet GetDivisor still reports 3.
        const uint8_t cases[][3] = {{2, 0x0F, 0x1F}, {3, 0x0F, 0x1F}, {8, 0xC0, 0xF0}, {1, 0xFF, 0xCF}};
        for (const auto& c : cases) {
            rig.board.Set(kDivisor, c[1]);
            fan1.SetDivisor(c[0]);
            CHECK(rig.board.Get(kDivisor) == c[2]);
            CHECK(fan1.GetDivisor() == c[0]);
        }
        rig.board.Set(kDivisor, 0x2F);
        // Bits 4-5 of 0x2F hold code 2, which reads back as divisor 4.
        CHECK(fan1.ReadDivisor() == 4);
    }
    // With mask 255 and shift 0 the whole register is the code. Code 7 already gives 2 to the 7th,
    // 128, and the larger codes give the same without any write.
    SUBCASE("divisor codes of 8 and more are taken as 128 and not written back") {
        rig.tree.SetKey(rig.tree.Card("Chip.ini"), "Fan1", "DivisorMask", 255);
        rig.tree.SetKey(rig.tree.Card("Chip.ini"), "Fan1", "DivisorShift", 0);
        VgaMonitor& m = rig.Loaded();
        for (uint8_t code : {8, 9, 200, 255}) {
            rig.board.Set(kDivisor, code);
            rig.rec->Clear();
            CHECK(m.GetFan(1)->ReadDivisor() == 128);
            CHECK(rig.rec->Writes() == 0);
            CHECK(rig.board.Get(kDivisor) == code);
        }
        rig.board.Set(kDivisor, 7);
        CHECK(m.GetFan(1)->ReadDivisor() == 128);
        CHECK(rig.board.Get(kDivisor) == 7);
    }
    // The LED is bit 0x04 of its register; the other bits stay 0x0B.
    SUBCASE("LED bit") {
        rig.board.Set(kLed, 0x0B);
        CHECK(mon.SetLed(true));
        CHECK(rig.board.Get(kLed) == 0x0F);
        CHECK(mon.GetLed());
        CHECK(mon.SetLed(false));
        CHECK(rig.board.Get(kLed) == 0x0B);
        CHECK_FALSE(mon.GetLed());
    }
    // The level occupies the low nibble, and the 0xA of the high nibble survives every write.
    SUBCASE("voltage level") {
        VMVoltage& core = *mon.GetVoltage(1);
        rig.board.Set(kLevel, 0xA3);
        CHECK(core.SetLevel(1));
        CHECK(rig.board.Get(kLevel) == 0xAE);
        CHECK(core.GetCurrentLevel() == 1);
        CHECK(core.SetLevel(3));
        CHECK(rig.board.Get(kLevel) == 0xAA);
        // Out of range for LevelNum 4: refused, nothing written.
        rig.rec->Clear();
        CHECK_FALSE(core.SetLevel(4));
        CHECK_FALSE(core.SetLevel(255));
        CHECK(rig.rec->log.empty());
        // The refused levels leave the level held by the monitor at the last accepted one.
        CHECK(core.GetCurrentLevel() == 3);
        // No level register: refused.
        CHECK_FALSE(mon.GetVoltage(2)->SetLevel(0));
        CHECK(rig.rec->log.empty());
        // With five levels, level 4 has the code 0.
        rig.tree.SetKey(rig.tree.Card("def.ini"), "Volt1", "LevelNum", 5);
        rig.tree.SetKey(rig.tree.Card("def.ini"), "Volt1", "CurrentLevel", 4);
        REQUIRE(mon.LoadItemDefault(&core));
        CHECK(rig.board.Get(kLevel) == 0xA0);
        CHECK(core.GetCurrentLevel() == 4);
    }
    // Each register in turn refuses the read. A write to it would then rest on an unknown value,
    // so no write to that register may appear.
    SUBCASE("a read-modify-write whose read fails writes nothing") {
        struct Case {
            const char* what;
            uint8_t reg;
        } cases[] = {{"led", kLed}, {"level", kLevel}, {"divisor", kDivisor}, {"init", kConfig}};
        for (const Case& c : cases) {
            CAPTURE(c.what);
            rig.board.Nack(c.reg, true);
            rig.rec->Clear();
            if (c.reg == kLed) CHECK_FALSE(mon.SetLed(false));
            if (c.reg == kLevel) CHECK_FALSE(mon.GetVoltage(1)->SetLevel(2));
            if (c.reg == kDivisor) fan1.SetDivisor(8);
            if (c.reg == kConfig) fan1.WriteInit();
            CHECK(rig.rec->WritesTo(c.reg).empty());
            rig.board.Nack(c.reg, false);
        }
        // The LED and level set by the load are still in force, since every attempt above was
        // refused.
        CHECK(mon.GetLed());
        CHECK(mon.GetVoltage(1)->GetCurrentLevel() == 0);
    }
    // The running monitor is dropped before the keys change. LevelShift goes into both files so
    // that the load finds 200 whichever one it takes.
    SUBCASE("shifts of 8 or more write nothing") {
        rig.Drop();
        rig.tree.SetKey(rig.tree.Card("Chip.ini"), "Fan1", "DivisorShift", 9);
        rig.tree.SetKey(rig.tree.Card("def.ini"), "Global", "LedShift", 8);
        for (const char* file : {"def.ini", "save.ini"})
            rig.tree.SetKey(rig.tree.Card(file), "Volt1", "LevelShift", 200);
        VgaMonitor& m = rig.Loaded();
        m.GetFan(1)->SetDivisor(8);
        CHECK_FALSE(m.SetLed(false));
        CHECK_FALSE(m.GetVoltage(1)->SetLevel(1));
        CHECK(rig.rec->Writes() == 0);
        // The fan still holds divisor 8 even though the shift kept it from the chip.
        CHECK(m.GetFan(1)->GetDivisor() == 8);
    }
    // LED support is switched off in def.ini and the user's LED setting is off too. A request to
    // light it must then fail without any transfer.
    SUBCASE("LED without support") {
        rig.Drop();
        rig.tree.SetKey(rig.tree.Card("def.ini"), "Global", "LedEnable", 0);
        rig.tree.SetKey(rig.tree.Card("save.ini"), "Global", "LedCurrent", 0);
        VgaMonitor& m = rig.Loaded();
        CHECK_FALSE(m.IsLedSupported());
        CHECK_FALSE(m.SetLed(true));
        CHECK_FALSE(m.GetLed());
        CHECK(rig.rec->log.empty());
    }
}

// The zones have hysteresis and a duty is written only when the zone changes. Rising, 40 enters
// zone 2 and 70 zone 1. Falling, 64 leaves zone 1 and 34 leaves zone 2. A rise jumps straight to
// zone 1, while 30 after zone 1 drops only to zone 2 and needs another refresh to reach zone 3.
TEST_CASE("smart fan duty follows the zones") {
    Rig rig("zones");
    VgaMonitor& mon = rig.Loaded();
    // Temperature of the GPU and the duty values written in that refresh.
    struct Step {
        uint8_t temp;
        std::vector<uint8_t> duty;
        int zone;
    } steps[] = {
        {30, {20}, 3}, {39, {}, 3},   {40, {50}, 2}, {70, {255}, 1}, {75, {}, 1},   {65, {}, 1},   {64, {50}, 2},
        {35, {}, 2},   {34, {20}, 3}, {34, {}, 3},   {75, {255}, 1}, {30, {50}, 2}, {30, {20}, 3},
    };
    for (const Step& s : steps) {
        CAPTURE(int(s.temp));
        rig.board.Set(kTemp1, s.temp);
        rig.rec->Clear();
        mon.Update();
        CHECK(rig.rec->WritesTo(kDuty1) == s.duty);
        CHECK(rig.rec->WritesTo(kDuty2).empty());  // fan 2 is not under control
        CHECK(mon.GetFan(1)->GetZone() == s.zone);
    }
    CHECK(rig.board.Get(kDuty1) == 20);

    // With its reference temperature disabled, the fan takes the high rate of 240 once, reports
    // zone 3 and writes nothing more. Control stays off in the saved settings.
    SUBCASE("a disabled reference switches control off at the high duty") {
        mon.GetFan(1)->SetRates(240, 50, 20);
        mon.GetTemperature(1)->SetEnable(false);
        rig.board.Set(kTemp1, 90);
        rig.rec->Clear();
        mon.Update();
        CHECK_FALSE(mon.GetFan(1)->IsSmartFanEnabled());
        CHECK(rig.rec->WritesTo(kDuty1) == std::vector<uint8_t>{240});
        CHECK(mon.GetFan(1)->GetZone() == 3);
        rig.rec->Clear();
        mon.Update();
        CHECK(rig.rec->WritesTo(kDuty1).empty());
        REQUIRE(mon.SaveUserSettings());
        CHECK(Key(rig.tree.Card("save.ini"), "Fan1", "EnableSmartFan") == "0");
    }
    // Switching control off writes 0xFF at once, without waiting for a refresh.
    SUBCASE("switching control off writes full speed") {
        rig.rec->Clear();
        mon.GetFan(1)->SetSmartFanEnabled(false);
        CHECK(rig.rec->WritesTo(kDuty1) == std::vector<uint8_t>{0xFF});
        CHECK(rig.board.Get(kDuty1) == 0xFF);
    }
}

TEST_CASE("temperature control: dropped at the high duty, switched on at once") {
    Rig rig("control");
    const std::string save = rig.tree.Card("save.ini");
    rig.board.Set(kTemp1, 30);
    rig.board.Set(kTemp2, 240);  // 0 C through the table

    // Reference 0 and reference 3 are both tried. In each, the first refresh switches control off
    // and lifts the duty from 20 to 255.
    SUBCASE("a fan that follows no temperature item leaves the low duty at once") {
        rig.board.Set(kDuty1, 20);
        for (int reference : {0, 3}) {
            CAPTURE(reference);
            rig.Drop();  // its save at the end must not overwrite the keys
            rig.tree.SetKey(save, "Fan1", "EnableSmartFan", 1);
            rig.tree.SetKey(save, "Fan1", "ReferenceTempItem", reference);
            VgaMonitor& mon = rig.Loaded();
            mon.Update();
            CHECK_FALSE(mon.GetFan(1)->IsSmartFanEnabled());
            CHECK(rig.rec->WritesTo(kDuty1) == std::vector<uint8_t>{255});
            CHECK(rig.board.Get(kDuty1) == 255);
            rig.board.Set(kDuty1, 20);
        }
    }
    // Both temperatures are low (30 degrees and 0 C), so each fan enters zone 3 and writes duty 20
    // at the first refresh after control is switched on.
    SUBCASE("control switched on at run time writes the zone's duty at the next refresh") {
        rig.tree.SetKey(save, "Fan1", "EnableSmartFan", 0);
        VgaMonitor& mon = rig.Loaded();
        for (int n : {1, 2}) {
            CAPTURE(n);
            VMSmartFan& fan = *mon.GetFan(n);
            const uint8_t duty = n == 1 ? kDuty1 : kDuty2;
            mon.Update();
            CHECK(rig.rec->WritesTo(duty).empty());
            fan.SetSmartFanEnabled(true);
            rig.rec->Clear();
            mon.Update();
            CHECK(fan.GetZone() == 3);
            CHECK(rig.rec->WritesTo(duty) == std::vector<uint8_t>{20});
            CHECK(rig.board.Get(duty) == 20);
            // Switched off again: full speed, as before.
            rig.rec->Clear();
            fan.SetSmartFanEnabled(false);
            CHECK(rig.rec->WritesTo(duty) == std::vector<uint8_t>{0xFF});
        }
    }
}

// 1.15 / 0.008 = 143.75 puts 143 in register 0x2B. The reload of all defaults must restore the
// load's 218.
TEST_CASE("a reload of every default writes the default limits to the chip") {
    Rig rig("alldefaults");
    VgaMonitor& mon = rig.Loaded();
    mon.GetVoltage(1)->SetLimits(1.15, 1.05);
    mon.GetTemperature(1)->SetLimits(60, 5);
    mon.GetFan(1)->SetLimits(255, 40);
    for (int i = 0; i < 8; ++i) mon.GetItem(i)->WriteLimits();
    CHECK(rig.board.Get(0x2B) == 143);
    REQUIRE(mon.LoadAllDefaults());
    // The shipped defaults, as the load wrote them.
    const uint8_t expected[][2] = {{0x2B, 218}, {0x2C, 168}, {0x39, 85}, {0x3A, 0}, {0x3D, 241}};
    for (const auto& e : expected) {
        CAPTURE(int(e[0]));
        CHECK(int(rig.board.Get(e[0])) == int(e[1]));
    }
}

// Only the first refresh after a load tests presence: a count of 255 there disables the fan. That
// same count later leaves the fan enabled, until LoadAllDefaults arms the test again.
TEST_CASE("fan presence test in the first refresh") {
    Rig rig("presence");
    rig.board.Set(kFan1, 100);
    rig.board.Set(kFan2, 255);
    VgaMonitor& mon = rig.Loaded();
    mon.Update();
    CHECK(mon.GetFan(1)->IsEnabled());
    CHECK_FALSE(mon.GetFan(2)->IsEnabled());
    CHECK(mon.GetFan(2)->GetRpm() == 0);
    // The fan's beeping is off while it is disabled, but the user's own
    // setting is what is saved.
    CHECK_FALSE(mon.GetFan(2)->IsBeepEnabled());
    REQUIRE(mon.SaveUserSettings());
    CHECK(Key(rig.tree.Card("save.ini"), "Fan2", "BeepEnable") == "1");
    // Later refreshes leave a stalled fan enabled.
    rig.board.Set(kFan1, 255);
    mon.Update();
    CHECK(mon.GetFan(1)->IsEnabled());
    // A reload of the defaults runs the test again.
    REQUIRE(mon.LoadAllDefaults());
    mon.Update();
    CHECK_FALSE(mon.GetFan(1)->IsEnabled());

    // A fresh monitor whose first read of the fan fails has no count to judge, so the fan stays
    // enabled.
    SUBCASE("a fan that delivered no reading is left alone") {
        rig.board.Set(kFan1, 255);
        rig.board.Nack(kFan1, true);
        VgaMonitor& m = rig.Loaded();
        m.Update();
        CHECK(m.GetFan(1)->IsEnabled());
    }
}

// With all eight items enabled and the zone already set, a refresh is eight reads and no writes.
// Disabling two items leaves six reads.
TEST_CASE("steady refresh: one read per enabled item, no writes") {
    Rig rig("steady");
    rig.board.Set(kTemp1, 50);
    VgaMonitor& mon = rig.Loaded();
    mon.Update();  // the first refresh sets the fan's zone
    for (int cycle = 0; cycle < 3; ++cycle) {
        rig.rec->Clear();
        mon.Update();
        CHECK(rig.rec->Reads() == 8);
        CHECK(rig.rec->Writes() == 0);
    }
    mon.GetVoltage(3)->SetEnable(false);
    mon.GetTemperature(2)->SetEnable(false);
    rig.rec->Clear();
    mon.Update();
    CHECK(rig.rec->Reads() == 6);
    CHECK(rig.rec->Writes() == 0);
    // A limit change writes its registers once.
    rig.rec->Clear();
    REQUIRE(mon.LoadItemDefault(mon.GetVoltage(1)));
    mon.Update();
    CHECK(rig.rec->WritesTo(0x2B).size() == 1);
    CHECK(rig.rec->WritesTo(0x2C).size() == 1);
}

// 100 degrees is above the default 85-degree limit, so the monitor beeps. Switching that item's
// beep off ends it at the next refresh.
TEST_CASE("beep flag") {
    Rig rig("beep");
    VgaMonitor& mon = rig.Loaded();
    mon.Update();
    CHECK_FALSE(mon.IsBeeping());
    rig.board.Set(kTemp1, 100);  // above 85
    mon.Update();
    CHECK(mon.IsBeeping());
    mon.GetTemperature(1)->SetBeep(false);
    mon.Update();
    CHECK_FALSE(mon.IsBeeping());
}
