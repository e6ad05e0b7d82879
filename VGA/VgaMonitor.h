// The hardware monitor of one graphics card: the eight items of its monitor
// chip (four voltages, two temperatures, two temperature-controlled fans), the
// I2C bus they share, the card's description and settings files, the refresh
// cycle and the board LED.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VGA/VMItem.h"
#include "VGA/VMSmartFan.h"
#include "VGA/VMTemperature.h"
#include "VGA/VMVoltage.h"
#include "adapter/AtiPdl.h"

class VgaMonitor {
public:
    enum { kVoltages = 4, kTemperatures = 2, kFans = 2, kItems = 8 };

    // The program's folder and the display library atipdlxx.dll.
    VgaMonitor();
    // programFolder: the folder that holds "config\" (a trailing backslash is
    // added when missing); busModule: the display library to bind.
    VgaMonitor(const std::string& programFolder, const char* busModule);
    // Finish() (below).
    ~VgaMonitor();
    VgaMonitor(const VgaMonitor&) = delete;
    VgaMonitor& operator=(const VgaMonitor&) = delete;

    // Card identifier: derives the file paths and the items' sections.
    void SetCardName(const std::string& name);
    // Reads Chip.ini, def.ini and save.ini and prepares the chip. On failure
    // the fans under temperature control are left at their high duty.
    bool Load();
    // One refresh cycle of every item. True while an item's power-off
    // request stands: the settings are saved (once) and the fans left at
    // their high duty, and the program is to switch the computer off. The
    // request stays, so every later cycle answers true again.
    bool Update();
    // The end of the monitor, also at the end of the Windows session (when
    // the program gets no chance to close): saves the user settings when a
    // load succeeded and leaves every fan under temperature control at its
    // high duty. May run more than once.
    void Finish();
    bool IsBeeping() const;

    bool LoadAllDefaults();
    bool LoadItemDefault(VMItem* item);
    // Writes every item and the LED state to save.ini. The file is replaced
    // as a whole: the new settings go to a copy beside it, which then takes
    // its place, so the old file stays intact until the new one is complete.
    bool SaveUserSettings();
    // The system's error code of the last SaveUserSettings that failed (0
    // after one that succeeded).
    DWORD GetSaveError() const { return m_saveError; }

    bool IsLedSupported() const { return m_ledSupported; }
    bool GetLed() const { return m_ledCurrent != 0; }
    bool SetLed(bool on);

    // Items by position (0-7) and by kind and number (counted from 1); null
    // when out of range.
    VMItem* GetItem(int position);
    VMVoltage* GetVoltage(int n);
    VMTemperature* GetTemperature(int n);
    VMSmartFan* GetFan(int n);

    // The settings values the last Load did not take as they stood, each
    // replaced by the value of the defaults.
    const std::vector<ReplacedValue>& GetReplaced() const { return m_replaced; }

    // Why the last Load refused the chip description: the file, section and
    // key that is missing or wrong, and the text found (all empty after a
    // load that got past the description).
    const ReplacedValue& GetLoadError() const { return m_loadError; }

    bool IsBusAvailable() const { return m_busAvailable; }
    bool IsLoaded() const { return m_loaded; }
    AtiPdl& Bus() { return m_bus; }
    // Routes every item's transfers through another port (one that passes
    // them on, for measuring); null routes them to the monitor's own bus.
    void RouteBus(I2cPort* port);

    const std::string& GetCardName() const { return m_cardName; }
    const std::string& GetDefIni() const { return m_defIni; }
    const std::string& GetSaveIni() const { return m_saveIni; }
    // The chip description Load uses: the card's Chip.ini, else config\Chip.ini.
    std::string GetChipIni() const;
    const std::string& GetConfigFolder() const { return m_configFolder; }

private:
    void Init();
    void AttachReferences(bool enabledOnly);
    // Before the power-off: saves the user settings before the first
    // request and leaves the fans at high duty.
    void PrepareForPowerOff();
    void LeaveFansAtHighDuty();
    // Every key the items need from the chip description is there and a
    // register number; the chip has an address. Else m_loadError says which.
    bool CheckChipIni(const IniDocument& ini);
    // def.ini gives every item its limits and bounds, and every number it
    // holds is one (a fan's divisor and RPM factor above 0). Else
    // m_loadError says which key.
    bool CheckDefIni(const IniDocument& ini);

    VMItem* m_items[kItems];
    VMVoltage m_voltages[kVoltages];
    VMTemperature m_temperatures[kTemperatures];
    VMSmartFan m_fans[kFans];
    volatile LONG m_beeping = 0;
    bool m_ledSupported = false;
    uint8_t m_ledAddr = 0;
    uint8_t m_ledMask = 0;
    uint8_t m_ledShift = 0;
    uint8_t m_ledCurrent = 1;
    AtiPdl m_bus;
    std::string m_cardName;
    std::string m_defIni;
    std::string m_saveIni;
    bool m_firstUpdate = true;
    bool m_named = false;

    std::string m_configFolder;
    bool m_busAvailable = false;
    bool m_loaded = false;
    bool m_savedForPowerOff = false;
    std::vector<ReplacedValue> m_replaced;
    ReplacedValue m_loadError;
    DWORD m_saveError = 0;
};
