// Readout texts and the readout update over stand-in readouts and monitor
// items that are set directly (no bus behind the monitor).
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Tacmon/skin/Readouts.h"
#include "VGA/VgaMonitor.h"
#include "adapter/I2cPort.h"

namespace {

// A bus that answers every read with `value`, or fails every transfer.
struct FakeBus : I2cPort {
    // While false, Read leaves the buffer untouched and both Read and Write report failure, so
    // every item's next Update meets a failed transfer.
    bool ok = true;
    uint8_t value = 0;
    // Device and register are ignored, and each of the count bytes gets the same value, so a
    // multi-byte read holds value in every byte.
    bool Read(uint8_t, uint8_t, uint8_t count, uint8_t* buffer) override {
        if (ok)
            for (int i = 0; i < count; ++i) buffer[i] = value;
        return ok;
    }
    bool Write(uint8_t, uint8_t, uint8_t, const uint8_t*) override { return ok; }
};

struct FakeReadout : ReadoutControl {
    bool enabled = true;
    std::string text;
    // Starts at -1 so a check can tell an alert that was never touched from one switched off (0).
    int alert = -1;  // -1: never set
    // Counts SetText calls, so a test can show that an unchanged text is not written again.
    int textSets = 0;
    bool IsEnabled() const override { return enabled; }
    void Enable(bool e) override { enabled = e; }
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override {
        text = t;
        ++textSets;
    }
    void SetAlert(bool on) override { alert = on ? 1 : 0; }
};

struct Rig {
    // Neither the folder nor the library exists, so the monitor has no hardware behind it, and the
    // tests set its items' values directly.
    VgaMonitor monitor{"C:\\no-such-folder\\", "no-such-library.dll"};
    HMStatus status;
    // Readouts is built from references to monitor and status, so those two are declared, and
    // therefore constructed, before it.
    Readouts readouts{monitor, status};
    // Readouts gets pointers into these vectors. They are sized once in the constructor and never
    // resized, so the pointers stay valid for the rig's life.
    std::vector<FakeReadout> volts, temps, fans, clocks;
    FakeReadout fanSetting;

    // Each count sizes one group of readouts, and a count of 0 hands Readouts an empty list for
    // that group.
    Rig(int v, int t, int f, int c) : volts(v), temps(t), fans(f), clocks(c) {
        readouts.SetControls(Readouts::kVolt, Pointers(volts));
        readouts.SetControls(Readouts::kTemp, Pointers(temps));
        readouts.SetControls(Readouts::kFan, Pointers(fans));
        readouts.SetControls(Readouts::kClock, Pointers(clocks));
        readouts.SetFanSettingButton(&fanSetting);
    }
    // Builds the base-pointer list SetControls takes; each pointer addresses an element of the
    // caller's vector.
    static std::vector<ReadoutControl*> Pointers(std::vector<FakeReadout>& v) {
        std::vector<ReadoutControl*> p;
        for (auto& r : v) p.push_back(&r);
        return p;
    }
};

}  // namespace

TEST_CASE("readout texts") {
    // Every text starts with a newline. Voltages keep two decimals, so 1.234 becomes 1.23 and 12.0
    // becomes 12.00.
    CHECK(Readouts::VoltageText(1.234) == "\n1.23V");
    CHECK(Readouts::VoltageText(12.0) == "\n12.00V");
    // Celsius is cut to a whole number first and Fahrenheit is taken from that: 37.9 gives 37 C,
    // and 37 × 1.8 + 32 = 98.6 is shown as 98. -5.5 gives -5 C, and -5 × 1.8 + 32 = 23.
    CHECK(Readouts::TemperatureText(45.0) == "\n45 C\n113 F");
    CHECK(Readouts::TemperatureText(37.9) == "\n37 C\n98 F");
    CHECK(Readouts::TemperatureText(-5.5) == "\n-5 C\n23 F");
    CHECK(Readouts::ClockText(275) == "\n275\nMHz");
}

TEST_CASE("clock readouts") {
    SUBCASE("clocks shown") {
        Rig rig(0, 0, 0, 2);
        // The core clock lands on the first readout and the memory clock on the second.
        rig.readouts.UpdateClocks(300, 280, "4E48");
        CHECK(rig.clocks[0].text == "\n300\nMHz");
        CHECK(rig.clocks[1].text == "\n280\nMHz");
        CHECK(rig.clocks[0].enabled);
        CHECK(rig.clocks[0].alert == -1);
        rig.readouts.UpdateClocks(300, 280, "4E48");
        CHECK(rig.clocks[0].textSets == 1);  // unchanged text is not set again
    }
    SUBCASE("no clocks on the 4153 board show its fixed clocks, disabled") {
        Rig rig(0, 0, 0, 3);
        // With both clocks zero on this board, only the first two readouts get the fixed values
        // and the third is never written.
        rig.readouts.UpdateClocks(0, 0, "4153");
        CHECK(rig.clocks[0].text == "\n250\nMHz");
        CHECK(rig.clocks[1].text == "\n196\nMHz");
        CHECK_FALSE(rig.clocks[0].enabled);
        CHECK_FALSE(rig.clocks[1].enabled);
        CHECK(rig.clocks[2].text.empty());
        rig.readouts.UpdateClocks(300, 280, "4153");  // disabled for good
        CHECK(rig.clocks[0].text == "\n250\nMHz");
    }
    SUBCASE("no clocks elsewhere show 0") {
        Rig rig(0, 0, 0, 2);
        // A zero core clock on another board shows 0 on the first readout and disables the second.
        rig.readouts.UpdateClocks(0, 0, "4E48");
        CHECK(rig.clocks[0].text == "\n0\nMHz");
        CHECK_FALSE(rig.clocks[1].enabled);
    }
    SUBCASE("a failed read shows no data for that refresh only") {
        Rig rig(0, 0, 0, 2);
        rig.readouts.UpdateClocks(300, 280, "4E48");
        // Only the texts change. Both readouts stay enabled, so the next UpdateClocks can write
        // real values again.
        rig.readouts.ShowClocksUnread();
        CHECK(rig.clocks[0].text == Readouts::kClockNoData);
        CHECK(rig.clocks[1].text == Readouts::kClockNoData);
        CHECK(rig.clocks[0].enabled);
        CHECK(rig.clocks[1].enabled);
        rig.readouts.UpdateClocks(305, 280, "4E48");
        CHECK(rig.clocks[0].text == "\n305\nMHz");
        CHECK(rig.clocks[1].text == "\n280\nMHz");
    }
    SUBCASE("which reads count as failed") {
        // clock control, read result, core, memory -> failed
        const struct {
            bool control, ok;
            uint16_t core, mem;
            bool failed;
        } cases[] = {
            {true, false, 0, 0, true},     {true, true, 0, 0, true},    {true, true, 300, 0, false},
            {true, true, 300, 280, false}, {false, false, 0, 0, false}, {false, true, 0, 0, false},
        };
        for (const auto& c : cases) {
            CAPTURE(c.control);
            CAPTURE(c.ok);
            // By the table, a read fails only when clock control is on and either the read
            // returned false or the core clock is 0. A zero memory clock alone is no failure, and
            // with control off nothing counts as failed.
            CHECK(Readouts::ClockReadFailed(c.control, c.ok, c.core, c.mem) == c.failed);
        }
    }
    SUBCASE("one clock readout: nothing") {
        Rig rig(0, 0, 0, 1);
        // With a single clock readout, UpdateClocks writes no text at all.
        rig.readouts.UpdateClocks(300, 280, "4E48");
        CHECK(rig.clocks[0].text.empty());
    }
}

TEST_CASE("temperature readouts store and show the warning flag") {
    Rig rig(0, 3, 0, 0);
    VMTemperature* t1 = rig.monitor.GetTemperature(1);
    VMTemperature* t2 = rig.monitor.GetTemperature(2);
    t1->SetEnable(true);
    t1->SetLimits(85, 0);
    t1->SetWarning(true);
    t1->SetValue(96);
    t2->SetEnable(true);
    t2->SetLimits(70, 0);
    t2->SetWarning(false);  // in alarm, but no warning
    t2->SetValue(80);
    // t1 is over its limit (96 > 85) with the warning on, so its readout alerts and the status
    // flag at index 0 is set. Its text is 96 × 1.8 + 32 = 204.8, shown as 204 F.
    rig.readouts.UpdateTemperatures();
    CHECK(rig.temps[0].text == "\n96 C\n204 F");
    CHECK(rig.temps[0].alert == 1);
    CHECK(rig.status.Get(HMStatus::kTemp, 0));
    CHECK(rig.temps[1].alert == 0);
    CHECK_FALSE(rig.status.Get(HMStatus::kTemp, 1));
    // The skin's third temperature has no item on this board.
    CHECK_FALSE(rig.temps[2].enabled);

    t1->SetValue(60);
    // Dropping below the limit clears both the alert and the stored flag on the next update.
    rig.readouts.UpdateTemperatures();
    CHECK(rig.temps[0].alert == 0);
    CHECK_FALSE(rig.status.Get(HMStatus::kTemp, 0));

    t2->SetEnable(false);
    // A disabled item switches its readout off, and turning the item back on does not switch the
    // readout on again.
    rig.readouts.UpdateTemperatures();
    CHECK_FALSE(rig.temps[1].enabled);
    t2->SetEnable(true);
    rig.readouts.UpdateTemperatures();
    CHECK_FALSE(rig.temps[1].enabled);  // never enabled again
}

TEST_CASE("voltage readouts beyond the board's four are disabled") {
    Rig rig(5, 0, 0, 0);
    // Items 1 to 4 get 1.5, 3.0, 4.5 and 6.0. The fifth readout has no item, so it is disabled and
    // its text is never set.
    for (int n = 1; n <= 4; ++n) {
        rig.monitor.GetVoltage(n)->SetEnable(true);
        rig.monitor.GetVoltage(n)->SetValue(1.5 * n);
    }
    rig.readouts.UpdateVoltages();
    CHECK(rig.volts[0].text == "\n1.50V");
    CHECK(rig.volts[3].text == "\n6.00V");
    CHECK(rig.volts[3].enabled);
    CHECK_FALSE(rig.volts[4].enabled);
    CHECK(rig.volts[4].text.empty());
}

TEST_CASE("fan readouts") {
    Rig rig(0, 0, 2, 0);
    VMSmartFan* f1 = rig.monitor.GetFan(1);
    VMSmartFan* f2 = rig.monitor.GetFan(2);
    f1->SetEnable(true);
    f1->SetUseRpm(false);  // zone text; zone 0 before any control: empty
    f2->SetEnable(false);
    // The disabled second fan switches its readout off, and with this setup the fan-setting button
    // ends up disabled too.
    rig.readouts.UpdateFans();
    CHECK(rig.fans[0].enabled);
    CHECK(rig.fans[0].text.empty());
    CHECK(rig.fans[0].alert == 0);
    CHECK_FALSE(rig.fans[1].enabled);
    CHECK_FALSE(rig.fanSetting.enabled);
}

TEST_CASE("a failed read shows no data and keeps the alarm raised") {
    Rig rig(1, 1, 1, 0);
    FakeBus bus;
    VMVoltage* v = rig.monitor.GetVoltage(1);
    VMTemperature* t = rig.monitor.GetTemperature(1);
    VMSmartFan* f = rig.monitor.GetFan(1);
    // All three items share the one bus, so flipping bus.ok fails all their reads together.
    VMItem* const items[] = {v, t, f};
    for (VMItem* item : items) {
        item->SetBus(&bus);
        item->SetEnable(true);
        item->SetWarning(true);
    }
    v->SetDivider(0, 1);
    t->SetLimits(85, 0);
    f->SetUseRpm(true);
    f->SetDivisor(2);
    f->SetLimits(255, 0);
    // One refresh: the items read, then the readouts follow.
    const auto refresh = [&] {
        // Items read before the readouts update, so the texts show this refresh's values rather
        // than the previous refresh's.
        for (VMItem* item : items) item->Update();
        rig.readouts.UpdateVoltages();
        rig.readouts.UpdateTemperatures();
        rig.readouts.UpdateFans();
    };
    // Both readings fit 8 mV per count with the divider set as here: 150 gives 1.20 V and 100
    // gives 0.80 V. The temperature is the byte itself, and a count of 150 at divisor 2 comes out
    // as 4500 RPM.
    bus.value = 150;  // 1.20 V, 150 C, a count of 150
    refresh();
    CHECK(rig.volts[0].text == "\n1.20V");
    CHECK(rig.temps[0].text == "\n150 C\n302 F");
    CHECK(rig.fans[0].text == "\n4500\nRPM");
    CHECK(rig.status.Get(HMStatus::kTemp, 0));

    bus.ok = false;
    refresh();
    // On a failed read each readout shows its group's no-data text and stays enabled. The
    // temperature keeps the flag and alert from the last good reading.
    CHECK(rig.volts[0].text == Readouts::kVoltageNoData);
    CHECK(rig.temps[0].text == Readouts::kTemperatureNoData);
    CHECK(rig.fans[0].text == Readouts::kRpmNoData);
    CHECK(rig.volts[0].enabled);
    CHECK(rig.temps[0].enabled);
    CHECK(rig.status.Get(HMStatus::kTemp, 0));
    CHECK(rig.temps[0].alert == 1);

    // A fan that shows its zone keeps it: the zone is no reading.
    f->SetUseRpm(false);
    rig.readouts.UpdateFans();
    CHECK(rig.fans[0].text.empty());

    bus.ok = true;
    bus.value = 100;
    // Once the bus answers again, the next refresh brings the readings back.
    refresh();
    CHECK(rig.volts[0].text == "\n0.80V");
    CHECK(rig.temps[0].text == "\n100 C\n212 F");
}
