// Item logic that needs no chip: limit tests, beeping, the power-off
// countdown and the values of items that were never read.
#include <doctest/doctest.h>

#include "VGA/VMFan.h"
#include "VGA/VMTemperature.h"
#include "VGA/VMVoltage.h"
#include "VgaTestSupport.h"

using namespace vgatest;

namespace {

// An item description file holding only what a case needs.
std::string ItemIni(const std::string& name, const std::string& body) {
    // Each case gets its own fresh folder; the folder path is used with item.ini appended
    // directly.
    const std::string path = FreshFolder("items-" + name) + "item.ini";
    WriteFile(path, body);
    return path;
}

// The subclass brings the protected countdown into public view, so tests can step it without a
// full monitor update.
struct CountdownVoltage : VMVoltage {
    using VMItem::RunShutdownCountdown;
};

}  // namespace

// Type 1 alarms outside either limit, type 2 only above the high limit, type 3 only below the low
// one, and types 0, 7 and 255 never do. The limits are strict: with 1.65/1.50, values of exactly
// 1.65 or 1.50 give no alarm.
TEST_CASE("limit test by type, strict comparisons") {
    const std::string ini = ItemIni("types", "[Volt1]\r\nType=1\r\n");
    struct Case {
        int type;
        double value;
        bool alarm;
    } cases[] = {
        {1, 1.66, true},  {1, 1.60, false}, {1, 1.49, true},  {1, 1.65, false}, {1, 1.50, false},
        {2, 1.49, false}, {2, 1.66, true},  {2, 1.65, false}, {3, 1.66, false}, {3, 1.49, true},
        {3, 1.50, false}, {0, 1.66, false}, {0, 1.49, false}, {7, 0.00, false}, {255, 9.0, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.type);
        CAPTURE(c.value);
        // The Type key is rewritten in the same file before each case, and the item reads it
        // fresh.
        WritePrivateProfileStringA("Volt1", "Type", std::to_string(c.type).c_str(), ini.c_str());
        VMVoltage item;
        item.SetSection("Volt1");
        REQUIRE(item.ReadChipInfo(IniDocument(ini)));
        item.SetLimits(1.65, 1.50);
        CHECK_FALSE(item.IsAlarm());  // never read: no alarm
        item.SetValue(c.value);
        CHECK(item.IsAlarm() == c.alarm);
    }
}

// Only the high limit counts, and a high limit of 0 never alarms. With a limit of 90, 90.9 gives
// no alarm but 91 does.
TEST_CASE("temperature alarm on the high limit only") {
    struct Case {
        double value;
        double hi;
        bool alarm;
    } cases[] = {
        {126, 125, true}, {125, 125, false}, {255, 0, false},   {127, 0, false},
        {128, 100, true}, {0, 0, false},     {90.9, 90, false}, {91, 90, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CAPTURE(c.hi);
        VMTemperature t;
        t.SetLimits(c.hi, 200);  // the low limit plays no part
        CHECK_FALSE(t.IsAlarm());
        t.SetValue(c.value);
        CHECK(t.IsAlarm() == c.alarm);
    }
}

TEST_CASE("an item never read has value 0, no data and no alarm") {
    VMVoltage v;
    VMTemperature t;
    VMFan f;
    for (VMItem* item : {static_cast<VMItem*>(&v), static_cast<VMItem*>(&t), static_cast<VMItem*>(&f)}) {
        CHECK(item->GetValue() == 0.0);
        CHECK_FALSE(item->HasValue());
        CHECK_FALSE(item->IsReadOk());
        CHECK_FALSE(item->IsAlarm());
        CHECK_FALSE(item->IsShutDownRequested());
    }
    // A fan never read also reports 0 RPM.
    CHECK(f.GetRpm() == 0);
}

// While the item is disabled it reports beeping as off, but the beep setting itself is kept and
// returns on re-enable. Loading a file with Enable=0 and BeepEnable=1 keeps it the same way.
TEST_CASE("beeping is kept across disable and enable") {
    VMVoltage v;
    v.SetEnable(true);
    v.SetBeep(true);
    v.SetEnable(false);
    CHECK_FALSE(v.IsBeepEnabled());
    v.SetEnable(true);
    CHECK(v.IsBeepEnabled());

    const std::string ini = ItemIni("beep", "[Volt1]\r\nEnable=0\r\nBeepEnable=1\r\n");
    VMVoltage loaded;
    loaded.SetSection("Volt1");
    REQUIRE(loaded.ReadSettings(true, IniDocument(ini)));
    CHECK_FALSE(loaded.IsEnabled());
    CHECK(loaded.IsBeepEnabled());
}

TEST_CASE("power-off countdown") {
    FakeClock clock;
    const std::string ini = ItemIni("countdown", "[Volt1]\r\nType=2\r\n");
    CountdownVoltage v;
    v.SetSection("Volt1");
    REQUIRE(v.ReadChipInfo(IniDocument(ini)));
    v.SetLimits(1.65, 1.50);
    v.SetShutDown(true);
    v.SetShutDownTime(30);
    v.SetValue(1.70);

    // The count starts at the first refresh in alarm; at 29.9 s there is no request, and at 30.0 s
    // the request is made.
    SUBCASE("29 s in alarm is not enough, the refresh at 30 s asks") {
        v.RunShutdownCountdown();
        FakeClock::Advance(29.9);
        v.RunShutdownCountdown();
        CHECK_FALSE(v.IsShutDownRequested());
        FakeClock::Advance(0.1);
        v.RunShutdownCountdown();
        CHECK(v.IsShutDownRequested());
    }
    // The count runs from 0 to 20 s, then the value leaves the alarm and resets it. Alarm returns
    // at 25 s, so 54 s (29 s later) is still short and 55 s asks.
    SUBCASE("leaving the alarm for one refresh restarts the count") {
        v.RunShutdownCountdown();
        FakeClock::Advance(20);
        v.SetValue(1.60);
        v.RunShutdownCountdown();
        v.SetValue(1.70);
        FakeClock::Advance(5);
        v.RunShutdownCountdown();
        FakeClock::Advance(29);
        v.RunShutdownCountdown();
        CHECK_FALSE(v.IsShutDownRequested());
        FakeClock::Advance(1);
        v.RunShutdownCountdown();
        CHECK(v.IsShutDownRequested());
    }
    SUBCASE("power-off off: no request however long") {
        v.SetShutDown(false);
        v.RunShutdownCountdown();
        FakeClock::Advance(1000);
        v.RunShutdownCountdown();
        CHECK_FALSE(v.IsShutDownRequested());
    }
    // A fresh item is built for each time. With 0 or -5 the first refresh in alarm asks at once.
    SUBCASE("a time of 0 or less asks at the first refresh in alarm") {
        for (int time : {0, -5}) {
            CountdownVoltage w;
            w.SetSection("Volt1");
            w.ReadChipInfo(IniDocument(ini));
            w.SetLimits(1.65, 1.50);
            w.SetShutDown(true);
            w.SetShutDownTime(time);
            w.SetValue(1.70);
            w.RunShutdownCountdown();
            CHECK(w.IsShutDownRequested());
        }
    }
}

TEST_CASE("level codes and divisor codes") {
    // Levels 0 to 3 have their own codes; level 4 and above all give 0.
    const uint8_t levels[][2] = {{0, 0x0F}, {1, 0x0E}, {2, 0x0B}, {3, 0x0A}, {4, 0x00}, {255, 0x00}};
    for (const auto& l : levels) CHECK(VMVoltage::LevelCode(l[0]) == l[1]);
    // The divisor code is the whole base-2 logarithm, capped at 7: 3 gives 1, 8 gives 3, and 255
    // gives 7 like 128. Both 0 and 1 give 0.
    const uint8_t divisors[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {8, 3}, {128, 7}, {255, 7}};
    for (const auto& d : divisors) CHECK(VMFan::DivisorCode(d[0]) == d[1]);
}

TEST_CASE("temperature conversion table") {
    const int cases[][2] = {{204, 54}, {162, 123}, {100, 125}, {0, 125}, {161, 125},
                            {236, 1},  {237, 0},   {240, 0},   {255, 0}};
    // The table runs from reading code to degrees: codes up to 161 read 125 degrees, 204 reads 54,
    // and codes from 237 up read 0.
    for (const auto& c : cases) CHECK(VMTemperature::Table()[c[0]] == c[1]);
    // Converted limits: listed degrees map to their own code; unlisted ones
    // to the code of the next lower listed degree.
    const int codes[][2] = {{90, 182},  {70, 194},  {125, 0},   {130, 0},  {0, 255},  {1, 236},
                            {123, 162}, {124, 162}, {121, 164}, {50, 207}, {49, 207}, {256 + 70, 194}};
    for (const auto& c : codes) {
        CAPTURE(c[0]);
        CHECK(VMTemperature::ConvertedCode(c[0]) == c[1]);
    }
}
