/*
 * Test doubles and fixtures for the display mode code. `Mode` and `Version` build the values the
 * tests compare, and `kWin98` and `kWinXp` pick the 9x or NT path. `FakeDisplay` serves a fixed
 * mode list and records each requested change in `changes`. It answers the confirmation from
 * `answer` without a user, unless it is told to run the real timed dialog or to pass switches to
 * the system. `ListWindow` owns a hidden frame with three combo boxes for the settings code to
 * fill and the tests to read back. The registry helpers create and delete the keys the mode switch
 * reads and writes, so each test starts and ends with `ClearDriverRecords`.
 */
#include "FakeDisplay.h"

#include <shlwapi.h>

#include "display/DisplayModeSettings.h"
#include "Include/base/Registry.h"
#include "display/VerifyDialog.h"
#include "Include/win/Handles.h"

// Width, height and bits are narrowed to `uint16_t`, so a value above 65535 wraps; the rate stays
// a full int.
DisplayMode Mode(int width, int height, int bits, int rate) {
    DisplayMode m;
    m.width = uint16_t(width);
    m.height = uint16_t(height);
    m.bitsPerPixel = uint16_t(bits);
    m.refreshRate = rate;
    return m;
}

OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor) {
    // The `{}` zeroes every field; only the size, platform and major/minor numbers are set, and
    // that is enough to choose the 9x or NT path.
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
    v.dwPlatformId = platform;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    return v;
}

const OS kWin98(Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10));
const OS kWinXp(Version(VER_PLATFORM_WIN32_NT, 5, 1));

bool FakeDisplay::EnumMode(uint16_t index, DisplayMode& mode) {
    // An index at or past the end returns false without touching `mode`, which marks the end of
    // the list; indexes run from 0 to `modes.size()-1`.
    if (index >= modes.size()) return false;
    mode = modes[index];
    return true;
}

DisplayMode FakeDisplay::ScreenMode() { return screen; }

LONG FakeDisplay::ChangeMode(const DisplayMode& mode) {
    changes.push_back(mode);
    // The request is recorded before the refusal check, so a refused mode still counts in
    // `changes` (the refused-switch test expects exactly one). A refused mode never reaches the
    // system and leaves `screen` unchanged.
    for (const DisplayMode& r : refused)
        if (r == mode) return DISP_CHANGE_BADMODE;
    // A mode the display took is the mode in force from then on.
    if (!realSwitch) {
        screen = mode;
        return DISP_CHANGE_SUCCESSFUL;
    }
    // With `realSwitch` the base class performs the real change. Each system answer is kept in
    // `results`, and `screen` follows only a successful one.
    LONG result = DisplaySystem::ChangeMode(mode);
    results.push_back(result);
    if (result == DISP_CHANGE_SUCCESSFUL) screen = mode;
    return result;
}

bool FakeDisplay::Confirm(HWND owner) {
    // Counted on every call, even when the answer is fixed, so tests can check that no
    // confirmation was asked.
    ++confirmations;
    if (answer == Answer::Yes) return true;
    if (answer == Answer::No) return false;
    // `RealDialog` case: the dialog runs with a tick interval of 1 so its timeout passes quickly;
    // its answer and tick count are kept, and only `IDYES` confirms.
    VerifyDialog dialog;
    dialog.SetTickInterval(1);
    dialogAnswer = dialog.Run(owner);
    dialogTicks = dialog.Ticks();
    return dialogAnswer == IDYES;
}

ListWindow::ListWindow() {
    // The frame has no `WS_VISIBLE`, so nothing is shown; it is the parent of the three drop-down
    // lists.
    frame = ::CreateWindowExA(0, "STATIC", "lists", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    auto combo = [this](int id, int y) {
        return ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, 10, y, 200, 200, frame,
                                 HMENU(INT_PTR(id)), nullptr, nullptr);
    };
    resolutions = combo(1051, 10);
    colours = combo(1050, 40);
    rates = combo(1049, 70);
}

ListWindow::~ListWindow() {
    // Destroying the frame also destroys its three child combo boxes, so they need no handling of
    // their own.
    if (frame) ::DestroyWindow(frame);
}

std::vector<std::string> ListWindow::Texts(HWND list) {
    std::vector<std::string> texts;
    // `CB_GETCOUNT` gives `CB_ERR` (-1) on error, and the loop then runs zero times.
    const int count = int(::SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Zero-filled, so an item whose text is not copied adds an empty string.
        char text[256] = {};
        ::SendMessageA(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

int ListWindow::Selection(HWND list) {
    LRESULT sel = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
    // `CB_ERR` means no selection, reported as -1; `Selected` depends on that.
    return sel == CB_ERR ? -1 : int(sel);
}

std::string ListWindow::Selected(HWND list) {
    const int sel = Selection(list);
    // Nothing selected gives an empty string; otherwise every text is read and the selected one is
    // picked by index.
    if (sel < 0) return std::string();
    return Texts(list)[size_t(sel)];
}

// `CB_SETCURSEL` sends no selection-change notification, so tests call the matching `On...Changed`
// handler themselves after `Select`.
void ListWindow::Select(HWND list, int index) { ::SendMessageA(list, CB_SETCURSEL, WPARAM(index), 0); }

const char kDriverKey[] = "System\\CurrentControlSet\\Services\\Class\\DISPLAY\\0001";
namespace {
const char kDynEntry[] = "Config Manager\\Enum\\ZZDISPTEST";
const char kEnumKey[] = "Enum\\PCI\\VEN_10DE&DEV_0110&SUBSYS_00021E2D&REV_00\\000800";
}  // namespace

// `SHDeleteKeyA` removes whole subtrees. A missing key just fails quietly, so this runs both
// before and after a test.
void ClearDriverRecords() {
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, DisplayModeSettings::kNtDefaultKey);
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, DisplayModeSettings::k9xSettingsKey);
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, kDriverKey);
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, kEnumKey);
    ::SHDeleteKeyA(HKEY_DYN_DATA, kDynEntry);
}

void CreateNtDriverKey() {
    HKEY key = nullptr;
    // The non-volatile key is tried first and the volatile one only if that fails; if both fail
    // the function returns without a key.
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, DisplayModeSettings::kNtDefaultKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS &&
        ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, DisplayModeSettings::kNtDefaultKey, 0, nullptr, REG_OPTION_VOLATILE,
                          KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // `AutoKey` closes the handle at scope exit; no value is written.
    const win::AutoKey made(key);  // only the key's being there counts
}

void Install9xDriver(const char* modesValue) {
    Registry dyn(HKEY_DYN_DATA);
    Registry hklm(HKEY_LOCAL_MACHINE);
    // The strings line up: `HardWareKey` names the path of `kEnumKey` below `Enum`, and `Driver`
    // names the last two parts of `kDriverKey`. `DriverKey()` is checked to equal `kDriverKey`
    // after this call.
    dyn.WriteString(kDynEntry, "HardWareKey", "PCI\\VEN_10DE&DEV_0110&SUBSYS_00021E2D&REV_00\\000800");
    hklm.WriteString(kEnumKey, "Driver", "DISPLAY\\0001");
    // A null `modesValue` skips the `MODES` key, so 800x600 at 32 bits then has no rate list in
    // the registry.
    if (modesValue) hklm.WriteString((std::string(kDriverKey) + "\\MODES\\32\\800,600").c_str(), "", modesValue);
}

std::string ReadText(const std::string& key, const char* name) {
    std::string text;
    // `text` starts empty, and that empty string is what callers compare against when nothing is
    // read.
    Registry(HKEY_LOCAL_MACHINE).ReadString(key.c_str(), name, text);
    return text;
}

bool ValueExists(const std::string& key, const char* name) {
    char buffer[64];
    // Only `ReadData`'s success is used; the bytes in `buffer` are never looked at.
    return Registry(HKEY_LOCAL_MACHINE).ReadData(key.c_str(), name, buffer, sizeof buffer);
}
