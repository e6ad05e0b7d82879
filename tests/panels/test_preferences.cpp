// The Preferences and About panels through their real dialogs: registry
// values read and written, the Run value, the e-mail checks and their
// messages, the error-log buttons, the LED on the virtual board, and the
// card text of the About panel.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "Tacmon/panels/AboutDlg.h"
#include "adapter/CardInfo.h"
#include "Tacmon/app/ErrorLog.h"
#include "Tacmon/panels/MetricsDlg.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/PanelTestHost.h"
#include "Include/base/ProgramDirectory.h"
#include "Include/base/Registry.h"
#include "Tacmon/panels/SettingDlg.h"
#include "tests/vga/VgaRig.h"
#include "Tacmon/res/resource_panels.h"

using namespace vgatest;

using testsupport::BoxRecorder;

namespace {

// The host is given this key with a trailing backslash; the cleanup deletes the same key without
// it.
const char kKey[] = "Software\\Orvo\\VgaMonitor\\PanelTest\\";

// The test's registry key, emptied, and the Run value removed.
struct CleanRegistry {
    // Cleaning runs at construction and at destruction, so each test starts and ends without the
    // key or the Run value, whatever an earlier run left.
    CleanRegistry() { Clear(); }
    ~CleanRegistry() { Clear(); }
    static void Clear() {
        ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Orvo\\VgaMonitor\\PanelTest");
        Registry(HKEY_LOCAL_MACHINE).DeleteValue(kRunKey, kRunValueName);
    }
};

bool ReadDword(const char* name, DWORD& value) { return Registry(HKEY_LOCAL_MACHINE).ReadDword(kKey, name, value); }

// found may be null; when it is given, it receives whether the read succeeded.
std::string ReadText(const char* key, const char* name, bool* found = nullptr) {
    std::string text;
    const bool ok = Registry(HKEY_LOCAL_MACHINE).ReadString(key, name, text);
    if (found) *found = ok;
    return text;
}

// Members are built in declaration order and destroyed in reverse, so the registry is cleaned
// before the rig, host and panel exist and again after they are gone; host is declared before
// panel, so the address handed to the panel is already built.
struct Prefs {
    explicit Prefs(const char* name) : rig(name), panel(&host) {
        host.monitor = &rig.Loaded();
        host.key = kKey;
        REQUIRE(panel.CreatePanel(host));
    }
    // Each opening reloads from the registry, so values written between openings show up.
    void Open() {
        panel.Open();
        panel.LoadPreferences();
    }
    CleanRegistry registry;
    Rig rig;
    PanelTestHost host;
    SettingDlg panel;
};

}  // namespace

TEST_CASE("Run value: the program file quoted, then -M") {
    const struct {
        const char* file;
        const char* value;
    } cases[] = {
        {"C:\\Tools\\Tacmon.exe", "\"C:\\Tools\\Tacmon.exe\" -M"},
        {"C:\\Program Files\\Orvo\\TACMON.EXE", "\"C:\\Program Files\\Orvo\\TACMON.exe\" -M"},
        {"D:\\a.b\\Clokra", "\"D:\\a.b\\Clokra.exe\" -M"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.file);
        // The path is quoted and its extension comes out as ".exe": "TACMON.EXE" becomes
        // "TACMON.exe", and a name with no extension gets one, even when its folder name has a
        // dot.
        CHECK(SettingDlg::RunValueFor(c.file) == c.value);
    }
}

TEST_CASE("Preferences: the start that is stored, without \"EMailEnable\"") {
    Prefs p("prefs-load");
    Registry reg(HKEY_LOCAL_MACHINE);
    // "Startup" alone records a wish; the box shows the stored start.
    REQUIRE(reg.WriteDword(kKey, "Startup", 1));
    p.Open();
    CHECK_FALSE(p.panel.IsChecked(IDC_SET_STARTUP));
    REQUIRE(reg.WriteString(kRunKey, kRunValueName, SettingDlg::RunValueFor(ProgramFilePath()).c_str()));
    p.Open();
    CHECK(p.panel.IsChecked(IDC_SET_STARTUP));
    CHECK_FALSE(p.panel.IsChecked(IDC_SET_MAIL_ENABLE));
    CHECK(p.panel.ItemText(IDC_SET_MAIL_ADDRESS).empty());
    // The board has an LED: its box shows, checked while the LED is on.
    REQUIRE(p.rig.mon->IsLedSupported());
    CHECK(::IsWindowVisible(p.panel.Item(IDC_SET_LED)));
    CHECK(p.panel.IsChecked(IDC_SET_LED) == p.rig.mon->GetLed());

    reg.WriteDword(kKey, "Startup", 0);
    reg.DeleteValue(kRunKey, kRunValueName);
    // Any non-zero "EMailEnable", 7 here, checks the mail box.
    reg.WriteDword(kKey, "EMailEnable", 7);
    reg.WriteString(kKey, "EMail", "a@b.c;d@e.f");
    p.Open();
    CHECK_FALSE(p.panel.IsChecked(IDC_SET_STARTUP));
    CHECK(p.panel.IsChecked(IDC_SET_MAIL_ENABLE));
    CHECK(p.panel.ItemText(IDC_SET_MAIL_ADDRESS) == "a@b.c;d@e.f");
}

TEST_CASE("Preferences OK without e-mail: values, Run value and LED") {
    Prefs p("prefs-save");
    p.Open();
    Press(p.panel.hwnd(), IDC_SET_STARTUP);
    REQUIRE(p.panel.IsChecked(IDC_SET_STARTUP));
    REQUIRE_FALSE(p.panel.IsChecked(IDC_SET_MAIL_ENABLE));
    // The address carries a trailing space, and it is stored and passed to the host as typed.
    p.panel.SetItemText(IDC_SET_MAIL_ADDRESS, "ops@example.com ");
    REQUIRE(p.panel.IsChecked(IDC_SET_LED));
    Press(p.panel.hwnd(), IDC_SET_LED);
    Press(p.panel.hwnd(), IDOK);

    // Both start at 9, so a passing check proves the read overwrote them.
    DWORD startup = 9, mail = 9;
    CHECK(ReadDword("Startup", startup));
    CHECK(ReadDword("EMailEnable", mail));
    CHECK(startup == 1);
    CHECK(mail == 0);
    CHECK(ReadText(kKey, "EMail") == "ops@example.com ");  // as typed
    // Alerts stop mailing at once.
    CHECK(p.host.mailSettingsSet == 1);
    CHECK_FALSE(p.host.mailEnabled);
    CHECK(p.host.mailAddress == "ops@example.com ");
    CHECK(p.host.mailersSet == 0);
    CHECK(ReadText(kRunKey, kRunValueName) == SettingDlg::RunValueFor(ProgramFilePath()));
    // The Run value starts with a quote followed by the program directory.
    CHECK(ReadText(kRunKey, kRunValueName).rfind("\"" + ProgramDirectory(), 0) == 0);
    CHECK_FALSE(p.rig.mon->GetLed());
    // The LED bit in the board's register follows the unchecked box.
    CHECK((p.rig.board.Get(kLed) & 0x04) == 0);
    CHECK_FALSE(::IsWindowVisible(p.panel.hwnd()));
    CHECK(p.host.doors == std::vector<bool>{false});

    // Unchecked, the Run value goes; the LED comes back on.
    p.Open();
    // Second pass: both boxes are toggled back, so the Run value is deleted, "Startup" becomes 0
    // and the LED bit is set again.
    Press(p.panel.hwnd(), IDC_SET_STARTUP);
    Press(p.panel.hwnd(), IDC_SET_LED);
    Press(p.panel.hwnd(), IDOK);
    bool found = true;
    ReadText(kRunKey, kRunValueName, &found);
    CHECK_FALSE(found);
    CHECK(ReadDword("Startup", startup));
    CHECK(startup == 0);
    CHECK((p.rig.board.Get(kLed) & 0x04) == 0x04);
}

TEST_CASE("Preferences OK when Windows refuses the start: a message, the box shows what is stored") {
    Prefs p("prefs-refused");
    BoxRecorder boxes;
    // The hook refuses only writes to the Run value's name; it is removed right after OK so the
    // checks below can read the registry.
    Registry::SetRefusalHook(
        [](HKEY, const char*, const char* name) { return name && std::string(name) == kRunValueName; });
    p.Open();
    Press(p.panel.hwnd(), IDC_SET_STARTUP);
    Press(p.panel.hwnd(), IDOK);
    Registry::SetRefusalHook(nullptr);
    REQUIRE(BoxRecorder::boxes.size() == 1);
    // The message names administrator rights, and no Run value was written.
    CHECK(BoxRecorder::boxes[0].text.find("only an administrator may change it") != std::string::npos);
    bool found = true;
    ReadText(kRunKey, kRunValueName, &found);
    CHECK_FALSE(found);
    p.Open();
    // Reopening shows the box as stored, unchecked, not as the user left it.
    CHECK_FALSE(p.panel.IsChecked(IDC_SET_STARTUP));
}

TEST_CASE("Preferences OK with e-mail that cannot start: a message, nothing saved") {
    Prefs p("prefs-mail");
    BoxRecorder boxes;
    Registry reg(HKEY_LOCAL_MACHINE);
    reg.WriteDword(kKey, "Startup", 0);
    p.Open();
    Press(p.panel.hwnd(), IDC_SET_STARTUP);
    Press(p.panel.hwnd(), IDC_SET_MAIL_ENABLE);
    REQUIRE(p.panel.IsChecked(IDC_SET_MAIL_ENABLE));

    SUBCASE("an empty address") {
        Press(p.panel.hwnd(), IDOK);
        REQUIRE(BoxRecorder::boxes.size() == 1);
        CHECK(BoxRecorder::boxes[0].text == "E-Mail address can not empty!");
        CHECK(BoxRecorder::boxes[0].caption == "Warning");
        CHECK(BoxRecorder::boxes[0].owner == p.panel.hwnd());
        CHECK(p.host.mailersSet == 0);
    }
    SUBCASE("no mail library") {
        // A library name that cannot be loaded, so starting mail fails once an address is given.
        p.panel.SetMailLibrary("NoSuchMapi32.dll");
        p.panel.SetItemText(IDC_SET_MAIL_ADDRESS, "ops@example.com");
        Press(p.panel.hwnd(), IDOK);
        REQUIRE(BoxRecorder::boxes.size() == 1);
        CHECK(BoxRecorder::boxes[0].text == "Can not load MAPI32.DLL");
        CHECK(BoxRecorder::boxes[0].caption == "Warning");
        // A sender that cannot log on never becomes the document's.
        CHECK(p.host.mailersSet == 0);
        CHECK_FALSE(p.host.mailer);
    }
    // Nothing saved; the panel closed and the doors shut.
    DWORD startup = 9, mail = 9;
    CHECK(ReadDword("Startup", startup));
    CHECK(startup == 0);
    CHECK_FALSE(ReadDword("EMailEnable", mail));
    bool found = true;
    ReadText(kRunKey, kRunValueName, &found);
    CHECK_FALSE(found);
    CHECK(p.host.mailSettingsSet == 0);
    CHECK_FALSE(::IsWindowVisible(p.panel.hwnd()));
    CHECK(p.host.doors == std::vector<bool>{false});
}

TEST_CASE("Preferences Cancel stores nothing") {
    Prefs p("prefs-cancel");
    p.Open();
    Press(p.panel.hwnd(), IDC_SET_STARTUP);
    Press(p.panel.hwnd(), IDCANCEL);
    DWORD startup = 9;
    // Cancel writes nothing, so the value is absent rather than 0.
    CHECK_FALSE(ReadDword("Startup", startup));
    CHECK(p.host.doors == std::vector<bool>{false});
    CHECK_FALSE(::IsWindowVisible(p.panel.hwnd()));
}

namespace {

// AskPath hands back these two values: the target path and whether the user accepted.
std::string g_copyTarget;
bool g_answer = true;
// Replaces the save prompt: fills in the prepared path and returns the prepared answer.
bool AskPath(HWND, std::string& target) {
    target = g_copyTarget;
    return g_answer;
}

}  // namespace

TEST_CASE("Preferences: the error-log buttons leave the panel open") {
    Prefs p("prefs-log");
    const std::string folder = FreshFolder("panel-log");
    ErrorLog log(folder + "Error.log");
    log.Write("first alert");
    log.Write("second alert");
    p.host.log = &log;
    p.panel.SetAskPath(&AskPath);
    p.Open();

    g_copyTarget = folder + "copy.log";
    g_answer = true;
    // Accepting copies the log byte for byte to the chosen path.
    Press(p.panel.hwnd(), IDC_SET_SAVE_LOG);
    CHECK(Exists(g_copyTarget));
    CHECK(ReadFile(g_copyTarget) == ReadFile(log.GetPath()));

    g_copyTarget = folder + "refused.log";
    g_answer = false;
    // Declining leaves no file behind.
    Press(p.panel.hwnd(), IDC_SET_SAVE_LOG);
    CHECK_FALSE(Exists(g_copyTarget));

    Press(p.panel.hwnd(), IDC_SET_CLEAN_LOG);
    CHECK(Key(log.GetPath(), "Log", "LogItem") == "0");
    CHECK(Key(log.GetPath(), "ErrorRecord", "Status1") == "<none>");
    // Neither log button closes the panel or records a door, unlike OK and Cancel.
    CHECK(::IsWindowVisible(p.panel.hwnd()));
    CHECK(p.host.doors.empty());
}

namespace {

// Stands in for the "Monitoring" dialog: the user switches publishing on,
// other computers on, port 9300 and a network.
int g_metricsAsked = 0;
// The call count lets the test confirm that the button opened the dialog exactly once.
bool AskMetrics(HWND, ResourceManager*, MetricsSettings& settings) {
    ++g_metricsAsked;
    settings.enable = true;
    settings.remote = true;
    settings.port = 9300;
    settings.allow = "10.0.0.0/8";
    return true;
}

}  // namespace

TEST_CASE("Preferences: monitoring settings from the registry, stored on OK, kept on Cancel") {
    Prefs p("prefs-metrics");
    Registry reg(HKEY_LOCAL_MACHINE);
    // Only the port is stored here; publishing reads as off because no enable value exists.
    reg.WriteDword(kKey, "MetricsPort", 9200);
    p.Open();
    CHECK_FALSE(p.panel.Metrics().enable);
    CHECK(p.panel.Metrics().port == 9200);
    p.panel.SetAskMetrics(&AskMetrics);
    g_metricsAsked = 0;

    // Cancel after the dialog: the registry keeps what it had.
    Press(p.panel.hwnd(), IDC_SET_METRICS);
    CHECK(g_metricsAsked == 1);
    Press(p.panel.hwnd(), IDCANCEL);
    CHECK(MetricsSettings::Read(reg, kKey).port == 9200);
    CHECK_FALSE(MetricsSettings::Read(reg, kKey).enable);

    p.Open();
    Press(p.panel.hwnd(), IDC_SET_METRICS);
    // OK stores all four fields the dialog returned.
    Press(p.panel.hwnd(), IDOK);
    const MetricsSettings stored = MetricsSettings::Read(reg, kKey);
    CHECK(stored.enable);
    CHECK(stored.remote);
    CHECK(stored.port == 9300);
    CHECK(stored.allow == "10.0.0.0/8");
}

TEST_CASE("Monitoring dialog: its controls show the settings; a bad port or entry keeps it open") {
    MetricsSettings start;
    start.port = 9183;
    start.allow = "192.168.1.0/24";
    MetricsDlg dialog(start, nullptr);
    REQUIRE(dialog.Create(nullptr));
    ::ShowWindow(dialog.hwnd(), SW_SHOWNA);
    CHECK(dialog.ItemText(IDC_METRICS_PORT) == "9183");
    CHECK(dialog.ItemText(IDC_METRICS_ALLOW) == "192.168.1.0/24");
    CHECK(::IsDlgButtonChecked(dialog.hwnd(), IDC_METRICS_ENABLE) == BST_UNCHECKED);

    BoxRecorder boxes;
    // Port 70000 is out of range: one message, the dialog stays open, and the settings keep 9183.
    dialog.SetItemText(IDC_METRICS_PORT, "70000");
    Press(dialog.hwnd(), IDOK);
    CHECK(BoxRecorder::boxes.size() == 1);
    CHECK(dialog.Settings().port == 9183);

    dialog.SetItemText(IDC_METRICS_PORT, "9300");
    // A valid port with the enable box toggled passes without a new message and updates the
    // settings.
    Press(dialog.hwnd(), IDC_METRICS_ENABLE);
    Press(dialog.hwnd(), IDOK);
    CHECK(BoxRecorder::boxes.size() == 1);
    CHECK(dialog.Settings().enable);
    CHECK(dialog.Settings().port == 9300);
    ::DestroyWindow(dialog.hwnd());
}

TEST_CASE("Monitoring dialog: port and allow-list checks") {
    const struct {
        const char* port;
        const char* allow;
        UINT message;
        const char* detail;
    } cases[] = {
        {"9183", "", 0, ""},
        {"1", "10.0.0.0/8; 192.168.1.20", 0, ""},
        {"65535", "", 0, ""},
        {"0", "", IDS_METRICS_BAD_PORT, ""},
        {"65536", "", IDS_METRICS_BAD_PORT, ""},
        {"", "", IDS_METRICS_BAD_PORT, ""},
        {"12a", "", IDS_METRICS_BAD_PORT, ""},
        {"9183", "10.0.0.0/33;server;10.1.1.1", IDS_METRICS_BAD_ALLOW, "10.0.0.0/33; server"},
    };
    // The cases mark the port's edges: 1 and 65535 pass, while 0, 65536, an empty port and "12a"
    // fail.
    for (const auto& c : cases) {
        CAPTURE(c.port);
        CAPTURE(c.allow);
        MetricsSettings settings;
        UINT message = 0;
        std::string detail;
        const bool ok = MetricsDlg::Check(c.port, c.allow, settings, message, detail);
        // message 0 means accepted. On a bad list, detail holds only the bad entries, in input
        // order and joined by "; ", so the valid last entry is left out.
        CHECK(ok == (c.message == 0));
        CHECK(message == c.message);
        CHECK(detail == c.detail);
        // An accepted list is stored exactly as typed, spaces included.
        if (ok) CHECK(settings.allow == c.allow);
    }
}

TEST_CASE("About: one block per known card field") {
    CardInfo info;
    info.modelName = "RX 9";
    info.chipType = "R300";
    info.memorySizeText = "128 MB";
    // Each non-empty field gives its label, its value and a blank line; an empty field is dropped,
    // and a null card gives an empty string.
    CHECK(AboutDlg::CardText(&info, "Model Name :", "Chip Type :", "Memory Size :", "BIOS Version :") ==
          "Model Name :RX 9\n\nChip Type :R300\n\nMemory Size :128 MB\n\n");
    info.biosVersion = "1.0";
    info.chipType.clear();
    CHECK(AboutDlg::CardText(&info, "M:", "C:", "S:", "B:") == "M:RX 9\n\nS:128 MB\n\nB:1.0\n\n");
    CHECK(AboutDlg::CardText(nullptr, "M:", "C:", "S:", "B:").empty());

    // The panel fills itself when shown; OK closes it and the doors.
    PanelTestHost host;
    AboutDlg panel(&host);
    REQUIRE(panel.CreatePanel(host));
    // The About panel hides its Cancel button, so OK is its only way to close.
    CHECK_FALSE(::IsWindowVisible(panel.Item(IDCANCEL)));
    panel.Open();
    CHECK(panel.ItemText(IDC_ABOUT_NOTICE) == "VGA Clokra\nOrvo Technology. All rights reserved.");
    // No card; the display library beside the tests is the virtual board's.
    CHECK(panel.ItemText(IDC_ABOUT_INFO) == "Virtual board in use: the readings are simulated.");
    Press(panel.hwnd(), IDOK);
    CHECK_FALSE(::IsWindowVisible(panel.hwnd()));
    CHECK(host.doors == std::vector<bool>{false});
}
