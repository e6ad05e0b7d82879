// The mode switch: the confirmation, the switch back and the driver's
// default records.
#include <doctest/doctest.h>

#include <string>

#include "display/DisplayModeSettings.h"
#include "display/DisplaySystem.h"
#include "FakeDisplay.h"
#include "Include/base/Registry.h"

namespace {

// Registry paths the tests read back. `kModeKey` is the 800x600, 32-bit mode key under the driver
// key, and `kDefaultKey` is its `Default` subkey.
const std::string kNt = DisplayModeSettings::kNtDefaultKey;
const std::string k9x = DisplayModeSettings::k9xSettingsKey;
const std::string kModeKey = std::string(kDriverKey) + "\\MODES\\32\\800,600";
const std::string kDefaultKey = std::string(kDriverKey) + "\\Default";

DWORD NtValue(const char* name) {
    // Starts from a fixed non-zero value, so that a missing value is not read as 0.
    DWORD value = 0xDEADBEEF;
    Registry(HKEY_LOCAL_MACHINE).ReadDword(kNt.c_str(), name, value);
    return value;
}

// Puts the four NT default values together as one mode, so a whole record can be compared with
// `==`.
DisplayMode NtRecord() {
    return Mode(int(NtValue("DefaultSettings.XResolution")), int(NtValue("DefaultSettings.YResolution")),
                int(NtValue("DefaultSettings.BitsPerPixel")), int(NtValue("DefaultSettings.VRefresh")));
}

struct Rig {
    FakeDisplay driver;
    Rig() {
        // Clearing first means records left by an earlier failed test cannot leak in. The NT
        // default key is then created, so it is present for every test.
        ClearDriverRecords();
        CreateNtDriverKey();
        driver.modes = {Mode(800, 600, 32, 60), Mode(800, 600, 32, 75), Mode(1024, 768, 32, 60)};
        // This screen mode is in the list, so `FillLists` selects it.
        driver.screen = Mode(1024, 768, 32, 60);
    }
    ~Rig() { ClearDriverRecords(); }
};

}  // namespace

TEST_SUITE("mode switch") {
    TEST_CASE_FIXTURE(Rig, "OK with the mode in force selected switches nothing and writes nothing") {
        DisplayModeSettings modes(kWinXp, &driver);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        // The selection equals the mode in force, so `ApplySelection` succeeds without calling
        // `ChangeMode`, without a confirmation and without writing a record.
        CHECK(modes.ApplySelection());
        CHECK(driver.changes.empty());
        CHECK(driver.confirmations == 0);
        CHECK_FALSE(ValueExists(kNt, "DefaultSettings.XResolution"));
        CHECK_FALSE(ValueExists(k9x, "RefreshRate"));
    }

    TEST_CASE_FIXTURE(Rig, "a confirmed switch keeps the new mode and its records") {
        DisplayModeSettings modes(kWinXp, &driver);
        // With verification and the default Yes answer, there is one change and one confirmation.
        // The NT record and the 9x `RefreshRate` value are both written, even on XP.
        CHECK(modes.SwitchMode(800, 600, 32, 75, true));
        REQUIRE(driver.changes.size() == 1);
        CHECK(driver.changes[0] == Mode(800, 600, 32, 75));
        CHECK(driver.confirmations == 1);
        CHECK(modes.Current() == Mode(800, 600, 32, 75));
        CHECK(NtRecord() == Mode(800, 600, 32, 75));
        CHECK(ReadText(k9x, "RefreshRate") == "75");
    }

    TEST_CASE_FIXTURE(Rig, "a switch without verification is not confirmed") {
        DisplayModeSettings modes(kWinXp, &driver);
        driver.answer = FakeDisplay::Answer::No;
        // With no verification, `Confirm` is never called, so the No answer has no effect and the
        // new mode stays.
        CHECK(modes.SwitchMode(800, 600, 32, 60, false));
        CHECK(driver.confirmations == 0);
        CHECK(modes.Current() == Mode(800, 600, 32, 60));
    }

    TEST_CASE_FIXTURE(Rig, "No switches back and records nothing") {
        DisplayModeSettings modes(kWinXp, &driver);
        driver.answer = FakeDisplay::Answer::No;
        // No leads to a second `ChangeMode` that returns to the mode in force before the switch,
        // and no record is written.
        CHECK_FALSE(modes.SwitchMode(800, 600, 32, 75, true));
        REQUIRE(driver.changes.size() == 2);
        CHECK(driver.changes[1] == Mode(1024, 768, 32, 60));
        CHECK(modes.Current() == Mode(1024, 768, 32, 60));
        CHECK_FALSE(ValueExists(kNt, "DefaultSettings.XResolution"));
        CHECK_FALSE(ValueExists(k9x, "RefreshRate"));
    }

    TEST_CASE_FIXTURE(Rig, "a switch the display refuses: false, no confirmation, nothing recorded") {
        // The 9x board entry exists here, so a 9x run could write class keys. Each OS and verify
        // combination gets a fresh `FakeDisplay`, so its counts start at zero.
        Install9xDriver(nullptr);
        const OS systems[] = {kWinXp, kWin98};
        for (const OS& os : systems) {
            for (bool verify : {false, true}) {
                CAPTURE(os.IsWin9x());
                CAPTURE(verify);
                FakeDisplay display;
                display.modes = driver.modes;
                display.screen = driver.screen;
                display.refused = {Mode(800, 600, 32, 75)};
                DisplayModeSettings modes(os, &display);
                // A refused mode gives `DISP_CHANGE_BADMODE`. The call fails after one change,
                // with no switch back, no confirmation and no record for either OS.
                CHECK_FALSE(modes.SwitchMode(800, 600, 32, 75, verify));
                CHECK(display.changes.size() == 1);
                CHECK(display.confirmations == 0);
                CHECK(modes.Current() == Mode(1024, 768, 32, 60));
                CHECK_FALSE(ValueExists(kNt, "DefaultSettings.XResolution"));
                CHECK_FALSE(ValueExists(k9x, "Resolution"));
                CHECK_FALSE(ValueExists(k9x, "RefreshRate"));
                CHECK_FALSE(ValueExists(kModeKey, "RefreshRate"));
                CHECK_FALSE(ValueExists(kDefaultKey, "RefreshRate"));
            }
        }
    }

    TEST_CASE_FIXTURE(Rig, "the mode in force is read again: same-mode check and the way back") {
        DisplayModeSettings modes(kWinXp, &driver);
        // Someone else changes the desktop after the start.
        driver.screen = Mode(800, 600, 32, 75);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        CHECK(ListWindow::Selected(w.resolutions) == "800x600");
        CHECK(ListWindow::Selected(w.rates) == "75Hz");
        CHECK(modes.Apply() == DisplayModeSettings::Applied::kSameMode);
        CHECK(driver.changes.empty());

        // And again while the panel is open: OK switches back to what the
        // user sees selected; No returns to the mode in force at that time.
        driver.screen = Mode(1024, 768, 32, 60);
        driver.answer = FakeDisplay::Answer::No;
        // The mode in force is now 1024x768 while the selection is still 800x600 at 75 Hz, so
        // `Apply` switches. No then returns to the 1024x768 mode read just before the switch.
        CHECK(modes.Apply() == DisplayModeSettings::Applied::kTakenBack);
        REQUIRE(driver.changes.size() == 2);
        CHECK(driver.changes[0] == Mode(800, 600, 32, 75));
        CHECK(driver.changes[1] == Mode(1024, 768, 32, 60));
        CHECK(modes.Current() == Mode(1024, 768, 32, 60));
    }

    TEST_CASE_FIXTURE(Rig, "the hardware's default rate 1 is the adapter default of the lists") {
        // Rate 1 is listed as "Adapter Default". Since it is both the listed rate and the rate in
        // force, `Apply` sees the same mode and records nothing.
        driver.modes = {Mode(800, 600, 32, 1), Mode(800, 600, 32, 75), Mode(1024, 768, 32, 60)};
        driver.screen = Mode(800, 600, 32, 1);
        DisplayModeSettings modes(kWinXp, &driver);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        CHECK(ListWindow::Selected(w.rates) == "Adapter Default");
        CHECK(modes.Apply() == DisplayModeSettings::Applied::kSameMode);
        CHECK(driver.changes.empty());
        CHECK_FALSE(ValueExists(kNt, "DefaultSettings.XResolution"));
    }

    TEST_CASE_FIXTURE(Rig, "what applying comes to") {
        DisplayModeSettings modes(kWinXp, &driver);
        ListWindow w;
        // 640x480 is not listed, so nothing is selected and `Apply` returns `kNoSelection`.
        driver.screen = Mode(640, 480, 32, 60);  // not listed: nothing selected
        modes.FillLists(w.resolutions, w.colours, w.rates);
        CHECK(modes.Apply() == DisplayModeSettings::Applied::kNoSelection);
        driver.screen = Mode(1024, 768, 32, 60);
        modes.FillLists(w.resolutions, w.colours, w.rates);
        // Choosing 800x600 leaves the 60 Hz rate selected. The refused attempt returns `kRefused`;
        // once the refusal is cleared, the same selection is switched and confirmed by the default
        // Yes.
        ListWindow::Select(w.resolutions, 0);
        modes.OnResolutionChanged();
        driver.refused = {Mode(800, 600, 32, 60)};
        CHECK(modes.Apply() == DisplayModeSettings::Applied::kRefused);
        driver.refused.clear();
        CHECK(modes.Apply() == DisplayModeSettings::Applied::kSwitched);
        CHECK(modes.Current() == Mode(800, 600, 32, 60));
    }

    TEST_CASE_FIXTURE(Rig, "no answer in time (150 ticks) switches back") {
        DisplayModeSettings modes(kWinXp, &driver);
        // The real dialog runs with a 1-tick interval. With nobody answering, it ends after 150
        // ticks with `IDNO`, and the mode switches back.
        driver.answer = FakeDisplay::Answer::RealDialog;
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        ListWindow::Select(w.resolutions, 0);
        modes.OnResolutionChanged();
        CHECK_FALSE(modes.ApplySelection());
        CHECK(driver.dialogAnswer == IDNO);
        CHECK(driver.dialogTicks == 150);
        REQUIRE(driver.changes.size() == 2);
        CHECK(driver.changes[0] == Mode(800, 600, 32, 60));
        CHECK(driver.changes[1] == Mode(1024, 768, 32, 60));
        CHECK(modes.Current() == Mode(1024, 768, 32, 60));
    }

    TEST_CASE_FIXTURE(Rig, "56 Hz is recorded as 60") {
        DisplayModeSettings nt(kWinXp, &driver);
        // The driver is asked for 56 Hz as given, but both the NT `VRefresh` and the 9x
        // `RefreshRate` record 60.
        nt.SwitchMode(800, 600, 16, 56, false);
        CHECK(NtValue("DefaultSettings.VRefresh") == 60);
        CHECK(ReadText(k9x, "RefreshRate") == "60");
        CHECK(driver.changes.back().refreshRate == 56);

        Install9xDriver(nullptr);
        DisplayModeSettings win98(kWin98, &driver);
        REQUIRE(win98.HasDriver());
        // On 9x with a driver entry, the mode key and the settings key record 60 and the `Default`
        // key records 0.
        win98.SwitchMode(800, 600, 32, 56, false);
        CHECK(ReadText(kModeKey, "RefreshRate") == "60");
        CHECK(ReadText(k9x, "RefreshRate") == "60");
        CHECK(ReadText(kDefaultKey, "RefreshRate") == "0");
    }

    TEST_CASE_FIXTURE(Rig, "Windows 9x records for a rate, the default rate and the optimal rate") {
        Install9xDriver(nullptr);
        DisplayModeSettings modes(kWin98, &driver);
        REQUIRE(modes.HasDriver());

        // 75 Hz is recorded in the mode key and the settings key, and `Default` gets 0.
        modes.SwitchMode(800, 600, 32, 75, false);
        CHECK(ReadText(k9x, "Resolution") == "800,600");
        CHECK(ReadText(k9x, "BitsPerPixel") == "32");
        CHECK(ReadText(kModeKey, "RefreshRate") == "75");
        CHECK(ReadText(k9x, "RefreshRate") == "75");
        CHECK(ReadText(kDefaultKey, "RefreshRate") == "0");
        CHECK_FALSE(ValueExists(kNt, "DefaultSettings.XResolution"));

        // -1 (Optimal) removes the mode key's rate and writes -1 to both the settings key and
        // `Default`.
        modes.SwitchMode(800, 600, 32, -1, false);
        CHECK_FALSE(ValueExists(kModeKey, "RefreshRate"));
        CHECK(ReadText(k9x, "RefreshRate") == "-1");
        CHECK(ReadText(kDefaultKey, "RefreshRate") == "-1");

        // Switching to 75 first makes sure the records exist, so the 0 (Adapter Default) switch is
        // shown to remove them rather than just find them missing.
        modes.SwitchMode(800, 600, 32, 75, false);
        modes.SwitchMode(800, 600, 32, 0, false);
        CHECK_FALSE(ValueExists(kModeKey, "RefreshRate"));
        CHECK_FALSE(ValueExists(k9x, "RefreshRate"));
        CHECK(ReadText(kDefaultKey, "RefreshRate") == "0");
    }

    TEST_CASE_FIXTURE(Rig, "width 0 takes the mode key of the mode in force") {
        Install9xDriver(nullptr);
        driver.screen = Mode(800, 600, 32, 60);
        DisplayModeSettings modes(kWin98, &driver);
        // A width of 0 takes size and depth from the mode in force (800x600x32), so 85 lands in
        // `kModeKey`.
        modes.SwitchMode(0, 0, 0, 85, false);
        CHECK(ReadText(kModeKey, "RefreshRate") == "85");
    }

    TEST_CASE_FIXTURE(Rig, "without the board's driver entry no class key is written") {
        DisplayModeSettings modes(kWinXp, &driver);
        CHECK_FALSE(modes.HasDriver());
        // With no driver entry, the driver key is empty. The three paths are what joining an empty
        // driver key with `MODES` or `Default` would produce.
        modes.SwitchMode(800, 600, 32, 75, false);
        Registry hklm(HKEY_LOCAL_MACHINE);
        CHECK_FALSE(hklm.KeyExists("System\\CurrentControlSet\\Services\\Class\\\\MODES"));
        CHECK_FALSE(hklm.KeyExists("System\\CurrentControlSet\\Services\\Class\\MODES"));
        CHECK_FALSE(hklm.KeyExists("System\\CurrentControlSet\\Services\\Class\\Default"));
    }
}

TEST_SUITE("mode switch on this system") {
    // Wine on a virtual screen lists only the current size and refuses a
    // change to any other (the 32-bit loader refuses even the same size).
    // Whatever the system answers, the result and the records follow it.
    TEST_CASE_FIXTURE(Rig, "the system's own modes") {
        // The real system, answered without a user.
        struct Real : FakeDisplay {
            // Enumeration and the screen mode come from the real system. `ChangeMode` still
            // records every request and forwards it only because `realSwitch` is set, and
            // `Confirm` still answers from `answer`.
            bool EnumMode(uint16_t index, DisplayMode& mode) override { return DisplaySystem::EnumMode(index, mode); }
            DisplayMode ScreenMode() override { return DisplaySystem::ScreenMode(); }
        } system;
        system.realSwitch = true;
        DisplayModeSettings modes(kWinXp, &system);
        const DisplayMode now = modes.Current();
        MESSAGE("mode in force " << now.width << "x" << now.height << "x" << now.bitsPerPixel << " @" << now.refreshRate
                                 << ", " << modes.Table().Modes().size() << " modes listed");
        // Everything that follows assumes the mode in force is in the table.
        REQUIRE(modes.Table().FindResolution(now.width, now.height) >= 0);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        CHECK(ListWindow::Selected(w.resolutions) == DisplayModeSettings::ResolutionText(now.width, now.height));

        // The same size again, confirmed: kept and recorded when the system
        // took it.
        system.answer = FakeDisplay::Answer::Yes;
        // Rate 0 asks for the adapter default. Whether this succeeds depends on the system, so
        // every check follows `results[0]`.
        const bool same = modes.SwitchMode(now.width, now.height, now.bitsPerPixel, 0, true);
        REQUIRE(system.results.size() == 1);
        MESSAGE("the same size answered " << system.results[0]);
        CHECK(same == (system.results[0] == DISP_CHANGE_SUCCESSFUL));
        CHECK(system.confirmations == (same ? 1 : 0));
        if (same) {
            CHECK(modes.Current() == Mode(now.width, now.height, now.bitsPerPixel, 0));
            CHECK(NtRecord() == Mode(now.width, now.height, now.bitsPerPixel, 0));
        } else {
            CHECK(modes.Current() == now);
            CHECK_FALSE(ValueExists(kNt, "DefaultSettings.XResolution"));
        }
        const DisplayMode kept = modes.Current();

        // A size the screen does not offer, answered No: refused, or taken
        // back; either way the mode before stays, and so do its records.
        system.answer = FakeDisplay::Answer::No;
        // The system may refuse 640x480, leaving two results, or take it and then switch back
        // after No, which gives a third change.
        CHECK_FALSE(modes.SwitchMode(640, 480, now.bitsPerPixel, 60, true));
        REQUIRE(system.results.size() >= 2);
        MESSAGE("640x480 answered " << system.results[1]);
        // The mode before is read from the system again, which reports the
        // rate it chose for "adapter default": size and depth must match.
        const auto sameSize = [](const DisplayMode& a, const DisplayMode& b) {
            return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
        };
        if (system.results[1] == DISP_CHANGE_SUCCESSFUL) {
            REQUIRE(system.results.size() == 3);
            CHECK(sameSize(system.changes[2], kept));
        } else {
            CHECK(system.results.size() == 2);
        }
        // The mode read back can carry a different rate, so only size and depth are compared.
        CHECK(sameSize(modes.Current(), kept));
        if (same) CHECK(NtRecord() == kept);
        else CHECK_FALSE(ValueExists(kNt, "DefaultSettings.XResolution"));
        // The real screen is read separately from the fake to confirm that the desktop size is
        // back where it was.
        const DisplayMode after = DisplaySystem::Real().ScreenMode();
        CHECK(after.width == now.width);
        CHECK(after.height == now.height);
    }
}
