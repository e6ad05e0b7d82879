// The Temperature Warning, voltage and Airtide panels, driven through their
// real dialogs on a test host against the monitor engine on the virtual
// board: controls set as the user would, buttons pressed, then the items,
// the chip's registers and the doors checked.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/support/PanelTestHost.h"
#include "Tacmon/panels/SmartFanDlg.h"
#include "Tacmon/panels/TempDlg.h"
#include "tests/vga/VgaRig.h"
#include "Tacmon/panels/VoltDlg.h"
#include "Tacmon/res/resource_panels.h"

using namespace vgatest;

namespace {

// Chip registers of the limits.
enum : uint8_t { kVolt1High = 0x2B, kVolt1Low = 0x2C, kTemp1High = 0x39, kTemp1Low = 0x3A };

// High and low limits as an item reports them.
struct Limits {
    double hi;
    double lo;
};

// Both start at zero; GetLimits fills them through references, high first.
Limits LimitsOf(const VMItem* item) {
    Limits l{0, 0};
    item->GetLimits(l.hi, l.lo);
    return l;
}

std::string Text(const PanelDialog& panel, int id) { return panel.ItemText(id); }

// A monitor on the virtual board, a host window and the host's doors.
struct Bench {
    // Each test calls Load before it creates a panel, so the host already points at the loaded
    // monitor.
    explicit Bench(const char* name) : rig(name) {}
    VgaMonitor& Load() {
        VgaMonitor& mon = rig.Loaded();
        host.monitor = &mon;
        return mon;
    }
    Rig rig;
    PanelTestHost host;
};

}  // namespace

// Temperature 1 gets bounds 20 to 110, a high limit of 90 and warnings off, so the test can see
// that confirming switches the warnings back on.
TEST_CASE("Temperature panel: bounds 20 ... 110 with limit 90") {
    Bench bench("panel-temp");
    VgaMonitor& mon = bench.Load();
    VMTemperature* gpu = mon.GetTemperature(1);
    gpu->SetBounds(110, 20);
    gpu->SetLimits(90, 0);
    gpu->SetWarning(false);

    // The panel is created with no item and stays hidden until Show; command 5103 binds
    // temperature 1.
    TempDlg panel(&bench.host);
    REQUIRE(panel.CreatePanel(bench.host));
    CHECK(panel.GetItem() == nullptr);
    CHECK_FALSE(::IsWindowVisible(panel.hwnd()));
    panel.Show(5103);
    panel.Open();
    REQUIRE(panel.GetItem() == gpu);

    TSliderCtrl* slider = panel.Slider(IDC_TEMP_SLIDER);
    REQUIRE(slider);
    // The slider is upside down. With range 20..110, the limit 90 sits at position 20 + 110 - 90 =
    // 40, and the text gives 90 * 1.8 + 32 = 194 F.
    CHECK(slider->GetRangeMin() == 20);
    CHECK(slider->GetRangeMax() == 110);
    CHECK(slider->GetPos() == 40);
    CHECK(Text(panel, IDC_TEMP_VALUE) == "90");
    CHECK(Text(panel, IDC_TEMP_TEXT) == "90 C/ 194 F");
    CHECK(panel.IsChecked(IDC_TEMP_BEEP) == gpu->IsBeepEnabled());
    CHECK(panel.IsChecked(IDC_TEMP_SHUTDOWN) == gpu->IsShutDownEnabled());

    // The thumb at the top is the highest limit.
    MoveTrackBar(panel.hwnd(), IDC_TEMP_SLIDER, 20);
    CHECK(Text(panel, IDC_TEMP_VALUE) == "110");
    CHECK(Text(panel, IDC_TEMP_TEXT) == "110 C/ 230 F");
    // Position 110 at the bottom gives 20 + 110 - 110 = 20, which is 68 F.
    MoveTrackBar(panel.hwnd(), IDC_TEMP_SLIDER, 110);
    CHECK(Text(panel, IDC_TEMP_TEXT) == "20 C/ 68 F");
    // The thumb goes back to the top, so OK stores 110.
    MoveTrackBar(panel.hwnd(), IDC_TEMP_SLIDER, 20);

    // Beep is forced to the opposite of the item's setting and shutdown is toggled whatever it
    // was; the expected values are taken from the dialog, so the test holds for either starting
    // state.
    const bool beep = !gpu->IsBeepEnabled();
    if (panel.IsChecked(IDC_TEMP_BEEP) != beep) Press(panel.hwnd(), IDC_TEMP_BEEP);
    Press(panel.hwnd(), IDC_TEMP_SHUTDOWN);
    const bool shutDown = panel.IsChecked(IDC_TEMP_SHUTDOWN);
    Press(panel.hwnd(), IDOK);

    // After OK the low limit reads 20, the lower bound, not the 0 set before the panel opened.
    const Limits l = LimitsOf(gpu);
    CHECK(l.hi == 110);
    CHECK(l.lo == 20);
    CHECK(gpu->IsBeepEnabled() == beep);
    CHECK(gpu->IsShutDownEnabled() == shutDown);
    CHECK(gpu->IsWarningEnabled());  // confirming switches the warnings on
    // The chip's limit registers hold the same whole degrees as the item.
    CHECK(int(bench.rig.board.Get(kTemp1High)) == 110);
    CHECK(int(bench.rig.board.Get(kTemp1Low)) == 20);
    CHECK_FALSE(::IsWindowVisible(panel.hwnd()));
    // Each close of a panel appends one entry to the host's doors; this single close recorded
    // false.
    REQUIRE(bench.host.doors.size() == 1);
    CHECK_FALSE(bench.host.doors[0]);
}

TEST_CASE("Temperature panel: Cancel keeps, Set Default restores, readout 3 has no item") {
    Bench bench("panel-temp-default");
    VgaMonitor& mon = bench.Load();
    VMTemperature* board = mon.GetTemperature(2);
    TempDlg panel(&bench.host);
    REQUIRE(panel.CreatePanel(bench.host));

    // Cancel after moving the slider leaves the limit as it was and makes no chip writes, because
    // the recorder is emptied just before the press; one door is still recorded.
    SUBCASE("Cancel changes nothing") {
        const Limits before = LimitsOf(board);
        panel.Show(5104);
        panel.Open();
        CHECK(panel.GetItem() == board);
        MoveTrackBar(panel.hwnd(), IDC_TEMP_SLIDER, 30);
        bench.rig.rec->Clear();
        Press(panel.hwnd(), IDCANCEL);
        CHECK(LimitsOf(board).hi == before.hi);
        CHECK(bench.rig.rec->Writes() == 0);
        CHECK(bench.host.doors == std::vector<bool>{false});
    }
    // After 100 has been written to the item and the chip, Set Default puts back the shipped high
    // limit of 85 in both places and closes the panel.
    SUBCASE("Set Default brings the shipped limit back to the item and the chip") {
        VMTemperature* gpu = mon.GetTemperature(1);
        gpu->SetLimits(100, 0);
        gpu->WriteLimits();
        panel.Show(5103);
        panel.Open();
        Press(panel.hwnd(), IDC_PANEL_DEFAULT);
        CHECK(LimitsOf(gpu).hi == 85);
        CHECK(int(bench.rig.board.Get(kTemp1High)) == 85);
        CHECK_FALSE(::IsWindowVisible(panel.hwnd()));
        CHECK(bench.host.doors == std::vector<bool>{false});
    }
    SUBCASE("readout 3 opens the panel without an item: OK and Set Default only close it") {
        const Limits gpuBefore = LimitsOf(mon.GetTemperature(1));
        const Limits boardBefore = LimitsOf(board);
        panel.Show(5103);  // an item first: the next opening must drop it
        panel.Show(5105);
        CHECK(panel.GetItem() == nullptr);
        // Nothing of the earlier item is on show, and nothing can be edited.
        CHECK(Text(panel, IDC_TEMP_VALUE).empty());
        CHECK(Text(panel, IDC_TEMP_TEXT).empty());
        // With no item bound, the slider, both check boxes and Set Default are all disabled.
        for (int id : {IDC_TEMP_SLIDER, IDC_TEMP_BEEP, IDC_TEMP_SHUTDOWN, IDC_PANEL_DEFAULT}) {
            CAPTURE(id);
            CHECK_FALSE(::IsWindowEnabled(panel.Item(id)));
        }
        // OK and Set Default each close the panel without a register write, so two doors are
        // recorded and neither temperature changes.
        panel.Open();
        bench.rig.rec->Clear();
        Press(panel.hwnd(), IDOK);
        panel.Open();
        Press(panel.hwnd(), IDC_PANEL_DEFAULT);
        CHECK(bench.rig.rec->Writes() == 0);
        CHECK(LimitsOf(mon.GetTemperature(1)).hi == gpuBefore.hi);
        CHECK(LimitsOf(board).hi == boardBefore.hi);
        CHECK(bench.host.doors == std::vector<bool>{false, false});
    }
}

TEST_CASE("Core Voltage panel: level positions and the applied level") {
    Bench bench("panel-volt-level");
    // LevelNum 4, current level 1 (code 0x0E in the level register).
    for (const char* file : {"def.ini", "save.ini"})
        bench.rig.tree.SetKey(bench.rig.tree.Card(file), "Volt1", "CurrentLevel", 1);
    VgaMonitor& mon = bench.Load();
    VMVoltage* core = mon.GetVoltage(1);
    // LevelNum 4 gives slider positions 0..3 with the highest level at the top: position = 3 -
    // level, so level 1 sits at position 2.
    REQUIRE(core->GetLevelNum() == 4);
    REQUIRE(core->GetCurrentLevel() == 1);
    CHECK((bench.rig.board.Get(kLevel) & 0x0F) == 0x0E);

    VoltDlg panel(IDD_VOLT_CORE, &bench.host);
    REQUIRE(panel.CreatePanel(bench.host));
    panel.Show(5106);
    panel.Open();
    REQUIRE(panel.GetItem() == core);
    TSliderCtrl* level = panel.Slider(IDC_VOLT_LEVEL);
    REQUIRE(level);
    CHECK(::IsWindowEnabled(level->hwnd()));
    CHECK(level->GetRangeMin() == 0);
    CHECK(level->GetRangeMax() == 3);
    CHECK(level->GetPos() == 2);  // the highest level at the top

    // Each row gives a slider position, the level it stands for, and the level register's low
    // nibble after OK; the panel is reopened on each pass because OK closes it.
    const struct {
        int position;
        int level;
        uint8_t code;
    } moves[] = {{0, 3, 0x0A}, {1, 2, 0x0B}, {3, 0, 0x0F}};
    for (const auto& m : moves) {
        CAPTURE(m.position);
        panel.Show(5106);
        panel.Open();
        MoveTrackBar(panel.hwnd(), IDC_VOLT_LEVEL, m.position);
        CHECK(panel.GetLevel() == m.level);
        Press(panel.hwnd(), IDOK);
        CHECK(core->GetCurrentLevel() == m.level);
        // Only the low four bits of the level register are compared.
        CHECK((bench.rig.board.Get(kLevel) & 0x0F) == m.code);
    }
}

// LevelEnable is still on after loading; showing the panel with LevelNum 0 disables the level
// slider and also clears LevelEnable on the item.
TEST_CASE("Core Voltage panel: LevelEnable with LevelNum 0 disables the level control") {
    Bench bench("panel-volt-nolevel");
    for (const char* file : {"def.ini", "save.ini"})
        bench.rig.tree.SetKey(bench.rig.tree.Card(file), "Volt1", "LevelNum", 0);
    VgaMonitor& mon = bench.Load();
    VMVoltage* core = mon.GetVoltage(1);
    REQUIRE(core->IsLevelEnabled());
    VoltDlg panel(IDD_VOLT_CORE, &bench.host);
    REQUIRE(panel.CreatePanel(bench.host));
    panel.Show(5106);
    CHECK_FALSE(::IsWindowEnabled(panel.Item(IDC_VOLT_LEVEL)));
    CHECK_FALSE(core->IsLevelEnabled());
}

// The range control counts in hundredths of a volt: 175 is shown as "1.75".
TEST_CASE("Core Voltage panel: the limits on the range control") {
    Bench bench("panel-volt-limits");
    VgaMonitor& mon = bench.Load();
    VMVoltage* core = mon.GetVoltage(1);
    VoltDlg panel(IDD_VOLT_CORE, &bench.host);
    REQUIRE(panel.CreatePanel(bench.host));
    panel.Show(5106);
    panel.Open();
    CTriSliderCtrl* range = panel.Range(IDC_VOLT_RANGE);
    REQUIRE(range);
    CHECK(range->IsVertical());
    CHECK(range->GetMin() == 100);
    CHECK(range->GetMax() == 200);
    CHECK(range->GetHigh() == 175);
    CHECK(range->GetLow() == 135);
    CHECK(Text(panel, IDC_VOLT_HIGH) == "1.75");
    CHECK(Text(panel, IDC_VOLT_LOW) == "1.35");

    // Drag the high thumb up and the low thumb down.
    RECT rc;
    ::GetClientRect(range->hwnd(), &rc);
    // The drags run down the middle column. On this vertical control, moving the high thumb 10
    // pixels up raises its value and moving the low thumb 5 pixels down lowers it.
    const int x = rc.right / 2;
    Drag(range->hwnd(), POINT{x, range->HighThumb()}, POINT{x, range->HighThumb() - 10});
    Drag(range->hwnd(), POINT{x, range->LowThumb()}, POINT{x, range->LowThumb() + 5});
    const int hi = range->GetHigh(), lo = range->GetLow();
    CHECK(hi > 175);
    CHECK(lo < 135);
    // The expected texts are built from whatever values the drags produced, in the panel's
    // two-decimal format, because a drag distance does not fix an exact value.
    char expectHi[16], expectLo[16];
    std::snprintf(expectHi, sizeof expectHi, "%1.2f", hi / 100.0);
    std::snprintf(expectLo, sizeof expectLo, "%1.2f", lo / 100.0);
    CHECK(Text(panel, IDC_VOLT_HIGH) == expectHi);
    CHECK(Text(panel, IDC_VOLT_LOW) == expectLo);

    // Warnings are switched off first so the test can show that OK switches them on.
    core->SetWarning(false);
    Press(panel.hwnd(), IDOK);
    const Limits l = LimitsOf(core);
    CHECK(l.hi == doctest::Approx(hi / 100.0));
    CHECK(l.lo == doctest::Approx(lo / 100.0));
    CHECK(core->IsWarningEnabled());
    // Each register must hold the item's LimitCode for the stored voltage.
    CHECK(bench.rig.board.Get(kVolt1High) == core->LimitCode(l.hi));
    CHECK(bench.rig.board.Get(kVolt1Low) == core->LimitCode(l.lo));
    CHECK(bench.host.doors == std::vector<bool>{false});

    // Set Default: the shipped limits again, on the chip too.
    panel.Show(5106);
    panel.Open();
    Press(panel.hwnd(), IDC_PANEL_DEFAULT);
    // Set Default restores the shipped 1.75, and the high register follows.
    CHECK(LimitsOf(core).hi == doctest::Approx(1.75));
    CHECK(bench.rig.board.Get(kVolt1High) == core->LimitCode(1.75));
    CHECK(bench.host.doors == std::vector<bool>{false, false});
}

TEST_CASE("Memory Voltage panel: readouts 3 and 4 edit voltages 3 and 4 under their own names") {
    Bench bench("panel-volt-borrowed");
    VgaMonitor& mon = bench.Load();
    VoltDlg panel(IDD_VOLT_MEM, &bench.host);
    REQUIRE(panel.CreatePanel(bench.host));
    CHECK(panel.ItemText(IDC_PANEL_TITLE) == "Memory Voltage");
    // command, item, name, shipped limits, limit registers
    const struct {
        UINT command;
        int n;
        const char* name;
        double hi, lo;
        uint8_t hiReg, loReg;
    } cases[] = {
        {5108, 3, "+3.3V", 3.40, 3.14, 0x2F, 0x30},
        {5109, 4, "+12V", 13.20, 10.80, 0x31, 0x32},
    };
    for (const auto& c : cases) {
        CAPTURE(c.command);
        VMVoltage* item = mon.GetVoltage(c.n);
        // Command 5107 binds the memory voltage first; the next Show has to replace the item, the
        // title, the range and the check boxes.
        panel.Show(5107);  // another item first: nothing of it may stay
        panel.Show(c.command);
        panel.Open();
        CHECK(panel.GetItem() == item);
        CHECK(panel.ItemText(IDC_PANEL_TITLE) == c.name);
        CTriSliderCtrl* range = panel.Range(IDC_VOLT_RANGE);
        REQUIRE(range);
        // The thumbs stand at the shipped limits in hundredths, matching the two-decimal texts
        // below.
        CHECK(range->GetHigh() == Hundredths(c.hi));
        CHECK(range->GetLow() == Hundredths(c.lo));
        char hiText[16], loText[16];
        std::snprintf(hiText, sizeof hiText, "%1.2f", c.hi);
        std::snprintf(loText, sizeof loText, "%1.2f", c.lo);
        CHECK(Text(panel, IDC_VOLT_HIGH) == hiText);
        CHECK(Text(panel, IDC_VOLT_LOW) == loText);
        // Beep starts checked, and the level slider stays disabled for these voltages.
        CHECK(panel.IsChecked(IDC_VOLT_BEEP));
        CHECK_FALSE(::IsWindowEnabled(panel.Item(IDC_VOLT_LEVEL)));

        // OK writes the edited limits and switches to this item.
        RECT rc;
        ::GetClientRect(range->hwnd(), &rc);
        const int x = rc.right / 2;
        Drag(range->hwnd(), POINT{x, range->LowThumb()}, POINT{x, range->LowThumb() + 5});
        const int lo = range->GetLow();
        REQUIRE(lo < Hundredths(c.lo));
        // The box is unchecked directly, so OK should store beep off.
        panel.SetChecked(IDC_VOLT_BEEP, false);
        Press(panel.hwnd(), IDOK);
        // OK stores the dragged low limit, keeps the shipped high limit, turns beep off, and
        // updates the low register.
        CHECK(LimitsOf(item).lo == doctest::Approx(lo / 100.0));
        CHECK(LimitsOf(item).hi == doctest::Approx(c.hi));
        CHECK_FALSE(item->IsBeepEnabled());
        CHECK(bench.rig.board.Get(c.loReg) == item->LimitCode(lo / 100.0));

        // Set Default brings this item's shipped settings back, chip included.
        panel.Show(c.command);
        panel.Open();
        // Set Default restores both limits, beep and both registers of this item, not of the
        // memory voltage.
        Press(panel.hwnd(), IDC_PANEL_DEFAULT);
        CHECK(LimitsOf(item).lo == doctest::Approx(c.lo));
        CHECK(item->IsBeepEnabled());
        CHECK(bench.rig.board.Get(c.loReg) == item->LimitCode(c.lo));
        CHECK(bench.rig.board.Get(c.hiReg) == item->LimitCode(c.hi));
    }
    // The memory voltage's own readout gives the panel its title back.
    panel.Show(5107);
    // Four closes in all: OK and Set Default for each of the two rows.
    CHECK(panel.ItemText(IDC_PANEL_TITLE) == "Memory Voltage");
    CHECK(panel.GetItem() == mon.GetVoltage(2));
    CHECK(bench.host.doors == std::vector<bool>(4, false));
}

TEST_CASE("Airtide panel: temperatures over the reference's bounds") {
    Bench bench("panel-fan");
    VgaMonitor& mon = bench.Load();
    VMSmartFan* fan = mon.GetFan(1);
    // The fan follows temperature 1, so the range takes that temperature's bounds, 30 to 120.
    REQUIRE(fan->GetReferenceTempItem() == 1);
    REQUIRE(fan->IsSmartFanEnabled());
    SmartFanDlg panel(&bench.host);
    REQUIRE(panel.CreatePanel(bench.host));
    panel.Show(5100);
    panel.Open();
    CHECK(panel.GetItem() == fan);
    CTriSliderCtrl* range = panel.Range(IDC_FAN_RANGE);
    REQUIRE(range);
    CHECK(range->GetMin() == 30);  // the GPU temperature's bounds
    CHECK(range->GetMax() == 120);
    CHECK(range->GetHigh() == 70);
    CHECK(range->GetLow() == 40);
    // Worked numbers: 70 * 1.8 + 32 = 158 and 40 * 1.8 + 32 = 104.
    CHECK(Text(panel, IDC_FAN_HIGH) == "70 C/ 158 F");
    CHECK(Text(panel, IDC_FAN_LOW) == "40 C/ 104 F");
    CHECK(panel.IsChecked(IDC_FAN_ENABLE));

    RECT rc;
    ::GetClientRect(range->hwnd(), &rc);
    const int x = rc.right / 2;
    // Dragging the high thumb 12 pixels up raises it above 70.
    Drag(range->hwnd(), POINT{x, range->HighThumb()}, POINT{x, range->HighThumb() - 12});
    const int hi = range->GetHigh();
    CHECK(hi > 70);
    char expect[32];
    // The int cast truncates the Fahrenheit value: 71 C gives 159.8, which shows as 159 F.
    std::snprintf(expect, sizeof expect, "%d C/ %d F", hi, static_cast<int>(hi * 1.8 + 32));
    CHECK(Text(panel, IDC_FAN_HIGH) == expect);

    // Unchecking the enable box and pressing OK stores the new high temperature, leaves the low
    // one at 40 and turns the fan control off.
    Press(panel.hwnd(), IDC_FAN_ENABLE);
    Press(panel.hwnd(), IDOK);
    uint8_t tHi = 0, tLow = 0;
    fan->GetTemps(tHi, tLow);
    CHECK(tHi == hi);
    CHECK(tLow == 40);
    CHECK_FALSE(fan->IsSmartFanEnabled());
    CHECK(bench.rig.board.Get(kDuty1) == 0xFF);  // control off: full speed
    CHECK(bench.host.doors == std::vector<bool>{false});

    // Any fan command binds fan 1; Set Default restores its shipped settings.
    panel.Show(5118);
    // Command 5118 binds the same fan object as 5100.
    CHECK(panel.GetItem() == fan);
    panel.Open();
    // Set Default puts back the high temperature of 70 and switches the control on again.
    Press(panel.hwnd(), IDC_PANEL_DEFAULT);
    fan->GetTemps(tHi, tLow);
    CHECK(tHi == 70);
    CHECK(fan->IsSmartFanEnabled());
    CHECK(bench.host.doors == std::vector<bool>{false, false});
}
