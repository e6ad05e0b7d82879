// The "Monitor Settings" panel driven through its real dialog on a test host.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "display/DisplayModeSettings.h"
#include "FakeDisplay.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/PanelTestHost.h"
#include "Tacmon/panels/MonitorDlg.h"
#include "Include/base/MsgHandle.h"
#include "Tacmon/res/resource_monitor.h"

using testsupport::BoxRecorder;

namespace {

// Fixture for each test case, with members built top to bottom: the host first, then the panel,
// which is given the host's address, then the fake driver. They are destroyed in reverse order, so
// the panel goes before the host it points to.
struct PanelRig {
    PanelTestHost host;
    MonitorDlg panel{&host};
    FakeDisplay driver;

    PanelRig() {
        // REQUIRE ends the test case at once if the dialog window cannot be made under the host's
        // window. Every later call here relies on panel.hwnd().
        REQUIRE(panel.CreatePanel(host.hwnd()));
        panel.SetSwitchDelay(0);
        // Called here and again in the destructor, so records left by one test case never reach
        // the next.
        ClearDriverRecords();
        // The four modes give two screen areas. 800x600 offers 16 and 32 bit colour, and 800x600
        // at 32 bit offers 60 and 75 Hz. The list contents the tests expect all follow from this
        // set.
        driver.modes = {Mode(800, 600, 16, 60), Mode(800, 600, 32, 60), Mode(800, 600, 32, 75),
                        Mode(1024, 768, 32, 60)};
        // The mode in force is one of the listed modes, so the panel can preselect it (checked
        // right after Open in the mode-switch test).
        driver.screen = Mode(1024, 768, 32, 60);
    }
    ~PanelRig() { ClearDriverRecords(); }
    // Handle of the panel's child control with this id, or null if there is none.
    HWND List(int id) const { return ::GetDlgItem(panel.hwnd(), id); }
    // The user picks entry `index` of list `id`.
    void Pick(int id, int index) {
        ::SendMessageA(List(id), CB_SETCURSEL, WPARAM(index), 0);
        ::SendMessageA(panel.hwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(List(id)));
    }
    // Sends the panel the same WM_COMMAND a click on button `id` would, synchronously, so the
    // effects can be checked on the next line.
    void Press(int id) {
        ::SendMessageA(panel.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(panel.hwnd(), id)));
    }
};

}  // namespace

TEST_SUITE("monitor settings panel") {
    // 1005 is the control whose text must read "Monitor Settings". The three lists must be combo
    // boxes, OK and Cancel must exist, and the panel must stay hidden until opened.
    TEST_CASE_FIXTURE(PanelRig, "the panel's face") {
        char title[64] = {};
        ::GetDlgItemTextA(panel.hwnd(), 1005, title, sizeof title);
        CHECK(std::string(title) == "Monitor Settings");
        for (int id : {IDC_MON_AREA, IDC_MON_COLOR, IDC_MON_RATE}) {
            char cls[32] = {};
            ::GetClassNameA(List(id), cls, sizeof cls);
            // Class names are compared without regard to case.
            CHECK(lstrcmpiA(cls, "ComboBox") == 0);
        }
        CHECK(::GetDlgItem(panel.hwnd(), IDOK) != nullptr);
        CHECK(::GetDlgItem(panel.hwnd(), IDCANCEL) != nullptr);
        CHECK_FALSE(::IsWindowVisible(panel.hwnd()));
    }

    // Trace: the four modes collapse to two areas. Picking area 0 (800x600) gives colours 16 and
    // 32 and keeps the first selected. Picking colour 1 (32 bit) gives rates 60 and 75. Picking
    // rate 1 makes OK apply 800x600x32@75 once and confirm it once.
    TEST_CASE_FIXTURE(PanelRig, "the user picks a mode, OK switches and shuts the doors") {
        DisplayModeSettings modes(kWinXp, &driver);
        panel.InitPanel(&modes);
        panel.Open();
        CHECK(ListWindow::Texts(List(IDC_MON_AREA)) == std::vector<std::string>{"800x600", "1024x768"});
        CHECK(ListWindow::Selected(List(IDC_MON_AREA)) == "1024x768");
        CHECK(ListWindow::Selected(List(IDC_MON_COLOR)) == "True Color(32 bit)");

        Pick(IDC_MON_AREA, 0);
        CHECK(ListWindow::Texts(List(IDC_MON_COLOR)) ==
              std::vector<std::string>{"High Color(16 bit)", "True Color(32 bit)"});
        CHECK(ListWindow::Selected(List(IDC_MON_COLOR)) == "High Color(16 bit)");  // first entry stays
        Pick(IDC_MON_COLOR, 1);
        CHECK(ListWindow::Texts(List(IDC_MON_RATE)) == std::vector<std::string>{"60Hz", "75Hz"});
        Pick(IDC_MON_RATE, 1);
        Press(IDOK);

        // REQUIRE, not CHECK, so changes[0] below is never read from an empty vector.
        REQUIRE(driver.changes.size() == 1);
        CHECK(driver.changes[0] == Mode(800, 600, 32, 75));
        CHECK(driver.confirmations == 1);
        CHECK_FALSE(::IsWindowVisible(panel.hwnd()));
        // Closing leaves exactly one entry in host.doors, and it is false.
        CHECK(host.doors == std::vector<bool>{false});
    }

    TEST_CASE_FIXTURE(PanelRig, "Cancel switches nothing") {
        DisplayModeSettings modes(kWinXp, &driver);
        panel.InitPanel(&modes);
        panel.Open();
        Pick(IDC_MON_AREA, 0);
        // Cancel drops the area picked above. No mode reaches the driver, yet the host gets the
        // same single false entry as with OK.
        Press(IDCANCEL);
        CHECK(driver.changes.empty());
        CHECK_FALSE(::IsWindowVisible(panel.hwnd()));
        CHECK(host.doors == std::vector<bool>{false});
    }

    // The panel is not opened here, so OK sees the preselected mode, which equals the screen mode.
    // Nothing is switched or confirmed, but the host is still told once.
    TEST_CASE_FIXTURE(PanelRig, "OK with the mode in force switches nothing") {
        DisplayModeSettings modes(kWinXp, &driver);
        panel.InitPanel(&modes);
        Press(IDOK);
        CHECK(driver.changes.empty());
        CHECK(driver.confirmations == 0);
        CHECK(host.doors == std::vector<bool>{false});
    }

    TEST_CASE_FIXTURE(PanelRig, "without a display-mode object the lists are empty and OK only closes") {
        DisplayModeSettings modes(kWinXp, &driver);
        panel.InitPanel(&modes);
        // The cast picks the InitPanel overload that takes a GraphicsCard pointer. Passing null
        // there empties lists filled by the call above.
        panel.InitPanel(static_cast<GraphicsCard*>(nullptr));
        CHECK(ListWindow::Texts(List(IDC_MON_AREA)).empty());
        CHECK(ListWindow::Texts(List(IDC_MON_RATE)).empty());
        // Picking entry 0 of an empty list selects nothing, so OK has no mode to apply.
        Pick(IDC_MON_AREA, 0);
        Press(IDOK);
        CHECK(driver.changes.empty());
        CHECK(host.doors == std::vector<bool>{false});
    }

    TEST_CASE_FIXTURE(PanelRig, "OK that switches nothing says so") {
        // Collects the texts of message boxes the panel shows while it is alive.
        BoxRecorder recorder;  // the panel's message boxes, answered at once
        DisplayModeSettings modes(kWinXp, &driver);
        // doctest reruns the whole test case once for each SUBCASE, so the fixture, recorder and
        // modes are fresh in each one.
        SUBCASE("nothing selected: the panel stays open for a choice") {
            // With 640x480 in force nothing can be preselected, so OK finds no complete choice.
            driver.screen = Mode(640, 480, 32, 60);  // not in the lists
            panel.InitPanel(&modes);
            panel.Open();
            Press(IDOK);
            CHECK(recorder.Texts() ==
                  std::vector<std::string>{"Choose a screen area, colors and a refresh rate first."});
            // Reads the panel's own WS_VISIBLE bit, since IsWindowVisible also depends on the host
            // window being visible.
            CHECK((::GetWindowLongA(panel.hwnd(), GWL_STYLE) & WS_VISIBLE) != 0);
            CHECK(host.doors.empty());
            CHECK(driver.changes.empty());
        }
        SUBCASE("a mode the display refuses") {
            // Picking area 0 leaves the first colour and rate selected, 16 bit at 60 Hz, which is
            // exactly the refused mode.
            driver.refused = {Mode(800, 600, 16, 60)};
            panel.InitPanel(&modes);
            panel.Open();
            Pick(IDC_MON_AREA, 0);
            Press(IDOK);
            CHECK(recorder.Texts() ==
                  std::vector<std::string>{"The display did not take this mode. Nothing was changed."});
            CHECK_FALSE(::IsWindowVisible(panel.hwnd()));
            CHECK(host.doors == std::vector<bool>{false});
        }
        // The first OK matches the screen mode and shows nothing. After re-initialising, area 0
        // applies 800x600x16@60, which is accepted and confirmed without a box.
        SUBCASE("the same mode and a kept switch need no word") {
            panel.InitPanel(&modes);
            Press(IDOK);
            panel.InitPanel(&modes);
            Pick(IDC_MON_AREA, 0);
            Press(IDOK);
            CHECK(driver.changes.size() == 1);
            CHECK(recorder.boxes.empty());
        }
    }
}
