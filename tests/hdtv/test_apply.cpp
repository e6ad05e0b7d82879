// The apply sequences on the virtual board: what reaches the bus and the
// display library, and in which order the desktop steps and waits come.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "adapter/AtiPdl.h"
#include "hdtv/DesktopSteps.h"
#include "hdtv/HdtvApply.h"
#include "hdtv/HdtvBoard.h"
#include "HdtvBoardRig.h"
#include "hdtv/HdtvSettings.h"
#include "hdtv/TvOutput.h"

namespace {

// Everything an apply needs, on a private virtual board.
struct Rig {
    // Members are built in declaration order, so vboard exists before pdl is opened in the body.
    // Board and apply share the static PauseRecorder::Record, so every bus pause and every apply
    // wait lands in one list, in the order they happen.
    Rig() : board(pdl, &PauseRecorder::Record), tv(pdl.Library()), apply(board, tv, desktop, &PauseRecorder::Record) {
        pdl.SetSpeed(HdtvBoard::kBusSpeed);
        REQUIRE(pdl.Open());
        // The log and the static pause list are emptied after construction, so each test sees only
        // the traffic of the apply it runs. The pause list is shared by every Rig and would
        // otherwise still hold earlier tests' entries.
        vboard.ClearLog();
        PauseRecorder::pauses.clear();
    }
    HdtvBoardRig vboard;
    AtiPdl pdl;
    HdtvBoard board;
    TvOutput tv;
    RecordingDesktop desktop;
    HdtvApply apply;
};

// Keeps the lines that do not start with prefix; a line shorter than the prefix compares unequal
// and is kept. Filtering out "write" and then "read" leaves only the display-library calls, in
// their order.
std::vector<std::string> Without(const std::vector<std::string>& log, const char* prefix) {
    std::vector<std::string> rest;
    for (const std::string& l : log)
        if (l.compare(0, std::string(prefix).size(), prefix) != 0) rest.push_back(l);
    return rest;
}

// Eight bus pauses of 50 followed by the apply's wait, one 50 for each bus transfer of a board
// write at both addresses. BusPausesThen(1000) is {50,50,50,50,50,50,50,50,1000}.
std::vector<unsigned> BusPausesThen(unsigned wait) {
    std::vector<unsigned> p(8, 50u);
    p.push_back(wait);
    return p;
}

}  // namespace

TEST_CASE("start-up apply without HDTV.cfg does nothing") {
    Rig rig;
    std::string folder = HdtvBoardRig::TempFolder("apply-missing");
    HdtvSettings settings(folder);
    // Deleted first, so a file left by an earlier run cannot make the apply act.
    DeleteFileA(settings.Path().c_str());
    CHECK_FALSE(rig.apply.ApplyAtStartup(settings));
    CHECK(rig.vboard.Log().empty());
    CHECK(rig.desktop.steps.empty());
    CHECK(PauseRecorder::pauses.empty());
    RemoveDirectoryA(folder.c_str());
}

TEST_CASE("start-up apply from HDTV.cfg") {
    Rig rig;
    std::string folder = HdtvBoardRig::TempFolder("apply-startup");
    HdtvSettings settings(folder);
    REQUIRE(settings.SaveSettings(0xFD));  // 720p
    REQUIRE(rig.apply.ApplyAtStartup(settings));
    CHECK(rig.vboard.Get("40", "1") == 0xFD);
    CHECK(rig.vboard.Get("5A", "48") == 0xC0);
    std::vector<std::string> log = rig.vboard.Log();
    // Fourteen lines make up the log. Eight are the bus transfers of the board write: two routing
    // writes, direction and output at 0x40, the same at 0x4E, then two routing writes. The other
    // six are display-library calls. log[3] is the output write at 0x40.
    REQUIRE(log.size() == 14);
    CHECK(log[3] == "write dev=40 reg=01 n=1 data=FD result=0");
    // Both TV switches take the start-up form: the TV mask 2 in slot 1 becomes 1.
    const std::vector<std::string> display = {
        "getcaps result=0", "getconfig result=0", "setconfig n=2 masks=1,1 result=0",
        "getcaps result=0", "getconfig result=0", "setconfig n=2 masks=1,1 result=0"};
    CHECK(Without(Without(log, "write"), "read") == display);
    const std::vector<std::string> steps = {"open", "mode 1080x720", "close"};
    CHECK(rig.desktop.steps == steps);
    // The start-up apply ends with a wait of 1000, where the interactive apply waits 500.
    CHECK(PauseRecorder::pauses == BusPausesThen(1000));
    // The settings file is left as it is.
    HdtvFlags kept = 0;
    REQUIRE(settings.LoadSettings(kept));
    CHECK(kept == 0xFD);
    DeleteFileA(settings.Path().c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST_CASE("start-up apply from a damaged HDTV.cfg") {
    struct Case {
        const char* what;
        std::string data;
        bool applied;
        int port;           // register 1 of the board afterwards
        const char* masks;  // the configuration written
    };
    // The expected port values are the saved byte with bits 7, 6 and 2 forced on: 0x3B becomes
    // 0xFF and 0x00 becomes 0xC4. The two-byte file and the six-byte text file are refused and
    // leave the port at the preset 0xEE.
    const Case cases[] = {
        // Only unused bits cleared: no option is chosen, so the TV output goes off.
        {"unused bits 0", std::string(1, '\x3B'), true, 0xFF, "setconfig n=2 masks=1,0 result=0"},
        {"every bit 0", std::string(1, '\0'), true, 0xC4, "setconfig n=2 masks=1,1 result=0"},
        {"two bytes", "\xFD\xFD", false, 0xEE, ""},
        {"a text file", "720p\r\n", false, 0xEE, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Rig rig;
        // 0xEE is preset on the output register, so a refused file can be told apart from one that
        // wrote the port.
        rig.vboard.Ctl("set 40 1 0xEE");
        rig.vboard.ClearLog();
        std::string folder = HdtvBoardRig::TempFolder("apply-damaged");
        HdtvSettings settings(folder);
        FILE* f = std::fopen(settings.Path().c_str(), "wb");
        REQUIRE(f != nullptr);
        std::fwrite(c.data.data(), 1, c.data.size(), f);
        std::fclose(f);
        CHECK(rig.apply.ApplyAtStartup(settings) == c.applied);
        CHECK(rig.vboard.Get("40", "1") == c.port);
        const std::vector<std::string> display = Without(Without(rig.vboard.Log(), "write"), "read");
        if (c.applied) {
            REQUIRE(display.size() == 6);
            CHECK(display[2] == c.masks);
        } else {
            CHECK(display.empty());
            CHECK(rig.desktop.steps.empty());
        }
        DeleteFileA(settings.Path().c_str());
        RemoveDirectoryA(folder.c_str());
    }
}

TEST_CASE("interactive apply") {
    struct Case {
        HdtvFlags flags;
        const char* masks;  // the configuration both switches write
        const char* mode;
    };
    // Whenever an option is ticked, the interactive form keeps TV mask 2 in slot 1, unlike the
    // start-up form's 1. With 0xFF, nothing ticked, it writes 0 there and the TV goes off.
    const Case cases[] = {
        {0xFF, "setconfig n=2 masks=1,0 result=0", "mode 640x480"},    // nothing ticked: TV off
        {0xD7, "setconfig n=2 masks=1,2 result=0", "mode 640x480"},    // 480p and 16:9
        {0xFC, "setconfig n=2 masks=1,2 result=0", "mode 1920x1080"},  // 720p and 1080i
    };
    for (const Case& c : cases) {
        CAPTURE(int(c.flags));
        Rig rig;
        rig.apply.ApplyInteractive(c.flags);
        // The interactive apply writes the flags to the port as given, 0xFF included.
        CHECK(rig.vboard.Get("40", "1") == c.flags);
        std::vector<std::string> display = Without(Without(rig.vboard.Log(), "write"), "read");
        REQUIRE(display.size() == 6);
        CHECK(display[2] == c.masks);
        CHECK(display[5] == c.masks);
        const std::vector<std::string> steps = {"open", c.mode, "close"};
        CHECK(rig.desktop.steps == steps);
        CHECK(PauseRecorder::pauses == BusPausesThen(500));
    }
}
