// The three dependent lists of the Monitor Settings panel and the choice
// they make.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "display/DisplayModeSettings.h"
#include "FakeDisplay.h"
#include "Include/base/Registry.h"

using Texts = std::vector<std::string>;

TEST_SUITE("mode lists") {
    TEST_CASE("the lists open on the mode in force") {
        FakeDisplay driver;
        // 1024x768 has only 32 bits and 800x600 has 16 and 32, so the resolution list holds two
        // entries. For 800x600 at 32 bits the rate list is 60, 75 and 85 Hz.
        driver.modes = {Mode(800, 600, 32, 60), Mode(800, 600, 32, 75), Mode(800, 600, 32, 85), Mode(800, 600, 16, 60),
                        Mode(1024, 768, 32, 60)};
        driver.screen = Mode(800, 600, 32, 75);
        DisplayModeSettings modes(kWinXp, &driver);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        CHECK(ListWindow::Texts(w.resolutions) == Texts{"800x600", "1024x768"});
        CHECK(ListWindow::Selected(w.resolutions) == "800x600");
        CHECK(ListWindow::Texts(w.colours) == Texts{"High Color(16 bit)", "True Color(32 bit)"});
        CHECK(ListWindow::Selected(w.colours) == "True Color(32 bit)");
        CHECK(ListWindow::Texts(w.rates) == Texts{"60Hz", "75Hz", "85Hz"});
        CHECK(ListWindow::Selected(w.rates) == "75Hz");
        // `SelectedRate` is an index into the rate list, and 75 Hz is the second entry.
        CHECK(modes.SelectedRate() == 1);

        // The 16-bit depth has only 60 Hz: the rate moves down to it.
        ListWindow::Select(w.colours, 0);
        // The handler has to run by hand, because `Select` sends no notification. It rebuilds the
        // rate list for 16 bits, which has only 60 Hz, so index 0 is selected.
        modes.OnDepthChanged();
        CHECK(ListWindow::Texts(w.rates) == Texts{"60Hz"});
        CHECK(ListWindow::Selected(w.rates) == "60Hz");
        CHECK(modes.SelectedDepth() == 0);
        CHECK(modes.SelectedRate() == 0);
    }

    TEST_CASE("a mode in force that is not listed selects nothing") {
        FakeDisplay driver;
        driver.modes = {Mode(800, 600, 32, 60)};
        // The mode in force is missing from the resolution list, so nothing can be selected and
        // the depth and rate lists stay empty.
        driver.screen = Mode(1024, 768, 32, 60);
        DisplayModeSettings modes(kWinXp, &driver);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        CHECK(ListWindow::Texts(w.resolutions) == Texts{"800x600"});
        CHECK(ListWindow::Selection(w.resolutions) == -1);
        CHECK(ListWindow::Texts(w.colours).empty());
        CHECK(ListWindow::Texts(w.rates).empty());
        // With no selection, `ApplySelection` fails without calling `ChangeMode`.
        CHECK_FALSE(modes.ApplySelection());
        CHECK(driver.changes.empty());
    }

    TEST_CASE("from three depths with the third selected to two depths selects the second") {
        FakeDisplay driver;
        driver.modes = {Mode(1024, 768, 8, 60), Mode(1024, 768, 16, 60), Mode(1024, 768, 32, 60),
                        Mode(800, 600, 16, 60), Mode(800, 600, 32, 60),  Mode(800, 600, 32, 75)};
        driver.screen = Mode(1024, 768, 32, 60);
        DisplayModeSettings modes(kWinXp, &driver);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        // Index 2 among 8, 16 and 32 bits is the 32-bit entry.
        REQUIRE(ListWindow::Selection(w.colours) == 2);

        ListWindow::Select(w.resolutions, 0);  // 800x600
        // At 800x600 only 16 and 32 bits exist, so 32 bits is now at index 1. Its rates are 60 and
        // 75 Hz, and 60 Hz is selected.
        modes.OnResolutionChanged();
        CHECK(modes.SelectedResolution() == 0);
        CHECK(ListWindow::Texts(w.colours) == Texts{"High Color(16 bit)", "True Color(32 bit)"});
        CHECK(ListWindow::Selection(w.colours) == 1);
        CHECK(modes.SelectedDepth() == 1);
        CHECK(ListWindow::Texts(w.rates) == Texts{"60Hz", "75Hz"});
        CHECK(ListWindow::Selected(w.rates) == "60Hz");

        ListWindow::Select(w.rates, 1);
        modes.OnRateChanged();
        CHECK(modes.SelectedRate() == 1);
        driver.answer = FakeDisplay::Answer::Yes;
        // 800x600x32 at 75 Hz differs from the 1024x768 mode in force, so exactly one `ChangeMode`
        // call follows, and the Yes answer keeps it.
        CHECK(modes.ApplySelection());
        REQUIRE(driver.changes.size() == 1);
        CHECK(driver.changes[0] == Mode(800, 600, 32, 75));
        CHECK(modes.Current() == Mode(800, 600, 32, 75));
    }

    TEST_CASE("no resolution selected: the change of resolution does nothing") {
        FakeDisplay driver;
        driver.modes = {Mode(800, 600, 32, 60)};
        driver.screen = Mode(1024, 768, 32, 60);
        DisplayModeSettings modes(kWinXp, &driver);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        // No resolution is selected, so the handler leaves the colour list empty.
        modes.OnResolutionChanged();
        CHECK(modes.SelectedResolution() == -1);
        CHECK(ListWindow::Texts(w.colours).empty());
    }

    TEST_CASE("no acceptable mode: empty lists and no switch") {
        FakeDisplay driver;
        // Both modes fail the table filter (320 wide, 4 bits), so every list is empty. The
        // handlers must cope with empty lists, and no change or confirmation happens.
        driver.modes = {Mode(320, 200, 8, 60), Mode(800, 600, 4, 60)};
        DisplayModeSettings modes(kWinXp, &driver);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        CHECK(ListWindow::Texts(w.resolutions).empty());
        modes.OnResolutionChanged();
        modes.OnDepthChanged();
        modes.OnRateChanged();
        CHECK_FALSE(modes.ApplySelection());
        CHECK(driver.changes.empty());
        CHECK(driver.confirmations == 0);
    }

    TEST_CASE("Windows 9x rates come from the driver's mode keys") {
        ClearDriverRecords();
        // 9x modes carry rate 0 from enumeration. The rates come from the `MODES\32\800,600` value
        // written here, and the current rate 72 comes from `RefreshRate` in the 9x settings key.
        Install9xDriver("60,70,72,75");
        FakeDisplay driver;
        driver.modes = {Mode(800, 600, 32, 0), Mode(800, 600, 16, 0), Mode(640, 480, 8, 0)};
        driver.screen = Mode(800, 600, 32, 0);
        Registry(HKEY_LOCAL_MACHINE).WriteString(DisplayModeSettings::k9xSettingsKey, "RefreshRate", "72");
        DisplayModeSettings modes(kWin98, &driver);
        CHECK(modes.HasDriver());
        CHECK(modes.DriverKey() == kDriverKey);
        CHECK(modes.Current().refreshRate == 72);
        ListWindow w;
        modes.FillLists(w.resolutions, w.colours, w.rates);
        CHECK(ListWindow::Texts(w.rates) == Texts{"60Hz", "70Hz", "72Hz", "75Hz"});
        CHECK(ListWindow::Selected(w.rates) == "72Hz");
        // No mode key for 16 bits: 60 Hz alone.
        ListWindow::Select(w.colours, 0);
        // Only 800x600 at 32 bits has a mode key, so 16 bits falls back to 60 Hz alone.
        modes.OnDepthChanged();
        CHECK(ListWindow::Texts(w.rates) == Texts{"60Hz"});
        // The board entry is removed before `plain` is built, so `plain` finds no driver.
        ClearDriverRecords();

        // Without the board's entry: 60 Hz everywhere, no current rate.
        DisplayModeSettings plain(kWin98, &driver);
        CHECK_FALSE(plain.HasDriver());
        CHECK(plain.Current().refreshRate == 0);
        // Sorted by width, `Resolutions()[1]` is 800x600, and its `depths[1]` is 32 bits (16 comes
        // first).
        CHECK(plain.Table().Resolutions()[1].depths[1].rates == std::vector<int32_t>{60});
    }
}
