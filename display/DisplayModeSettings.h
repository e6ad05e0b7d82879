// The display modes of the adapter, the mode in force and the mode switch
// with its timed confirmation. The Monitor Settings panel attaches its three
// drop-down lists (screen area, colours, refresh rate) and the object keeps
// them consistent with the table.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "adapter/DisplayAdapter.h"
#include "display/DisplayMode.h"
#include "display/ModeTable.h"

class DisplaySystem;

class DisplayModeSettings : public DisplayAdapter {
public:
    // Mode limits of the driver enumeration.
    static constexpr int kModeLimitNt = 1000;
    static constexpr int kModeLimit9x = 200;

    // The running system and its display.
    DisplayModeSettings();
    // Classified as `os`, with `system` standing in for the display (not
    // owned; it must outlive this object).
    DisplayModeSettings(const OS& os, DisplaySystem* system);
    ~DisplayModeSettings() override;
    DisplayModeSettings(const DisplayModeSettings&) = delete;
    DisplayModeSettings& operator=(const DisplayModeSettings&) = delete;

    // Reads the mode in force again and returns it.
    DisplayMode GetCurrentMode();
    const DisplayMode& Current() const { return current; }

    // Attaches the three list controls (drop-down combo boxes) and fills
    // them, selecting the mode in force (read again first).
    void FillLists(HWND resolutionList, HWND colourList, HWND refreshList);
    // Forgets the list controls (the panel closes).
    void DetachLists();
    void OnResolutionChanged();
    void OnDepthChanged();
    void OnRateChanged();
    // What applying the selection came to.
    enum class Applied {
        kSameMode,     // the selection is the mode in force: nothing to do
        kSwitched,     // switched and kept
        kNoSelection,  // a list has nothing selected: nothing switched
        kRefused,      // the display did not take the mode
        kTakenBack,    // the user said No, or did not answer in time
    };
    // Switches to the selected mode, with confirmation, when it differs from
    // the mode in force (read again first).
    Applied Apply();
    // Apply, true for the same mode or a kept switch.
    bool ApplySelection();
    // Changes to the mode; with `verify` the user must confirm, else the
    // mode in force before the switch (read again first) comes back. Only a mode the display took (and the user
    // kept) is recorded as the driver's default and becomes the mode in
    // force. False when the display refused it or it was taken back.
    bool SwitchMode(uint16_t width, uint16_t height, uint16_t bitsPerPixel, int32_t rate, bool verify);

    // The window the confirmation is centred on; FillLists takes the lists'
    // top-level window.
    void SetVerifyOwner(HWND owner) { verifyOwner = owner; }

    const ModeTable& Table() const { return table; }
    const std::string& DriverKey() const { return driverKey; }
    // True when the Windows 9x walk found the board's driver entry.
    bool HasDriver() const { return !driver.empty(); }
    int SelectedResolution() const { return selResolution; }
    int SelectedDepth() const { return selDepth; }
    int SelectedRate() const { return selRate; }

    // A rate as the lists hold it: 1 (the hardware's default) is kept as 0
    // (the adapter's default).
    static int32_t ListedRate(int32_t rate) { return rate == 1 ? 0 : rate; }

    // Texts of the lists.
    static std::string DepthName(uint16_t bitsPerPixel);
    static std::string RateText(int32_t rate);
    static std::string ResolutionText(uint16_t width, uint16_t height);

    // Registry places of the driver's default mode.
    static const char kNtDefaultKey[];
    static const char k9xSettingsKey[];

protected:
    // Writes the mode as the driver's default (after a switch that stays).
    void RecordDriverDefault(const DisplayMode& mode);

private:
    void Construct();
    void FindDriverKey();
    void BuildTable();
    void ReadRates9x();
    void FillColourList();
    void FillRefreshList();
    Applied Switch(const DisplayMode& mode, bool verify);
    // Changes the desktop and lets it settle; true when the system took it.
    bool ChangeAndWait(const DisplayMode& mode);

    DisplaySystem* system;
    DisplayMode current;
    ModeTable table;
    std::string driver;     // the 9x "Driver" text of the board, empty when none
    std::string driverKey;  // "System\CurrentControlSet\Services\Class\" + driver

    HWND resolutionList = nullptr;
    HWND colourList = nullptr;
    HWND refreshList = nullptr;
    HWND verifyOwner = nullptr;
    int selResolution = -1;
    int selDepth = -1;
    int selRate = -1;
};
