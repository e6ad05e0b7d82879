// The HDTV program's own logic: the desktop mode with its rate choice on a
// display driver of given modes, the display-properties candidates, the
// window shape of a mask, the Run value and the start-up switch.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hdtv/CHdtvApp.h"
#include "hdtv/CShapedDialog.h"
#include "hdtv/DesktopMode.h"
#include "display/DisplayModeSettings.h"
#include "hdtv/DisplayProperties.h"
#include "tests/display/FakeDisplay.h"
#include "hdtv/HdtvDesktop.h"
#include "hdtv/HdtvRun.h"
#include "hdtv/KeyScript.h"
#include "Include/base/Registry.h"
#include "Include/win/Handles.h"

namespace {

// 720p needs 1080 x 720: of these the first wide and high enough is
// 1152 x 864, listing 60, 70, 72 and 85 Hz.
std::vector<DisplayMode> Driver() {
    return {Mode(640, 480, 32, 60),   Mode(800, 600, 16, 60),  Mode(800, 600, 32, 60),  Mode(800, 600, 32, 75),
            Mode(800, 600, 32, 100),  Mode(1024, 768, 32, 60), Mode(1024, 768, 32, 75), Mode(1152, 864, 32, 85),
            Mode(1152, 864, 32, 60),  Mode(1152, 864, 32, 72), Mode(1152, 864, 32, 70), Mode(1152, 864, 16, 60),
            Mode(1280, 1024, 32, 60), Mode(1920, 1080, 16, 60)};
}

std::vector<DisplayMode> Adjust(const DisplayMode& screen, int width, int height,
                                const std::vector<DisplayMode>& refused = {}) {
    FakeDisplay display;
    display.modes = Driver();
    display.screen = screen;
    display.refused = refused;
    KeyScript player;
    WindowList windows;
    DisplayProperties properties(player, windows, false);
    HdtvDesktop desktop(properties, kWinXp, &display);
    desktop.AdjustDesktopMode(width, height);
    return display.changes;
}

}  // namespace

TEST_CASE("desktop mode: the rate nearest below the current one that the target lists") {
    ClearDriverRecords();
    struct Case {
        int current;
        int chosen;
    };
    const Case cases[] = {{75, 72}, {100, 85}, {0, 0}, {1, -1}, {60, 60}, {85, 85}, {59, -1}};
    for (const Case& c : cases) {
        CAPTURE(c.current);
        std::vector<DisplayMode> changes = Adjust(Mode(800, 600, 32, c.current), 1080, 720);
        REQUIRE(changes.size() == 1);
        CHECK(changes[0] == Mode(1152, 864, 32, c.chosen));
    }
    ClearDriverRecords();
}

TEST_CASE("desktop mode: large enough already, bounced to the next resolution at 60 Hz and back") {
    ClearDriverRecords();
    std::vector<DisplayMode> changes = Adjust(Mode(800, 600, 32, 75), 640, 480);
    REQUIRE(changes.size() == 2);
    CHECK(changes[0] == Mode(1024, 768, 32, 60));
    CHECK(changes[1] == Mode(800, 600, 32, 75));

    // The last listed resolution bounces onto itself.
    changes = Adjust(Mode(1920, 1080, 16, 60), 1920, 1080);
    REQUIRE(changes.size() == 2);
    CHECK(changes[0] == Mode(1920, 1080, 16, 60));
    CHECK(changes[1] == Mode(1920, 1080, 16, 60));
    ClearDriverRecords();
}

TEST_CASE("desktop mode: no switch to a resolution without the current depth, none when nothing is large enough") {
    ClearDriverRecords();
    // 1920 x 1080 lists only 16 bits: a 32-bit desktop stays as it is, a
    // 16-bit one is switched.
    CHECK(Adjust(Mode(800, 600, 32, 75), 1920, 1080).empty());
    std::vector<DisplayMode> changes = Adjust(Mode(800, 600, 16, 60), 1920, 1080);
    REQUIRE(changes.size() == 1);
    CHECK(changes[0] == Mode(1920, 1080, 16, 60));

    CHECK(Adjust(Mode(800, 600, 32, 75), 2048, 1536).empty());
    // The bounce from 1280 x 1024 would go to 1920 x 1080, which has no 32-bit mode.
    CHECK(Adjust(Mode(1280, 1024, 32, 60), 640, 480).empty());
    ClearDriverRecords();
}

TEST_CASE("desktop mode: a refused switch is not followed by another") {
    ClearDriverRecords();
    std::vector<DisplayMode> changes = Adjust(Mode(800, 600, 32, 75), 640, 480, {Mode(1024, 768, 32, 60)});
    REQUIRE(changes.size() == 1);
    CHECK(changes[0] == Mode(1024, 768, 32, 60));
    changes = Adjust(Mode(800, 600, 32, 75), 1080, 720, {Mode(1152, 864, 32, 72)});
    CHECK(changes.size() == 1);
    ClearDriverRecords();
}

TEST_CASE("rate list and rate choice") {
    ModeTable table;
    for (const DisplayMode& m : Driver()) table.Add(m);
    table.Add(Mode(1152, 864, 32, 1));  // a driver default mode
    table.Build(false);
    const int r = table.FindResolution(1152, 864);
    CHECK(DesktopMode::RateList(table, r, 32) == std::vector<int32_t>{0, -1, 60, 70, 72, 85});
    CHECK(DesktopMode::RateList(table, r, 8) == std::vector<int32_t>{0, -1});
    const std::vector<int32_t> rates{0, -1, 60, 70, 72, 85};
    CHECK(DesktopMode::ChooseRate(rates, -1) == -1);
    CHECK(DesktopMode::ChooseRate(rates, -5) == 0);
    CHECK(DesktopMode::ChooseRate(rates, 71) == 70);
}

namespace {

WindowEntry Entry(const char* title, const char* cls, const char* module, DWORD pid, uintptr_t window) {
    WindowEntry e;
    e.title = title;
    e.className = cls;
    e.modulePath = module;
    e.processId = pid;
    e.window = reinterpret_cast<HWND>(window);
    return e;
}

}  // namespace

TEST_CASE("display-properties candidates and target") {
    const DWORD self = 500;
    const std::vector<WindowEntry> list = {
        Entry("Program Manager", "Progman", "C:\\explorer.exe", 10, 1),
        Entry("Display Properties", "#32770", "C:\\rundll32.exe", 20, 2),  // first of its process
        Entry("Display Properties", "#32770", "", 20, 3),
        Entry("Other dialog", "#32770", "", 30, 4),
        Entry("Display Properties", "Static", "", 20, 5),  // not a dialog
        Entry("Display Properties (2)", "#32770", "", 40, 6),
        Entry("Display Properties", "#32770", "", self, 7),  // this program's
        Entry("Display Properties", "#32770", "", 60, 8),    // another program's
    };
    const std::vector<DWORD> hosts = {20, 30, 40, self};
    std::vector<DisplayProperties::Candidate> c = DisplayProperties::Candidates(list, hosts, self);
    REQUIRE(c.size() == 3);
    CHECK(c[0].window == reinterpret_cast<HWND>(3));
    CHECK(c[1].window == reinterpret_cast<HWND>(4));
    CHECK(c[2].window == reinterpret_cast<HWND>(6));
    CHECK(c[2].processId == 40);
    CHECK(DisplayProperties::Candidates(list, {}, self).empty());

    // The later of two matching windows; the name with case.
    CHECK(DisplayProperties::Target(c, "Display Properties") == 2);
    CHECK(DisplayProperties::Target(c, "display properties") == -1);
    CHECK(DisplayProperties::Target(c, "Other") == 1);
    // An empty name picks nothing.
    CHECK(DisplayProperties::Target(c, "") == -1);
    CHECK(DisplayProperties::Target({}, "") == -1);

    std::vector<WindowEntry> many(300, Entry("Display Properties", "#32770", "", 20, 9));
    CHECK(DisplayProperties::Candidates(many, hosts, self).size() == DisplayProperties::kMaxCandidates);
}

TEST_CASE("display-properties hosts: the started process and what it started, else the control-panel hosts") {
    auto P = [](DWORD id, DWORD parent, const char* exe) {
        ProcessInfo p;
        p.id = id;
        p.parentId = parent;
        p.exeName = exe;
        return p;
    };
    const std::vector<ProcessInfo> processes = {P(4, 0, "System"),
                                                P(10, 4, "explorer.exe"),
                                                P(21, 10, "CONTROL.EXE"),
                                                P(22, 21, "rundll32.exe"),
                                                P(23, 22, "helper.exe"),
                                                P(30, 21, "old.exe"),  // parent id reused
                                                P(40, 10, "rundll32.exe"),
                                                P(50, 51, "a.exe"),
                                                P(51, 50, "b.exe"),  // a loop
                                                P(60, 10, "C:\\WINDOWS\\control.exe"),
                                                P(70, 10, "hdtvprobe.exe")};
    struct Case {
        const char* what;
        DWORD started;
        std::vector<DWORD> before, hosts;
    };
    const Case cases[] = {
        {"control.exe and its children", 21, {4, 10, 30, 40, 50, 51, 60, 70}, {21, 22, 23}},
        {"a process that ran before is no child", 21, {4, 10, 22, 30}, {21}},
        {"a started process that started nothing", 70, {4, 10}, {70}},
        {"parent ids in a loop", 50, {}, {50, 51}},
        {"started, but not in the list (no snapshot)", 99, {}, {99}},
        {"nothing started: the control-panel hosts", 0, {}, {21, 22, 40, 60}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        std::vector<DWORD> hosts = DisplayProperties::Hosts(processes, c.started, c.before);
        std::sort(hosts.begin(), hosts.end());
        CHECK(hosts == c.hosts);
    }
    CHECK(DisplayProperties::Hosts({}, 0, {}).empty());
}

namespace {

// A 24-bit bitmap from rows of '#' (black) and '.' (white) or 'n' (near
// white, 239) or 'g' (grey, 238).
HBITMAP MaskOf(const std::vector<std::string>& rows) {
    const int w = int(rows[0].size()), h = int(rows.size());
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            const uint32_t v = c == '.' ? 255 : c == 'n' ? 239 : c == 'g' ? 238 : 0;
            pixels[size_t(y) * size_t(w) + size_t(x)] = (v << 16) | (v << 8) | v;
        }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

std::vector<std::string> Inside(HRGN region, int w, int h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) row += PtInRegion(region, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST_CASE("window region from a mask") {
    SUBCASE("no transparent pixel: the full rectangle") {
        const win::AutoBitmap mask(MaskOf({"ggg", "ggg"}));
        const win::AutoRgn region(CShapedDialog::BuildWindowRegion(mask.Get(), RGB(255, 255, 255)));
        REQUIRE(region.Get());
        const win::AutoRgn full(CreateRectRgn(0, 0, 3, 2));
        CHECK(EqualRgn(region.Get(), full.Get()));
    }
    SUBCASE("white and near white are outside") {
        const std::vector<std::string> rows = {".##n.", "#####", "n#.#g"};
        const win::AutoBitmap mask(MaskOf(rows));
        const win::AutoRgn region(CShapedDialog::BuildWindowRegion(mask.Get(), RGB(255, 255, 255)));
        REQUIRE(region.Get());
        CHECK(Inside(region.Get(), 5, 3) == std::vector<std::string>{".##..", "#####", ".#.##"});
    }
    SUBCASE("more runs than one batch holds") {
        std::vector<std::string> rows(120, std::string());
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 100; ++x) rows[size_t(y)] += ((x + y) % 2) ? '.' : '#';
        const win::AutoBitmap mask(MaskOf(rows));
        const win::AutoRgn region(CShapedDialog::BuildWindowRegion(mask.Get(), RGB(255, 255, 255)));
        REQUIRE(region.Get());
        CHECK(Inside(region.Get(), 100, 120) == rows);
    }
    CHECK(CShapedDialog::BuildWindowRegion(nullptr, RGB(255, 255, 255)) == nullptr);
}

TEST_CASE("start-up switch on the command line") {
    struct Case {
        const char* line;
        bool startup;
    };
    const Case cases[] = {{"-startup", true},   {"-STARTUP", true}, {"-StartUp", true}, {"-startup ", false},
                          {" -startup", false}, {"", false},        {"startup", false}, {"-startup -x", false}};
    for (const Case& c : cases) {
        CAPTURE(c.line);
        CHECK(CHdtvApp::IsStartupCommand(c.line) == c.startup);
    }
}

TEST_CASE("Run value HDTVStartup") {
    CHECK(HdtvRun::Command("C:\\Program Files\\HDTV\\HDTV.exe") == "\"C:\\Program Files\\HDTV\\HDTV.exe\" -startup");
    CHECK(HdtvRun::Command("\"C:\\HDTV.exe\"") == "\"C:\\HDTV.exe\" -startup");

    HdtvRun::Remove();
    CHECK_FALSE(HdtvRun::IsRegistered());
    CHECK(HdtvRun::Remove());  // a missing value is no error
    REQUIRE(HdtvRun::Register("C:\\Orvo\\HDTV.exe"));
    CHECK(HdtvRun::IsRegistered());
    std::string text;
    Registry(HKEY_LOCAL_MACHINE).ReadString(HdtvRun::kRunKey, "HDTVStartup", text);
    CHECK(text == "\"C:\\Orvo\\HDTV.exe\" -startup");
    CHECK(HdtvRun::Remove());
    CHECK_FALSE(HdtvRun::IsRegistered());
}
