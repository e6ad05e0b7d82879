/*
 * Builds the adapter's mode table from the driver's enumeration and tracks the mode in force. It
 * drives the panel's three lists through selResolution, selDepth and selRate, which index into the
 * table. Construct runs once and FillLists must attach the lists before the change handlers are
 * used. Apply turns the selection into a mode; Switch changes to it, takes it back when it is not
 * confirmed, and records a kept mode as the driver's default.
 */
#include "display/DisplayModeSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/DisplaySystem.h"
#include "Include/base/Registry.h"

const char DisplayModeSettings::kNtDefaultKey[] =
    "System\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Services\\NV\\DEVICE0";
const char DisplayModeSettings::k9xSettingsKey[] = "Config\\0001\\Display\\Settings";

namespace {

const char kConfigManagerEnum[] = "Config Manager\\Enum";
const char kClassPrefix[] = "System\\CurrentControlSet\\Services\\Class\\";
const char kRefreshRate[] = "RefreshRate";

std::string Decimal(long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return text;
}

// The drop-down lists of the panel.
void ListReset(HWND list) {
    if (list) ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
}

void ListAdd(HWND list, const std::string& text) {
    if (list) ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int ListSelection(HWND list) {
    if (!list) return -1;
    LRESULT sel = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
    return sel == CB_ERR ? -1 : int(sel);
}

int ListCount(HWND list) {
    if (!list) return 0;
    LRESULT count = ::SendMessageA(list, CB_GETCOUNT, 0, 0);
    return count == CB_ERR ? 0 : int(count);
}

void ListSelect(HWND list, int index) {
    if (list) ::SendMessageA(list, CB_SETCURSEL, WPARAM(index), 0);
}

// The noted index moved down to the last entry when the list got shorter.
int KeepIndex(int noted, int count) {
    if (noted >= count) noted = count - 1;
    return noted < 0 ? -1 : noted;
}

}  // namespace

DisplayModeSettings::DisplayModeSettings() : system(&DisplaySystem::Real()) { Construct(); }

DisplayModeSettings::DisplayModeSettings(const OS& os, DisplaySystem* displaySystem)
    : DisplayAdapter(os), system(displaySystem ? displaySystem : &DisplaySystem::Real()) {
    Construct();
}

DisplayModeSettings::~DisplayModeSettings() = default;

// FindDriverKey and BuildTable must come before ReadRates9x, which looks up each table entry under
// driverKey.
void DisplayModeSettings::Construct() {
    FindDriverKey();
    GetCurrentMode();
    BuildTable();
    if (os.IsWin9x()) ReadRates9x();
}

void DisplayModeSettings::FindDriverKey() {
    // Walks the dynamic Config Manager entries and keeps the first whose HardWareKey text has the
    // PCI vendor part and "1E2D" but no "BUS_"; the loop ends when EnumSubKey fails.
    Registry dyn(HKEY_DYN_DATA);
    std::string hardwareKey;
    char name[256];
    for (DWORD index = 0; dyn.EnumSubKey(kConfigManagerEnum, index, name, sizeof name); ++index) {
        std::string text;
        dyn.ReadString((std::string(kConfigManagerEnum) + "\\" + name).c_str(), "HardWareKey", text);
        if (text.find("PCI\\VEN_10DE&DEV_") != std::string::npos && text.find("1E2D") != std::string::npos &&
            text.find("BUS_") == std::string::npos) {
            hardwareKey = text;
            break;
        }
    }
    // With no match, driver stays empty, driverKey is the class prefix alone and HasDriver is
    // false, so callers check HasDriver before touching the driver's records.
    driver.clear();
    if (!hardwareKey.empty())
        Registry(HKEY_LOCAL_MACHINE).ReadString(("Enum\\" + hardwareKey).c_str(), "Driver", driver);
    driverKey = kClassPrefix + driver;
}

DisplayMode DisplayModeSettings::GetCurrentMode() {
    DisplayMode mode = system->ScreenMode();
    // Only on Windows 9x, and only when the device caps give no rate (0 or below), does the stored
    // RefreshRate text stand in; atoi turns a missing or non-numeric text into 0, the adapter
    // default.
    if (os.IsWin9x() && mode.refreshRate <= 0) {
        std::string rate;
        Registry(HKEY_LOCAL_MACHINE).ReadString(k9xSettingsKey, kRefreshRate, rate);
        mode.refreshRate = std::atoi(rate.c_str());
    }
    current = mode;
    return mode;
}

void DisplayModeSettings::BuildTable() {
    table.Clear();
    // limit counts only the modes the table accepted, so rejected modes do not use it up.
    const int limit = os.IsWin9x() ? kModeLimit9x : kModeLimitNt;
    int accepted = 0;
    // The driver numbers its modes with 16 bits.
    for (uint32_t index = 0; index <= 0xFFFF && accepted < limit; ++index) {
        DisplayMode mode;
        // Enumeration stops at the first index the driver does not answer, or after index 0xFFFF.
        if (!system->EnumMode(uint16_t(index), mode)) break;
        if (table.Add(mode)) ++accepted;
    }
    // On 9x, Build leaves every rate list empty so that ReadRates9x can fill them from the
    // registry.
    table.Build(os.IsWin9x());
}

void DisplayModeSettings::ReadRates9x() {
    Registry hklm(HKEY_LOCAL_MACHINE);
    const std::vector<ModeTable::Resolution>& resolutions = table.Resolutions();
    for (size_t r = 0; r < resolutions.size(); ++r) {
        for (size_t d = 0; d < resolutions[r].depths.size(); ++d) {
            char key[512];
            // For 16 bits per pixel at 800x600 the key is driverKey + "\MODES\16\800,600"; its
            // default value holds the comma-separated rates.
            std::snprintf(key, sizeof key, "%s\\MODES\\%d\\%d,%d", driverKey.c_str(),
                          int(resolutions[r].depths[d].bitsPerPixel), int(resolutions[r].width),
                          int(resolutions[r].height));
            char text[256] = {};
            // Without a driver entry no read happens, and the depth gets the single rate 60.
            if (HasDriver()) hklm.ReadText(key, "", text, sizeof text);
            std::vector<int32_t> rates;
            if (text[0] == '\0') {
                rates.push_back(60);
            } else {
                // "60,70,72,75": the integer value of each part.
                const char* p = text;
                while (true) {
                    // Each part goes through atoi, so a non-numeric part gives 0; the rates are
                    // not sorted here, and SetRates trims them to kMaxRates.
                    rates.push_back(int32_t(std::atoi(p)));
                    p = std::strchr(p, ',');
                    if (!p) break;
                    ++p;
                }
            }
            table.SetRates(r, d, rates);
        }
    }
}

void DisplayModeSettings::FillLists(HWND resolutions, HWND colours, HWND refreshRates) {
    resolutionList = resolutions;
    colourList = colours;
    refreshList = refreshRates;
    // Confirmations are centred on the top-level window of the resolution list, which replaces any
    // owner set by SetVerifyOwner.
    if (resolutionList) verifyOwner = ::GetAncestor(resolutionList, GA_ROOT);

    // The mode may have changed since the last look (another program, the
    // display properties): the lists open on the mode in force now.
    GetCurrentMode();
    ListReset(resolutionList);
    for (const ModeTable::Resolution& r : table.Resolutions())
        ListAdd(resolutionList, ResolutionText(r.width, r.height));
    // When the mode in force is not in the table, selResolution is -1: the colour and rate lists
    // stay empty and Apply returns kNoSelection until the user picks a mode.
    selResolution = table.FindResolution(current.width, current.height);
    ListSelect(resolutionList, selResolution);

    ListReset(colourList);
    if (selResolution >= 0)
        for (const ModeTable::Depth& d : table.Resolutions()[size_t(selResolution)].depths)
            ListAdd(colourList, DepthName(d.bitsPerPixel));
    selDepth = table.FindDepth(selResolution, current.bitsPerPixel);
    ListSelect(colourList, selDepth);

    ListReset(refreshList);
    if (const ModeTable::Depth* depth = table.DepthAt(selResolution, selDepth))
        for (int32_t rate : depth->rates) ListAdd(refreshList, RateText(rate));
    // The current rate goes through ListedRate first, so a driver report of 1 selects the "Adapter
    // Default" entry, which holds 0.
    selRate = table.FindRate(selResolution, selDepth, ListedRate(current.refreshRate));
    ListSelect(refreshList, selRate);
}

void DisplayModeSettings::DetachLists() { resolutionList = colourList = refreshList = nullptr; }

void DisplayModeSettings::OnResolutionChanged() {
    // A selection outside the table is ignored and the earlier state is kept.
    const int sel = ListSelection(resolutionList);
    if (sel < 0 || size_t(sel) >= table.Resolutions().size()) return;
    selResolution = sel;
    FillColourList();
    FillRefreshList();
}

void DisplayModeSettings::FillColourList() {
    // The index is noted before the reset, because CB_RESETCONTENT removes every entry along with
    // the selection.
    const int noted = ListSelection(colourList);
    ListReset(colourList);
    for (const ModeTable::Depth& d : table.Resolutions()[size_t(selResolution)].depths)
        ListAdd(colourList, DepthName(d.bitsPerPixel));
    // KeepIndex keeps the position, not the depth: noted index 2 in a new list of 2 entries
    // becomes 1, and no selection stays no selection.
    ListSelect(colourList, KeepIndex(noted, ListCount(colourList)));
}

void DisplayModeSettings::OnDepthChanged() { FillRefreshList(); }

void DisplayModeSettings::FillRefreshList() {
    const int noted = ListSelection(refreshList);
    ListReset(refreshList);
    // The depth comes from the colour list, so this must run after FillColourList has set that
    // list.
    selDepth = ListSelection(colourList);
    selRate = -1;
    const ModeTable::Depth* depth = table.DepthAt(selResolution, selDepth);
    if (!depth) return;
    for (int32_t rate : depth->rates) ListAdd(refreshList, RateText(rate));
    ListSelect(refreshList, KeepIndex(noted, ListCount(refreshList)));
    // selRate is read back from the list, so it is -1 when the list has no entries.
    selRate = ListSelection(refreshList);
}

void DisplayModeSettings::OnRateChanged() { selRate = ListSelection(refreshList); }

bool DisplayModeSettings::ApplySelection() {
    const Applied applied = Apply();
    return applied == Applied::kSameMode || applied == Applied::kSwitched;
}

DisplayModeSettings::Applied DisplayModeSettings::Apply() {
    const ModeTable::Depth* depth = table.DepthAt(selResolution, selDepth);
    // All three indexes must point into the table, and selRate is checked against the rates of
    // this depth.
    if (!depth || selRate < 0 || size_t(selRate) >= depth->rates.size()) return Applied::kNoSelection;
    const ModeTable::Resolution& r = table.Resolutions()[size_t(selResolution)];
    DisplayMode wanted;
    wanted.width = r.width;
    wanted.height = r.height;
    wanted.bitsPerPixel = depth->bitsPerPixel;
    wanted.refreshRate = depth->rates[size_t(selRate)];
    DisplayMode inForce = GetCurrentMode();
    // The mode in force is compared with rates as the lists hold them, so a driver report of 1
    // equals a selected 0 and counts as the same mode.
    inForce.refreshRate = ListedRate(inForce.refreshRate);
    if (wanted == inForce) return Applied::kSameMode;
    return Switch(wanted, true);
}

bool DisplayModeSettings::SwitchMode(uint16_t width, uint16_t height, uint16_t bitsPerPixel, int32_t rate,
                                     bool verify) {
    DisplayMode mode;
    mode.width = width;
    mode.height = height;
    mode.bitsPerPixel = bitsPerPixel;
    mode.refreshRate = rate;

    return Switch(mode, verify) == Applied::kSwitched;
}

DisplayModeSettings::Applied DisplayModeSettings::Switch(const DisplayMode& mode, bool verify) {
    // What No or the time-out goes back to is the mode in force now.
    const DisplayMode previous = GetCurrentMode();
    // The mode becomes the driver's default only once the display has taken
    // it and, with verify, the user has kept it: a refused or unconfirmed
    // mode never stays behind as the default.
    if (!ChangeAndWait(mode)) return Applied::kRefused;
    // On No or time-out the previous mode is set back, current becomes that mode, and no default
    // is recorded.
    if (verify && !system->Confirm(verifyOwner)) {
        ChangeAndWait(previous);
        current = previous;
        return Applied::kTakenBack;
    }
    RecordDriverDefault(mode);
    current = mode;
    return Applied::kSwitched;
}

bool DisplayModeSettings::ChangeAndWait(const DisplayMode& mode) {
    const LONG result = system->ChangeMode(mode);
    system->Wait(500);
    return result == DISP_CHANGE_SUCCESSFUL;
}

void DisplayModeSettings::RecordDriverDefault(const DisplayMode& mode) {
    Registry hklm(HKEY_LOCAL_MACHINE);
    int32_t rate = mode.refreshRate;
    // Rates from 1 to 59 are recorded as 60, so a 56 Hz mode is written as 60; 0 and -1 pass
    // through unchanged.
    if (rate >= 1 && rate <= 59) rate = 60;

    // Windows 9x keeps the resolution and depth as text in its settings key, for example "800,600"
    // and "16"; NT keeps them as DWORD values under kNtDefaultKey.
    if (os.IsWin9x()) {
        hklm.WriteString(k9xSettingsKey, "Resolution", (Decimal(mode.width) + "," + Decimal(mode.height)).c_str());
        hklm.WriteString(k9xSettingsKey, "BitsPerPixel", Decimal(mode.bitsPerPixel).c_str());
    } else {
        hklm.WriteDword(kNtDefaultKey, "DefaultSettings.XResolution", mode.width);
        hklm.WriteDword(kNtDefaultKey, "DefaultSettings.YResolution", mode.height);
        hklm.WriteDword(kNtDefaultKey, "DefaultSettings.BitsPerPixel", mode.bitsPerPixel);
        hklm.WriteDword(kNtDefaultKey, "DefaultSettings.VRefresh", DWORD(rate));
    }

    // The driver's own records exist only when its key was found; without
    // it the key names would point at the class key itself.
    const DisplayMode& keyMode = mode.width == 0 ? current : mode;
    const std::string modeKey = driverKey + "\\MODES\\" + Decimal(keyMode.bitsPerPixel) + "\\" +
                                Decimal(keyMode.width) + "," + Decimal(keyMode.height);
    const std::string defaultKey = driverKey + "\\Default";
    const bool driverRecords = HasDriver();

    // Where the rate goes depends on its kind. For 0, the per-mode and settings values are removed
    // and the driver default becomes "0". For -1, "-1" is written to the settings and to the
    // driver default. Any other rate goes to the per-mode and settings values, with the driver
    // default set to "0". The settings key is written on NT as well.
    if (rate == 0) {
        if (driverRecords) hklm.DeleteValue(modeKey.c_str(), kRefreshRate);
        hklm.DeleteValue(k9xSettingsKey, kRefreshRate);
        if (driverRecords) hklm.WriteString(defaultKey.c_str(), kRefreshRate, "0");
    } else if (rate == -1) {
        if (driverRecords) hklm.DeleteValue(modeKey.c_str(), kRefreshRate);
        hklm.WriteString(k9xSettingsKey, kRefreshRate, "-1");
        if (driverRecords) hklm.WriteString(defaultKey.c_str(), kRefreshRate, "-1");
    } else {
        const std::string text = Decimal(rate);
        if (driverRecords) hklm.WriteString(modeKey.c_str(), kRefreshRate, text.c_str());
        hklm.WriteString(k9xSettingsKey, kRefreshRate, text.c_str());
        if (driverRecords) hklm.WriteString(defaultKey.c_str(), kRefreshRate, "0");
    }
}

// A depth with no name here, such as 15, gives an empty entry in the colour list.
std::string DisplayModeSettings::DepthName(uint16_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 4: return "16 Colors";
    case 8: return "256 Colors";
    case 16: return "High Color(16 bit)";
    case 24: return "True Color(24 bit)";
    case 32: return "True Color(32 bit)";
    default: return std::string();
    }
}

std::string DisplayModeSettings::RateText(int32_t rate) {
    // 0 and -1 keep the meanings DisplayMode gives them; any other rate shows as, for example,
    // "75Hz".
    if (rate == 0) return "Adapter Default";
    if (rate == -1) return "Optimal";
    return Decimal(rate) + "Hz";
}

std::string DisplayModeSettings::ResolutionText(uint16_t width, uint16_t height) {
    return Decimal(width) + "x" + Decimal(height);
}
