// The timer's schedule, the element commands' panels and pages, the doors'
// movement and the tray icon's record.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Tacmon/skin/Doors.h"
#include "Include/base/Seams.h"
#include "Tacmon/app/RefreshTicker.h"
#include "Tacmon/panels/SettingPanels.h"
#include "Tacmon/app/CMainFrame.h"
#include "Include/controls/SystemTray.h"

// With the window shown (Tick(false)), the full-refresh bit comes on every third tick: 3, 6 and 9
// of nine ticks.
TEST_CASE("shown window: full refresh every third tick") {
    RefreshTicker ticker;
    std::vector<int> refreshes;
    for (int tick = 1; tick <= 9; ++tick)
        if (ticker.Tick(false) & RefreshTicker::kRefreshAll) refreshes.push_back(tick);
    CHECK(refreshes == std::vector<int>{3, 6, 9});
}

TEST_CASE("tray: clock packet every third tick, quiet refresh every fifteenth") {
    RefreshTicker ticker;
    std::vector<int> packets, quiet;
    // In the tray (Tick(true)) no tick asks for a full refresh. Over 45 ticks a clock packet comes
    // at each multiple of 3 (15 of them, the first at 3) and a quiet refresh at each multiple of
    // 15.
    for (int tick = 1; tick <= 45; ++tick) {
        const int a = ticker.Tick(true);
        CHECK((a & RefreshTicker::kRefreshAll) == 0);
        if (a & RefreshTicker::kClockPacket) packets.push_back(tick);
        if (a & RefreshTicker::kRefreshQuiet) quiet.push_back(tick);
    }
    CHECK(quiet == std::vector<int>{15, 30, 45});
    CHECK(packets.size() == 15);
    CHECK(packets.front() == 3);
}

TEST_CASE("background argument") {
    // Only the exact strings "-M" and "-m" count. Extra text after them, an empty string or a null
    // pointer all give false.
    CHECK(RefreshTicker::IsBackgroundArgument("-M"));
    CHECK(RefreshTicker::IsBackgroundArgument("-m"));
    CHECK_FALSE(RefreshTicker::IsBackgroundArgument("-M -x"));
    CHECK_FALSE(RefreshTicker::IsBackgroundArgument(""));
    CHECK_FALSE(RefreshTicker::IsBackgroundArgument("-startup"));
    CHECK_FALSE(RefreshTicker::IsBackgroundArgument(nullptr));
}

TEST_CASE("element commands and their panels") {
    struct Case {
        int id;
        UINT templateId;
        const char* page;
    };
    // Each row pairs an element command id with the dialog template and help page that FindCommand
    // returns for it. Several ids share one panel, such as 5107 and 5109.
    const Case cases[] = {
        {5005, 141, "ABOUT.HTM"},         {5006, 131, "PREFERENCE.HTM"},  {5118, 140, "SMARTFAN.HTM"},
        {5008, 135, "MONITOR.HTM"},       {5106, 137, "COREVOLTAGE.HTM"}, {5107, 144, "MEMORYVOLTAGE.HTM"},
        {5109, 144, "MEMORYVOLTAGE.HTM"}, {5103, 138, "TEMPERATURE.HTM"}, {5105, 138, "TEMPERATURE.HTM"},
        {5100, 140, "SMARTFAN.HTM"},      {5115, 139, "OVERCLOCK.HTM"},   {5117, 139, "OVERCLOCK.HTM"}};
    for (const Case& c : cases) {
        CAPTURE(c.id);
        const SettingPanels::Command* command = SettingPanels::FindCommand(c.id);
        REQUIRE(command != nullptr);
        CHECK(command->templateId == c.templateId);
        CHECK(std::string(command->page) == c.page);
    }
    // Volt5 only opens the doors; the status line and the others show nothing.
    for (int id : {5110, 5119, 5001, 5002, 5003, 5999}) CHECK(SettingPanels::FindCommand(id) == nullptr);
    // Every panel of the element table is created (when built).
    for (const SettingPanels::Command* c : {SettingPanels::FindCommand(5005), SettingPanels::FindCommand(5115)}) {
        bool listed = false;
        for (const auto& row : SettingPanels::kPanels) listed = listed || row.templateId == c->templateId;
        CHECK(listed);
    }
}

TEST_CASE("door steps") {
    // The checks fit offsets of 0, 10, 20 and so on, up to the width rounded down to a multiple of
    // 10. So 95 gives ten offsets ending at 90, 9 gives only 0, 200 gives 21 and 310 ends at 310.
    CHECK(Doors::Offsets(95).size() == 10);
    CHECK(Doors::Offsets(95).back() == 90);
    CHECK(Doors::Offsets(9) == std::vector<int>{0});
    CHECK(Doors::Offsets(200).size() == 21);
    CHECK(Doors::Offsets(310).back() == 310);
}

namespace {

// Default handling is enough, because the view only has to exist as a parent for the doors.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcA(h, m, w, l); }

int g_sleeps = 0;
// Stands in for the doors' pauses through the sleep seam, one per step, so the test counts the
// steps without waiting.
void CountSleep(DWORD) { ++g_sleeps; }

// GetWindowRect gives screen coordinates, and mapping both corner points into the parent gives the
// child's place in the parent's client area.
RECT RectIn(HWND child, HWND parent) {
    RECT rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

}  // namespace

TEST_CASE("doors slide apart and back to their places") {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "DoorTestView";
    ::RegisterClassA(&wc);
    HWND view =
        ::CreateWindowExA(0, "DoorTestView", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance, nullptr);
    REQUIRE(view);
    // Two doors 95 wide sit side by side at 10 and 105. The help child starts without WS_VISIBLE.
    HWND left = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 40, 95, 350, view, nullptr, wc.hInstance,
                                  nullptr);
    HWND right = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 105, 40, 95, 350, view, nullptr,
                                   wc.hInstance, nullptr);
    HWND help = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 20, 40, 100, 100, view, nullptr, wc.hInstance, nullptr);

    Doors doors;
    // Installed before any movement so every pause goes to CountSleep. It is reset to nullptr at
    // the end.
    seam::SetSleep(&CountSleep);
    doors.Attach(view, left, right, help);
    g_sleeps = 0;
    doors.SetDoors(true);
    // Opening a 95-pixel door moves it 90 pixels in ten paused steps: the left door goes to 10 -
    // 90 = -80 and the right to 105 + 90 = 195. The tops stay put and the help child is shown.
    CHECK(g_sleeps == 10);
    CHECK(doors.IsOpen());
    CHECK(RectIn(left, view).left == 10 - 90);
    CHECK(RectIn(right, view).left == 105 + 90);
    CHECK(RectIn(left, view).top == 40);
    CHECK((::GetWindowLongA(help, GWL_STYLE) & WS_VISIBLE) != 0);

    g_sleeps = 0;
    doors.SetDoors(true);  // already open: no movement
    CHECK(g_sleeps == 0);
    CHECK(RectIn(left, view).left == -80);

    // Closing takes the same ten steps back to 10 and 105, and hides the help child again.
    doors.SetDoors(false);
    CHECK_FALSE(doors.IsOpen());
    CHECK(g_sleeps == 10);
    CHECK(RectIn(left, view).left == 10);
    CHECK(RectIn(right, view).left == 105);
    CHECK((::GetWindowLongA(help, GWL_STYLE) & WS_VISIBLE) == 0);
    seam::SetSleep(nullptr);
    ::DestroyWindow(view);
}

TEST_CASE("tray icon record") {
    CSystemTray tray;
    const std::string longTip(80, 'x');
    REQUIRE(tray.Create(nullptr, 32778, longTip.c_str(), ::LoadIconA(nullptr, IDI_APPLICATION), 128, true));
    // The 80-character tip is cut to 63 characters.
    CHECK(tray.GetTooltipText() == std::string(63, 'x'));
    CHECK_FALSE(tray.IsIconShown());  // created hidden: not added
    // The id and callback message are kept as they were passed to Create.
    CHECK(tray.Id() == 128);
    CHECK(tray.CallbackMessage() == 32778);
    // The tray area is checked only for being a non-empty rectangle.
    const RECT area = CSystemTray::TrayAreaRect();
    CHECK(area.right > area.left);
    CHECK(area.bottom > area.top);
}

namespace {
std::vector<DWORD> g_notices;
bool g_notifyOk = false;
bool RecordNotify(DWORD message, const NOTIFYICONDATAA&) {
    g_notices.push_back(message);
    return g_notifyOk;
}
// For its lifetime, sends every notify call the tray makes to RecordNotify, which records the
// message and answers with g_notifyOk. The destructor removes the hook so no later test runs with
// it.
struct NotifyRecorder {
    explicit NotifyRecorder(bool ok) {
        g_notices.clear();
        g_notifyOk = ok;
        CSystemTray::SetNotifyHook(RecordNotify);
    }
    ~NotifyRecorder() { CSystemTray::SetNotifyHook(nullptr); }
};
}  // namespace

TEST_CASE("tray icon comes back when the taskbar is recreated") {
    NotifyRecorder rec(true);
    CSystemTray tray;
    REQUIRE(tray.Create(nullptr, 32778, "tip", ::LoadIconA(nullptr, IDI_APPLICATION), 128));
    REQUIRE(tray.IsIconShown());
    g_notices.clear();
    ::SendMessageA(tray.hwnd(), tray.TaskbarCreatedMessage(), 0, 0);
    // The taskbar-created message re-adds a shown icon with exactly one NIM_ADD.
    REQUIRE(g_notices.size() == 1);
    CHECK(g_notices[0] == DWORD(NIM_ADD));
    CHECK(tray.IsIconShown());

    // An icon the program hid stays away.
    REQUIRE(tray.HideIcon());
    g_notices.clear();
    ::SendMessageA(tray.hwnd(), tray.TaskbarCreatedMessage(), 0, 0);
    CHECK(g_notices.empty());
}

TEST_CASE("a tray icon the taskbar refused is added later") {
    NotifyRecorder rec(false);
    CSystemTray tray;
    // With the hook refusing, Create returns false but keeps the add pending and starts retrying.
    CHECK_FALSE(tray.Create(nullptr, 32778, "tip", ::LoadIconA(nullptr, IDI_APPLICATION), 128));
    CHECK(tray.IsAddPending());
    CHECK(tray.IsRetrying());

    SUBCASE("when the taskbar appears") {
        g_notifyOk = true;
        ::SendMessageA(tray.hwnd(), tray.TaskbarCreatedMessage(), 0, 0);
        // The taskbar-created message with the hook accepting adds the icon and clears both the
        // pending add and the retry.
        CHECK(tray.IsIconShown());
        CHECK_FALSE(tray.IsAddPending());
        CHECK_FALSE(tray.IsRetrying());
    }
    SUBCASE("on the retry timer, for a bounded number of tries") {
        g_notices.clear();
        for (int i = 0; i < CSystemTray::kMaxRetries + 5; ++i)
            ::SendMessageA(tray.hwnd(), WM_TIMER, CSystemTray::kRetryTimer, 0);
        // After kMaxRetries + 5 timer messages the retrying flag is off but the add stays pending,
        // and a later timer message sent directly still tries and succeeds.
        CHECK(g_notices.size() == size_t(CSystemTray::kMaxRetries + 5));  // each tick tries once
        CHECK_FALSE(tray.IsRetrying());
        CHECK(tray.IsAddPending());
        g_notifyOk = true;
        ::SendMessageA(tray.hwnd(), WM_TIMER, CSystemTray::kRetryTimer, 0);
        CHECK(tray.IsIconShown());
    }
}

TEST_CASE("tray menu: Maximize whenever the window is hidden or minimised") {
    struct Case {
        bool iconic, visible, maximize, minimize;
    } cases[] = {
        {false, true, false, true},   // shown
        {false, false, true, false},  // hidden into the tray from the menu
        {true, false, true, false},   // the skin's Minimize button: minimised and hidden
        {true, true, true, false},    // minimised on the taskbar
    };
    for (const Case& c : cases) {
        CAPTURE(c.iconic);
        CAPTURE(c.visible);
        bool maximize = false, minimize = false;
        // Maximize is on whenever the window is minimised or hidden. Minimize is on only when the
        // window is shown and not minimised.
        CMainFrame::TrayMenuStates(c.iconic, c.visible, maximize, minimize);
        CHECK(maximize == c.maximize);
        CHECK(minimize == c.minimize);
    }
}
