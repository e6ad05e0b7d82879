// Clock control on the virtual board that the Wine harness installs
// (tools/winerun.sh --board): the clock device, the facade, the start-up
// settings, the overclocking panel, the clock packet and ClockBoot.exe. The
// suites are run by e2e_clock_board.sh, each on the board of its name.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "adapter/AdapterStrings.h"
#include "adapter/AtiClockDevice.h"
#include "Tacmon/clock/ClockPacket.h"
#include "ClockReceiver.h"
#include "ClockRig.h"
#include "adapter/GraphicsCard.h"
#include "Include/base/Seams.h"
#include "Include/base/MsgHandle.h"
#include "OverclockPanel.h"
#include "Include/base/ProgramDirectory.h"
#include "Include/base/Registry.h"
#include "Tacmon/res/resource_clock.h"
#include "Include/win/Handles.h"

using clocktest::BoxDismisser;
using clocktest::ClockReceiver;
using clocktest::ClockRig;
using clocktest::OverclockPanel;

namespace {

// The error box's text when the failure carries no message of its own; the failing-change test
// expects it for an empty diagfail message.
const char kNoMessageText[] = "Error in opening \"ATISTCLK.DLL\".\n";

// The board's current clocks as "core/mem" in MHz.
std::string BoardNow(ClockRig& rig) {
    // Example: from "core 300.00 MHz (default 300.00), memory 275.00 MHz ..." the core value runs
    // from after "core " to the next space, giving "300.00". The memory value is found the same
    // way, so the result is "300.00/275.00".
    const std::string out = rig.BoardClocks();
    // "core 300.00 MHz (default 300.00), memory 275.00 MHz (default ...), linked off"
    const size_t core = out.find("core ") + 5;
    const size_t mem = out.find("memory ") + 7;
    return out.substr(core, out.find(' ', core) - core) + "/" + out.substr(mem, out.find(' ', mem) - mem);
}

// A board with defaults 300 / 275 MHz running at `core` / `mem`. The rig's
// board is new, so its log is still empty.
void SetBoard(ClockRig& rig, const char* core, const char* mem) {
    // Defaults are set before the current clocks. The bounds and the 10 % checks in the tests rest
    // on these defaults.
    rig.Ctl("clocks default 300 275");
    rig.Ctl(std::string("clocks ") + core + " " + mem);
}

// A board at 300 / 275 MHz with the overclocking panel open on its facade.
struct PanelOnBoard {
    ClockRig rig;
    // The comma expression runs SetBoard while the members are built. Members are initialised in
    // declaration order, so the board is set after the rig and before the card and the panel,
    // which read its clocks.
    bool boardSet = (SetBoard(rig, "300", "275"), true);
    GraphicsCard card{true};
    OverclockPanel host;
    PanelOnBoard() {
        REQUIRE(host.Ok());
        host.Open(&card);
    }
};

void CheckNoStartupSettings() {
    DWORD value = 0;
    std::string text;
    CHECK_FALSE(ClockRig::ReadStartupDword("Core", value));
    CHECK_FALSE(ClockRig::ReadStartupDword("Mem", value));
    CHECK_FALSE(ClockRig::ReadStartupText("SID", text));
    CHECK_FALSE(ClockRig::ReadRunValue(text));
}

void CheckStartupSettings(DWORD core, DWORD mem) {
    DWORD value = 0;
    std::string text;
    CHECK(ClockRig::ReadStartupDword("Core", value));
    CHECK(value == core);
    CHECK(ClockRig::ReadStartupDword("Mem", value));
    CHECK(value == mem);
    CHECK(ClockRig::ReadStartupText("SID", text));
    // The subsystem id of this virtual board, as GetRecord reports it in the initialisation test.
    CHECK(text == "0002");
    CHECK(ClockRig::ReadRunValue(text));
    // The Run value is the quoted path of ClockBoot.exe in the program's folder.
    CHECK(text == "\"" + ProgramDirectory() + "ClockBoot.exe\"");
}

// Runs ClockBoot.exe from `folder` and returns its exit code.
DWORD RunClockBoot(const std::string& folder) {
    const std::string exe = folder + "ClockBoot.exe";
    std::string cmd = "\"" + exe + "\"";
    // CreateProcessA may write into the command line, so it gets a null-terminated copy in
    // writable memory rather than c_str.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return 0xDEAD;
    const win::ProcessHandles owned(pi);
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 0xDEAD;
    GetExitCodeProcess(pi.hProcess, &code);
    return code;
}

// Creates the start-up key when it is missing and stores raw bytes of any type, so tests can plant
// values of the wrong type.
void WriteStartupRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY k = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, AtiClockDevice::kStartupKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                    nullptr);
    const win::AutoKey owned(k);
    RegSetValueExA(k, name, 0, type, reinterpret_cast<const BYTE*>(data), size);
}

void WriteStartup(const char* name, DWORD value, DWORD type = REG_DWORD) {
    WriteStartupRaw(name, type, &value, sizeof value);
}

void WriteStartupText(const char* name, const char* text, DWORD type = REG_SZ) {
    // The size counts the terminating null.
    WriteStartupRaw(name, type, text, static_cast<DWORD>(strlen(text) + 1));
}

}  // namespace

TEST_SUITE("board") {
    TEST_CASE("initialisation: current and default clocks, bounds") {
        ClockRig rig;
        SetBoard(rig, "400", "300");
        AtiClockDevice device;
        REQUIRE(device.IsDiagAvailable());
        CHECK_FALSE(device.IsLinked());
        CHECK(device.GetRecord().subsystemId == "0002");
        uint16_t core = 0, mem = 0;
        CHECK(device.GetCurrentClocks(core, mem));
        CHECK(core == 400);
        CHECK(mem == 300);
        CHECK(device.GetDefaultClocks(core, mem));
        CHECK(core == 300);
        CHECK(mem == 275);
        uint16_t cu = 0, cl = 0, mu = 0, ml = 0;
        device.GetClockBounds(cu, cl, mu, ml);
        // With defaults 300 / 275 the bounds are 600 / 120 for the core and 550 / 110 for memory;
        // the panel tests use these as slider ranges.
        CHECK(cu == 600);
        CHECK(cl == 120);
        CHECK(mu == 550);
        CHECK(ml == 110);
        // One query at initialisation, nothing else.
        const std::vector<std::string> calls = rig.DiagCalls();
        // Building the device makes exactly one library call, the cmd=8 query. The getters make
        // none.
        REQUIRE(calls.size() == 1);
        CHECK(calls[0].find("diag cmd=8") == 0);
        CHECK(rig.Boxes().empty());
    }

    TEST_CASE("clock information rounds to the nearest MHz") {
        struct Case {
            const char* board;
            uint16_t mhz;
        } cases[] = {{"275.49", 275}, {"275.50", 276}, {"275.51", 276}, {"299.99", 300}};
        for (const Case& c : cases) {
            CAPTURE(c.board);
            ClockRig rig;
            rig.Ctl(std::string("clocks default ") + c.board + " " + c.board);
            rig.Ctl(std::string("clocks ") + c.board + " " + c.board);
            AtiClockDevice device;
            REQUIRE(device.IsDiagAvailable());
            uint16_t core = 0, mem = 0;
            CHECK(device.GetCurrentClocks(core, mem));
            CHECK(core == c.mhz);
            CHECK(mem == c.mhz);
            CHECK(device.GetDefaultClocks(core, mem));
            CHECK(core == c.mhz);
        }
    }

    TEST_CASE("SetClocks: changed clocks sent, unchanged ones as 0, none without a call") {
        struct Case {
            uint16_t core, mem;
            const char* call;  // null: no library call
            const char* after;
        } cases[] = {
            {350, 300, "diag cmd=4 core=350.00 mem=300.00", "350.00/300.00"},
            {350, 275, "diag cmd=4 core=350.00 mem=0.00", "350.00/275.00"},
            {300, 250, "diag cmd=4 core=0.00 mem=250.00", "300.00/250.00"},
            {300, 275, nullptr, "300.00/275.00"},
        };
        for (const Case& c : cases) {
            CAPTURE(c.core);
            CAPTURE(c.mem);
            ClockRig rig;
            SetBoard(rig, "300", "275");
            AtiClockDevice device;
            REQUIRE(device.IsDiagAvailable());
            rig.ClearLog();
            // From 300 / 275, a changed value is sent as itself and an unchanged one as 0.00; for
            // example, 350 / 275 sends core=350.00 mem=0.00. With nothing changed no call is made,
            // yet SetClocks still returns true.
            CHECK(device.SetClocks(c.core, c.mem, true));
            const std::vector<std::string> calls = rig.DiagCalls();
            if (c.call) {
                REQUIRE(calls.size() == 1);
                CHECK(calls[0] == c.call);
            } else {
                CHECK(calls.empty());
            }
            CHECK(BoardNow(rig) == c.after);
            uint16_t core = 0, mem = 0;
            // The device's current clocks follow the request in every case.
            CHECK(device.GetCurrentClocks(core, mem));
            CHECK(core == c.core);
            CHECK(mem == c.mem);
        }
    }

    TEST_CASE("linked clocks: the core follows the memory clock") {
        ClockRig rig;
        SetBoard(rig, "300", "300");
        rig.Ctl("clocks linked on");
        AtiClockDevice device;
        REQUIRE(device.IsDiagAvailable());
        CHECK(device.IsLinked());
        rig.ClearLog();
        CHECK(device.SetClocks(400, 320, true));
        const std::vector<std::string> calls = rig.DiagCalls();
        REQUIRE(calls.size() == 1);
        // Linked, the requested core of 400 is dropped. One cmd=1 call carries the memory clock
        // 320 for both, and both read back as 320.
        CHECK(calls[0] == "diag cmd=1 core=320.00 mem=320.00");
        uint16_t core = 0, mem = 0;
        CHECK(device.GetCurrentClocks(core, mem));
        CHECK(core == 320);
        CHECK(mem == 320);
    }

    TEST_CASE("restoring the defaults, and a resync that keeps the clocks in force") {
        ClockRig rig;
        SetBoard(rig, "350", "300");
        AtiClockDevice device;
        REQUIRE(device.IsDiagAvailable());
        // Resync queries, restores the defaults and sets the clocks back to 350 / 300. That is why
        // the log holds five calls and the board ends where it started.
        CHECK(device.Resync());
        CHECK(BoardNow(rig) == "350.00/300.00");
        uint16_t core = 0, mem = 0;
        CHECK(device.GetDefaultClocks(core, mem));
        CHECK(core == 300);
        CHECK(mem == 275);
        CHECK(device.RestoreDefaults());
        CHECK(BoardNow(rig) == "300.00/275.00");
        const std::vector<std::string> calls = rig.DiagCalls();
        REQUIRE(calls.size() == 5);  // query at start; query, restore, set; restore
        CHECK(calls[1].find("diag cmd=8") == 0);
        CHECK(calls[2].find("diag cmd=0") == 0);
        CHECK(calls[3] == "diag cmd=4 core=350.00 mem=300.00");
        CHECK(calls[4].find("diag cmd=0") == 0);
    }

    TEST_CASE("a failing diagnostic call reports the library's message, or none") {
        struct Case {
            const char* args;
            const char* detail;
        } cases[] = {{"diagfail on Clock generator busy", "Clock generator busy"}, {"diagfail on \"\"", ""}};
        for (const Case& c : cases) {
            CAPTURE(c.args);
            ClockRig rig;
            SetBoard(rig, "300", "275");
            AtiClockDevice device;
            REQUIRE(device.IsDiagAvailable());
            rig.Ctl(c.args);
            CHECK_FALSE(device.SetClocks(350, 300, true));
            LayerResult failure = device.TakeFailure();
            CHECK(failure.code == LayerResult::kClockLibraryFailed);
            CHECK(failure.textId == IDS_CLOCK_LIBRARY_ERROR);
            CHECK(failure.detail == c.detail);
            // A failed change leaves the board at 300 / 275.
            CHECK(BoardNow(rig) == "300.00/275.00");
            // A later failure with no message does not repeat an old one.
            rig.Ctl("diagfail on \"\"");
            CHECK_FALSE(device.SetClocks(360, 300, true));
            failure = device.TakeFailure();
            CHECK(failure.code == LayerResult::kClockLibraryFailed);
            CHECK(failure.detail.empty());
            // The device shows nothing itself.
            CHECK(rig.Boxes().empty());
        }
    }

    TEST_CASE("the panel's error box is a real box without an owner, dismissed here") {
        PanelOnBoard panel;
        // Position 720 - 320: the core range 120..600 is inverted as min + max - clock, so the
        // slider stands for 320 MHz.
        panel.host.MoveSlider(IDC_VGA_CORE_SLIDER, 720 - 320);
        panel.rig.Ctl("diagfail on Clock generator busy");
        // The hook is switched off so that a real box appears. Click sends its message on this
        // thread, and the box blocks it until answered, so the dismisser's thread must be started
        // before the click.
        seam::SetShowBox(nullptr);
        BoxDismisser dismisser("Error");
        panel.host.Click(IDC_VGA_APPLY);
        REQUIRE(dismisser.Found());
        CHECK(dismisser.text.find("Clock generator busy") != std::string::npos);
        CHECK(dismisser.owner == nullptr);
    }

    TEST_CASE("a failing query at start leaves the device unavailable") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        rig.Ctl("diagfail on \"\"");
        AtiClockDevice device;
        CHECK_FALSE(device.IsDiagAvailable());
        const LayerResult failure = device.TakeFailure();
        CHECK(failure.code == LayerResult::kClockLibraryFailed);
        CHECK(failure.detail.empty());
        CHECK(rig.Boxes().empty());
        // Outputs start at 9 to prove that the failing getter writes 0 to both.
        uint16_t core = 9, mem = 9;
        CHECK_FALSE(device.GetCurrentClocks(core, mem));
        CHECK((core == 0 && mem == 0));
        CHECK_FALSE(device.SetClocks(350, 300, true));
    }

    TEST_CASE("no clock control without the libraries or the clock information") {
        struct Case {
            const char* name;
            const char* diag;
            const char* pdl;
            const char* ctl;
        } cases[] = {{"no clock library", "NoSuchClock.dll", "atipdlxx.dll", nullptr},
                     {"no display library", "ATISTCLK.DLL", "NoSuchPdl.dll", nullptr},
                     {"clock information fails", "ATISTCLK.DLL", "atipdlxx.dll", "clockfail on"},
                     {"clocks read 0 and 0", "ATISTCLK.DLL", "atipdlxx.dll", "clocks 0 0"}};
        for (const Case& c : cases) {
            CAPTURE(c.name);
            ClockRig rig;
            SetBoard(rig, "300", "275");
            if (c.ctl) rig.Ctl(c.ctl);
            // The two names choose the libraries the device loads, so a name that does not exist
            // makes that library missing.
            AtiClockDevice device(c.diag, c.pdl);
            CHECK_FALSE(device.IsDiagAvailable());
            uint16_t core = 9, mem = 9;
            CHECK_FALSE(device.GetCurrentClocks(core, mem));
            CHECK((core == 0 && mem == 0));
            core = mem = 9;
            CHECK_FALSE(device.GetDefaultClocks(core, mem));
            CHECK((core == 0 && mem == 0));
            CHECK_FALSE(device.SetClocks(350, 300, true));
            CHECK(rig.DiagCalls().empty());
            CHECK(rig.Boxes().empty());
        }
    }

    TEST_CASE("start-up settings: written with the current clocks, deleted again") {
        ClockRig rig;
        SetBoard(rig, "320", "290");
        {
            AtiClockDevice device;
            REQUIRE(device.IsDiagAvailable());
            // Start-up settings begin absent because the rig cleared them.
            CHECK_FALSE(device.GetLoadOnStartup());
            device.SetLoadOnStartup(true);
            CHECK(device.GetLoadOnStartup());
            // Switching on stores the current clocks 320 / 290 together with the SID and the Run
            // value.
            CheckStartupSettings(320, 290);
        }
        {
            // The Run value makes a new device start with the setting on.
            AtiClockDevice device;
            CHECK(device.GetLoadOnStartup());
            device.SetLoadOnStartup(false);
            CHECK_FALSE(device.GetLoadOnStartup());
            CheckNoStartupSettings();
        }
        AtiClockDevice device;
        CHECK_FALSE(device.GetLoadOnStartup());
    }

    TEST_CASE("start-up settings the registry refuses: false, and the flag tells what is stored") {
        // before is set with no hook; then the hook refuses one value by name. result is what
        // SetLoadOnStartup returns, and after is what the flag reads. Switching off with the Run
        // value refused leaves the setting on, while a refused Core still leaves it off, so the
        // Run value decides.
        struct Case {
            const char* name;
            const char* refused;  // the value whose write or delete is refused
            bool before, ask, result, after;
        } cases[] = {
            {"switching on, Run value refused", "VGAPACE", false, true, false, false},
            {"switching on, SID refused", "SID", false, true, false, false},
            {"switching off, Run value refused", "VGAPACE", true, false, false, true},
            {"switching off, Core refused", "Core", true, false, false, false},
            {"switching on, nothing refused", "", false, true, true, true},
        };
        for (const Case& c : cases) {
            CAPTURE(c.name);
            ClockRig rig;
            SetBoard(rig, "320", "290");
            AtiClockDevice device;
            REQUIRE(device.SetLoadOnStartup(c.before));
            // Static, so the lambda, which captures nothing, can read it; it is set afresh for
            // each case before the hook is installed.
            static std::string refused;
            refused = c.refused;
            Registry::SetRefusalHook([](HKEY, const char*, const char* name) { return name && refused == name; });
            CHECK(device.SetLoadOnStartup(c.ask) == c.result);
            // Removed before the checks and the final switch-off, so those registry writes are not
            // refused.
            Registry::SetRefusalHook(nullptr);
            CHECK(device.GetLoadOnStartup() == c.after);
            // A new device reads the registry, so its flag must match what is stored.
            CHECK(AtiClockDevice().GetLoadOnStartup() == c.after);
            device.SetLoadOnStartup(false);
        }
    }

    TEST_CASE("the facade forwards the clock operations") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        GraphicsCard card(true);
        REQUIRE(card.IsSupported());
        REQUIRE(card.GetClockDevice() != nullptr);
        uint16_t a = 0, b = 0, c = 0, d = 0;
        CHECK(card.GetClockBounds(a, b, c, d));
        CHECK(a == 600);
        CHECK(b == 120);
        CHECK(c == 550);
        CHECK(d == 110);
        CHECK(card.SetClocks(310, 280, true));
        CHECK(card.GetCurrentClocks(a, b));
        CHECK(a == 310);
        CHECK(b == 280);
        CHECK(card.GetDefaultClocks(a, b));
        CHECK(a == 300);
        CHECK(b == 275);
        CHECK(card.SetLoadOnStartup(true));
        CHECK(card.GetLoadOnStartup());
        // Switching on through the facade stores the clocks in force, 310 / 280, not the defaults.
        CheckStartupSettings(310, 280);
        CHECK(card.SetLoadOnStartup(false));
        CheckNoStartupSettings();
        CHECK(rig.Boxes().empty());
    }

    TEST_CASE("the packet carries the board's clocks; state 1, then 2, then 0") {
        ClockRig rig;
        SetBoard(rig, "400", "300");
        GraphicsCard card(true);
        REQUIRE(card.IsSupported());
        // The receiver publishes its window handle when it is built, so it must exist before the
        // first Send.
        ClockReceiver receiver;
        ClockPacket packet;
        CHECK(packet.State() == ClockPacket::kStarted);
        ClockPacketReadings readings;
        readings.hasFan = true;
        readings.fanRpm = 2370;
        readings.hasVoltage2 = true;
        readings.voltage2 = 1.5;
        // A delivered packet moves the state from kStarted to kRunning.
        CHECK(packet.Send(card, readings));
        CHECK(packet.State() == ClockPacket::kRunning);
        CHECK(packet.Send(card, readings));
        packet.SetState(ClockPacket::kClosing);
        CHECK(packet.Send(card, readings));
        REQUIRE(receiver.WaitFor(3, 5000));
        const auto packets = receiver.Packets();
        const std::vector<uint8_t> first = {0, 0x90, 0x01, 0, 40, 0x2C, 0x01, 109, 0, 0x90, 0x01, 1, 1};
        CHECK(packets[0] == first);
        CHECK(packets[1][12] == 2);
        CHECK(packets[2][12] == 0);
    }

    TEST_CASE("no packet without a published receiver; the state stays") {
        ClockRig rig;
        GraphicsCard card(true);
        ClockPacket packet;
        // Unpublish and PublishRaw write the receiver entry directly, with no window behind it.
        ClockReceiver::Unpublish();
        CHECK_FALSE(packet.Send(card, ClockPacketReadings()));
        // A published value of 0 is no window, so Send fails here too and the state stays
        // kStarted.
        ClockReceiver::PublishRaw(0);
        CHECK_FALSE(packet.Send(card, ClockPacketReadings()));
        CHECK(packet.State() == ClockPacket::kStarted);
        // A receiver that hangs: not delivered, the state stays 1.
        ClockReceiver hung(3000);
        CHECK_FALSE(packet.Send(card, ClockPacketReadings()));
        CHECK(packet.State() == ClockPacket::kStarted);
        ClockReceiver::Unpublish();
    }
}

TEST_SUITE("board") {
    TEST_CASE("panel: opening shows the clocks on sliders whose top is the highest clock") {
        ClockRig rig;
        SetBoard(rig, "400", "300");
        GraphicsCard card(true);
        OverclockPanel host;
        REQUIRE(host.Ok());
        host.Open(&card);
        // Slider ranges are the bounds, inverted so the highest clock is at the top: position =
        // min + max - clock, so the core is at 720 - 400 = 320 and memory at 660 - 300 = 360.
        CHECK(host.SliderMin(IDC_VGA_CORE_SLIDER) == 120);
        CHECK(host.SliderMax(IDC_VGA_CORE_SLIDER) == 600);
        CHECK(host.SliderPos(IDC_VGA_CORE_SLIDER) == 320);
        CHECK(host.SliderMin(IDC_VGA_MEM_SLIDER) == 110);
        CHECK(host.SliderMax(IDC_VGA_MEM_SLIDER) == 550);
        CHECK(host.SliderPos(IDC_VGA_MEM_SLIDER) == 360);
        CHECK(host.Text(IDC_VGA_CORE_TEXT) == "400");
        CHECK(host.Text(IDC_VGA_MEM_TEXT) == "300");
        CHECK_FALSE(host.Checked());
        CHECK_FALSE(host.Enabled(IDC_VGA_APPLY));
        CHECK(host.Enabled(IDOK));
        CHECK_FALSE(host.Visible(IDC_VGA_CORE_3D));
        CHECK_FALSE(host.Visible(IDC_VGA_MEM_3D));

        // Moving a slider shows its clock and allows Apply only.
        host.MoveSlider(IDC_VGA_CORE_SLIDER, 200);
        // Position 200 stands for 720 - 200 = 520 MHz; nothing is sent to the board yet.
        CHECK(host.Text(IDC_VGA_CORE_TEXT) == "520");
        CHECK(host.Enabled(IDC_VGA_APPLY));
        CHECK_FALSE(host.Enabled(IDOK));
        // The start-up check box is locked too while a change is pending.
        CHECK_FALSE(host.Enabled(IDC_VGA_LOAD_ON_STARTUP));
        CHECK(BoardNow(rig) == "400.00/300.00");
    }

    TEST_CASE("panel: Apply within 10 % of the defaults changes the clocks without asking") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        GraphicsCard card(true);
        card.SetLoadOnStartup(true);
        OverclockPanel host;
        REQUIRE(host.Ok());
        host.Open(&card);
        CHECK(host.Checked());
        // Positions for 330 and 302 MHz: 720 - 330 = 390 and 660 - 302 = 358, both within 10 % of
        // 300 / 275.
        host.MoveSlider(IDC_VGA_CORE_SLIDER, 600 + 120 - 330);
        host.MoveSlider(IDC_VGA_MEM_SLIDER, 550 + 110 - 302);
        rig.ClearLog();
        host.Click(IDC_VGA_APPLY);
        CHECK(rig.Boxes().empty());
        CHECK(BoardNow(rig) == "330.00/302.00");
        CHECK(host.Text(IDC_VGA_CORE_TEXT) == "330");
        CHECK(host.Text(IDC_VGA_MEM_TEXT) == "302");
        CHECK_FALSE(host.Enabled(IDC_VGA_APPLY));
        // After Apply, OK and the check box are unlocked again and Apply is locked.
        CHECK(host.Enabled(IDOK));
        CHECK(host.Enabled(IDC_VGA_LOAD_ON_STARTUP));
        // Applying removes the start-up settings.
        CHECK_FALSE(host.Checked());
        CHECK_FALSE(card.GetLoadOnStartup());
        CheckNoStartupSettings();
        // The host sees repaint and invalidate, then the doors closed and opened again, in this
        // order.
        const std::vector<std::string> expected = {"repaint", "invalidate", "doors close", "doors open"};
        CHECK(host.calls == expected);
        CHECK(IsWindowVisible(host.PanelWindow()));
    }

    TEST_CASE("panel: Apply above 10 % asks first") {
        // 10 % above the defaults is 330 for the core and 302.5 for memory, so 331 or 303 asks
        // first. No leaves both the board and the panel at 300 / 275; Yes applies both clocks.
        struct Case {
            int core, mem;
            int answer;
            const char* after;
            const char* shown;
        } cases[] = {{331, 275, IDNO, "300.00/275.00", "300/275"},
                     {300, 303, IDNO, "300.00/275.00", "300/275"},
                     {331, 303, IDYES, "331.00/303.00", "331/303"}};
        for (const Case& c : cases) {
            CAPTURE(c.core);
            CAPTURE(c.mem);
            ClockRig rig;
            SetBoard(rig, "300", "275");
            GraphicsCard card(true);
            OverclockPanel host;
            REQUIRE(host.Ok());
            host.Open(&card);
            host.MoveSlider(IDC_VGA_CORE_SLIDER, 720 - c.core);
            host.MoveSlider(IDC_VGA_MEM_SLIDER, 660 - c.mem);
            rig.ClearLog();
            rig.Answer(c.answer);
            host.Click(IDC_VGA_APPLY);
            REQUIRE(rig.Boxes().size() == 1);
            const clocktest::Box& box = rig.Boxes()[0];
            CHECK(box.caption == "Warning");
            CHECK(box.text ==
                  "Change these settings only if you know what you are doing.\nOrvo can not be responsible for "
                  "damage caused by overclocking.\n\nDo you still want to overclock?");
            CHECK((box.type & MB_TYPEMASK) == MB_YESNO);
            CHECK((box.type & MB_ICONMASK) == MB_ICONEXCLAMATION);
            CHECK(BoardNow(rig) == c.after);
            // Only Yes makes a library call.
            CHECK(rig.DiagCalls().size() == (c.answer == IDYES ? 1u : 0u));
            // The panel shows what is in force either way.
            CHECK(host.Text(IDC_VGA_CORE_TEXT) + "/" + host.Text(IDC_VGA_MEM_TEXT) == c.shown);
            CHECK_FALSE(host.Enabled(IDC_VGA_APPLY));
            CHECK(host.Enabled(IDOK));
        }
    }

    TEST_CASE("panel: Apply of the clocks in force makes no library call") {
        ClockRig rig;
        SetBoard(rig, "310", "280");
        GraphicsCard card(true);
        OverclockPanel host;
        REQUIRE(host.Ok());
        host.Open(&card);
        // Only the core slider moves, and only back to the 310 in force, so Apply has nothing to
        // send.
        host.MoveSlider(IDC_VGA_CORE_SLIDER, 720 - 310);
        rig.ClearLog();
        host.Click(IDC_VGA_APPLY);
        CHECK(rig.DiagCalls().empty());
        CHECK(rig.Boxes().empty());
        CHECK(BoardNow(rig) == "310.00/280.00");
    }

    TEST_CASE("panel: a failing change shows the error box and the clocks read back") {
        struct Case {
            const char* args;
            const char* text;
        } cases[] = {{"diagfail on Clock generator busy", "Clock generator busy"},
                     {"diagfail on \"\"", kNoMessageText}};
        for (const Case& c : cases) {
            CAPTURE(c.args);
            PanelOnBoard panel;
            OverclockPanel& host = panel.host;
            host.MoveSlider(IDC_VGA_CORE_SLIDER, 720 - 320);
            panel.rig.Ctl(c.args);
            host.Click(IDC_VGA_APPLY);
            REQUIRE(panel.rig.Boxes().size() == 1);
            const clocktest::Box& box = panel.rig.Boxes()[0];
            CHECK(box.owner == nullptr);
            CHECK(box.caption == "Error");
            CHECK(box.text == c.text);
            CHECK((box.type & MB_ICONMASK) == MB_ICONERROR);
            CHECK(host.Text(IDC_VGA_CORE_TEXT) == "300");
            // After the failure the panel reads back 300: position 720 - 300 = 420.
            CHECK(host.SliderPos(IDC_VGA_CORE_SLIDER) == 420);
            CHECK(host.Enabled(IDOK));
        }
    }

    TEST_CASE("panel: Default restores the default clocks and deletes the start-up settings") {
        // At 350 / 300 restoring takes one library call. Already at the defaults it takes none,
        // yet the settings are still deleted.
        struct Case {
            const char* core;
            const char* mem;
            size_t calls;
        } cases[] = {{"350", "300", 1}, {"300", "275", 0}};
        for (const Case& c : cases) {
            CAPTURE(c.core);
            ClockRig rig;
            SetBoard(rig, c.core, c.mem);
            GraphicsCard card(true);
            card.SetLoadOnStartup(true);
            OverclockPanel host;
            REQUIRE(host.Ok());
            host.Open(&card);
            CHECK(host.Checked());
            // The memory slider goes to 660 - 500 = 160, a 500 MHz change that is never applied
            // and that Default discards.
            host.MoveSlider(IDC_VGA_MEM_SLIDER, 660 - 500);
            rig.ClearLog();
            host.Click(IDC_VGA_DEFAULT);
            CHECK(BoardNow(rig) == "300.00/275.00");
            CHECK(rig.DiagCalls().size() == c.calls);
            CHECK(host.Text(IDC_VGA_CORE_TEXT) == "300");
            CHECK(host.Text(IDC_VGA_MEM_TEXT) == "275");
            CHECK(host.SliderPos(IDC_VGA_CORE_SLIDER) == 420);
            // 385 = 660 - 275, the memory default.
            CHECK(host.SliderPos(IDC_VGA_MEM_SLIDER) == 385);
            CHECK_FALSE(host.Checked());
            CHECK_FALSE(host.Enabled(IDC_VGA_APPLY));
            CHECK(host.Enabled(IDOK));
            CHECK(host.Enabled(IDC_VGA_LOAD_ON_STARTUP));
            CheckNoStartupSettings();
            // Default makes no callback to the host.
            CHECK(host.calls.empty());
        }
    }

    TEST_CASE("panel: OK stores the check box with the clocks in force and closes the door") {
        ClockRig rig;
        SetBoard(rig, "330", "290");
        GraphicsCard card(true);
        OverclockPanel host;
        REQUIRE(host.Ok());
        host.Open(&card);
        host.ToggleCheckBox();
        REQUIRE(host.Checked());
        CheckNoStartupSettings();  // ticking alone stores nothing
        host.Click(IDOK);
        CheckStartupSettings(330, 290);
        CHECK(card.GetLoadOnStartup());
        // OK hides the panel and reports only the doors closing.
        CHECK_FALSE(IsWindowVisible(host.PanelWindow()));
        const std::vector<std::string> expected = {"doors close"};
        CHECK(host.calls == expected);

        // OK with the box cleared deletes them again.
        host.Open(&card);
        // Reopened, the box is ticked because the settings are now stored.
        CHECK(host.Checked());
        host.ToggleCheckBox();
        host.Click(IDOK);
        CheckNoStartupSettings();
    }

    TEST_CASE("panel: Cancel puts back the start-up settings of the opening") {
        for (bool onAtOpen : {false, true}) {
            CAPTURE(onAtOpen);
            ClockRig rig;
            SetBoard(rig, "330", "290");
            GraphicsCard card(true);
            if (onAtOpen) card.SetLoadOnStartup(true);
            OverclockPanel host;
            REQUIRE(host.Ok());
            host.Open(&card);
            CHECK(host.Checked() == onAtOpen);
            host.ToggleCheckBox();
            host.MoveSlider(IDC_VGA_CORE_SLIDER, 720 - 340);
            host.Click(IDCANCEL);
            // Cancel restores the registry to its state at opening and discards the unapplied 340
            // MHz, so the board stays at 330 / 290.
            if (onAtOpen) CheckStartupSettings(330, 290);
            else CheckNoStartupSettings();
            CHECK(card.GetLoadOnStartup() == onAtOpen);
            CHECK(host.Checked() == onAtOpen);
            CHECK_FALSE(host.Enabled(IDC_VGA_APPLY));
            CHECK(host.Enabled(IDOK));
            CHECK(host.Enabled(IDC_VGA_LOAD_ON_STARTUP));
            CHECK_FALSE(IsWindowVisible(host.PanelWindow()));
            CHECK(BoardNow(rig) == "330.00/290.00");
            const std::vector<std::string> expected = {"doors close"};
            CHECK(host.calls == expected);
        }
    }
}

TEST_SUITE("board") {
    TEST_CASE("panel: Cancel puts back the clocks stored at the opening, not the ones in force") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        GraphicsCard card(true);
        REQUIRE(card.SetLoadOnStartup(true));  // stores 300 / 275
        // Changed after storing, so the stored 300 / 275 differ from the 330 / 290 in force.
        REQUIRE(card.SetClocks(330, 290, true));
        OverclockPanel host;
        REQUIRE(host.Ok());
        // doctest runs the test case once for each SUBCASE, from the top, so each run gets a new
        // rig, card and host, and the checks after the subcases run after each of them.
        SUBCASE("nothing changed") {
            host.Open(&card);
            host.Click(IDCANCEL);
        }
        SUBCASE("new clocks applied, which removed the start-up settings") {
            host.Open(&card);
            host.MoveSlider(IDC_VGA_CORE_SLIDER, 720 - 320);
            host.Click(IDC_VGA_APPLY);
            CheckNoStartupSettings();
            host.Click(IDCANCEL);
            // Cancel puts back the stored settings but not the clocks applied while the panel was
            // open.
            CHECK(BoardNow(rig) == "320.00/290.00");
        }
        CheckStartupSettings(300, 275);
        CHECK(card.GetLoadOnStartup());
        CHECK(host.Checked());
    }

    TEST_CASE("panel: reopened after another element hid it mid-change, it starts whole") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        GraphicsCard card(true);
        OverclockPanel host;
        REQUIRE(host.Ok());
        host.Open(&card);
        host.MoveSlider(IDC_VGA_CORE_SLIDER, 720 - 400);
        REQUIRE_FALSE(host.Enabled(IDOK));
        host.Panel().ClosePanel();  // what the view does to every panel first
        host.Open(&card);
        CHECK(host.Enabled(IDOK));
        CHECK(host.Enabled(IDC_VGA_LOAD_ON_STARTUP));
        CHECK_FALSE(host.Enabled(IDC_VGA_APPLY));
        CHECK(host.Text(IDC_VGA_CORE_TEXT) == "300");
        // 720 - 300 = 420: the pending 400 MHz was discarded when the panel was closed.
        CHECK(host.SliderPos(IDC_VGA_CORE_SLIDER) == 720 - 300);
    }
}

TEST_SUITE("board") {
    struct BootCase {
        const char* name;
        bool core, mem, sid;  // which values are stored
        DWORD coreMhz, memMhz;
        const char* sidText;
        const char* after;
        // Default types let most cases leave these out; the last two cases override one of them to
        // store a value of the wrong type.
        DWORD numberType = REG_DWORD, sidType = REG_SZ;  // how Core/Mem and SID are stored
    };

    TEST_CASE("ClockBoot applies the stored clocks to their board only") {
        // Out of range means outside the bounds 120..600 and 110..550, and each clock is checked
        // on its own. A core of 119 leaves the core at 300 while memory 300 applies; memory 551
        // keeps 275 while core 600 applies. 65536 + 350 is taken whole, not cut to 350 in 16 bits,
        // and "0003" is another board's SID.
        const BootCase cases[] = {
            {"applied", true, true, true, 350, 300, "0002", "350.00/300.00"},
            {"other board", true, true, true, 350, 300, "0003", "300.00/275.00"},
            {"no Core", false, true, true, 350, 300, "0002", "300.00/275.00"},
            {"no Mem", true, false, true, 350, 300, "0002", "300.00/275.00"},
            {"no SID", true, true, false, 350, 300, "0002", "300.00/275.00"},
            {"empty SID", true, true, true, 350, 300, "", "300.00/275.00"},
            {"both out of range", true, true, true, 601, 109, "0002", "300.00/275.00"},
            {"core out of range", true, true, true, 119, 300, "0002", "300.00/300.00"},
            {"memory out of range", true, true, true, 600, 551, "0002", "600.00/275.00"},
            {"zeros", true, true, true, 0, 0, "0002", "300.00/275.00"},
            {"beyond 16 bits", true, true, true, 65536 + 350, 65536 + 300, "0002", "300.00/275.00"},
            // Values of the wrong type count as missing.
            {"clocks stored as binary", true, true, true, 350, 300, "0002", "300.00/275.00", REG_BINARY},
            {"SID stored as binary", true, true, true, 350, 300, "0002", "300.00/275.00", REG_DWORD, REG_BINARY},
        };
        for (const BootCase& c : cases) {
            CAPTURE(c.name);
            ClockRig rig;
            SetBoard(rig, "300", "275");
            if (c.core) WriteStartup("Core", c.coreMhz, c.numberType);
            if (c.mem) WriteStartup("Mem", c.memMhz, c.numberType);
            if (c.sid) WriteStartupText("SID", c.sidText, c.sidType);
            // ClockBoot ends with 0 whether or not it applied anything.
            CHECK(RunClockBoot(ClockRig::Folder()) == 0);
            CHECK(BoardNow(rig) == c.after);
        }
    }

    TEST_CASE("ClockBoot without the clock library changes nothing") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        WriteStartup("Core", 350);
        WriteStartup("Mem", 300);
        WriteStartupText("SID", "0002");
        // A copy of ClockBoot.exe in a folder of its own, with no libraries beside it, so it
        // starts without a clock library to load.
        const std::string folder = ClockRig::Folder() + "clockboot-alone\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        REQUIRE(CopyFileA((ClockRig::Folder() + "ClockBoot.exe").c_str(), (folder + "ClockBoot.exe").c_str(), FALSE));
        CHECK(RunClockBoot(folder) == 0);
        CHECK(BoardNow(rig) == "300.00/275.00");
        CHECK(rig.DiagCalls().empty());
        // The file goes first, because RemoveDirectoryA removes only empty folders.
        DeleteFileA((folder + "ClockBoot.exe").c_str());
        RemoveDirectoryA(folder.c_str());
    }

    TEST_CASE("ClockBoot with a failing clock library shows nothing and ends with 0") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        WriteStartup("Core", 350);
        WriteStartup("Mem", 300);
        WriteStartupText("SID", "0002");
        rig.Ctl("diagfail on Clock generator busy");
        // The failure changes neither the board nor the exit code.
        CHECK(RunClockBoot(ClockRig::Folder()) == 0);
        CHECK(BoardNow(rig) == "300.00/275.00");
    }
}

// Runs on the board whose device id is 4153, for which the device offers no clock control.
TEST_SUITE("board4153") {
    TEST_CASE("device 4153: no clock control, no library call") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        AtiClockDevice device;
        CHECK(device.GetRecord().deviceId == "4153");
        CHECK_FALSE(device.IsDiagAvailable());
        uint16_t core = 9, mem = 9;
        CHECK_FALSE(device.GetCurrentClocks(core, mem));
        CHECK((core == 0 && mem == 0));
        CHECK_FALSE(device.SetClocks(350, 300, true));
        CHECK(rig.DiagCalls().empty());
        CHECK(rig.Boxes().empty());
    }

    TEST_CASE("device 4153: the packet carries 250 and 196 MHz") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        GraphicsCard card(true);
        REQUIRE(card.IsSupported());
        ClockReceiver receiver;
        ClockPacket packet;
        CHECK(packet.Send(card, ClockPacketReadings()));
        REQUIRE(receiver.WaitFor(1, 5000));
        const std::vector<uint8_t> expected = {0, 0xFA, 0x00, 0, 0, 0xC4, 0x00, 0, 0, 0xFA, 0x00, 1, 1};
        CHECK(receiver.Packets()[0] == expected);
    }

    TEST_CASE("device 4153: the panel shows 0 on empty sliders and changes nothing") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        GraphicsCard card(true);
        OverclockPanel host;
        REQUIRE(host.Ok());
        host.Open(&card);
        CHECK(host.Text(IDC_VGA_CORE_TEXT) == "0");
        CHECK(host.Text(IDC_VGA_MEM_TEXT) == "0");
        // With no clock control the bounds are 0, so the slider has an empty range.
        CHECK(host.SliderMin(IDC_VGA_CORE_SLIDER) == 0);
        CHECK(host.SliderMax(IDC_VGA_CORE_SLIDER) == 0);
        CHECK(host.SliderPos(IDC_VGA_CORE_SLIDER) == 0);
        // Position 5 lies outside the 0..0 range, and the text still reads 0.
        host.MoveSlider(IDC_VGA_CORE_SLIDER, 5);
        CHECK(host.Text(IDC_VGA_CORE_TEXT) == "0");
        host.Click(IDC_VGA_APPLY);
        host.Click(IDC_VGA_DEFAULT);
        CHECK(rig.DiagCalls().empty());
        CHECK(rig.Boxes().empty());
        CHECK(BoardNow(rig) == "300.00/275.00");
    }

    TEST_CASE("device 4153: ClockBoot changes nothing") {
        ClockRig rig;
        SetBoard(rig, "300", "275");
        WriteStartup("Core", 350);
        WriteStartup("Mem", 300);
        WriteStartupText("SID", "0002");
        // Even with Core, Mem and SID stored, ClockBoot leaves this board at 300 / 275.
        CHECK(RunClockBoot(ClockRig::Folder()) == 0);
        CHECK(BoardNow(rig) == "300.00/275.00");
    }
}
