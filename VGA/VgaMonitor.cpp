#include "VGA/VgaMonitor.h"

#include <climits>
#include <cstdio>
#include <initializer_list>

#include "Include/base/FileReplace.h"
#include "Include/base/ProgramDirectory.h"

namespace {

std::string WithBackslash(const std::string& folder) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
    return folder + "\\";
}

uint8_t ReadByte(const IniDocument& ini, const char* section, const char* key, int def) {
    return static_cast<uint8_t>(ini.GetInt(section, key, def) & 0xFF);
}

}  // namespace

VgaMonitor::VgaMonitor() : m_bus("atipdlxx.dll"), m_configFolder(ProgramDirectory() + "config\\") { Init(); }

VgaMonitor::VgaMonitor(const std::string& programFolder, const char* busModule)
    : m_bus(busModule), m_configFolder(WithBackslash(programFolder) + "config\\") {
    Init();
}

void VgaMonitor::Init() {
    for (int i = 0; i < kVoltages; ++i) m_items[i] = &m_voltages[i];
    for (int i = 0; i < kTemperatures; ++i) m_items[kVoltages + i] = &m_temperatures[i];
    for (int i = 0; i < kFans; ++i) m_items[kVoltages + kTemperatures + i] = &m_fans[i];
    m_busAvailable = m_bus.Open();
    for (VMItem* item : m_items) item->SetBus(&m_bus);
    m_firstUpdate = true;
}

VgaMonitor::~VgaMonitor() { Finish(); }

void VgaMonitor::Finish() {
    // A monitor whose load failed never saves: its items hold a mix of
    // defaults and partly read settings that must not replace the user's.
    if (m_loaded) SaveUserSettings();
    for (VMSmartFan& fan : m_fans) {
        uint8_t hi, mid, low;
        fan.GetRates(hi, mid, low);
        fan.SetDutyCycle(hi);
    }
}

void VgaMonitor::SetCardName(const std::string& name) {
    m_cardName = name;
    m_defIni = m_configFolder + name + "\\def.ini";
    m_saveIni = m_configFolder + name + "\\save.ini";
    char section[16];
    for (int i = 0; i < kVoltages; ++i) {
        std::snprintf(section, sizeof(section), "Volt%d", i + 1);
        m_voltages[i].SetSection(section);
    }
    for (int i = 0; i < kTemperatures; ++i) {
        std::snprintf(section, sizeof(section), "Temp%d", i + 1);
        m_temperatures[i].SetSection(section);
    }
    for (int i = 0; i < kFans; ++i) {
        std::snprintf(section, sizeof(section), "Fan%d", i + 1);
        m_fans[i].SetSection(section);
    }
    m_named = true;
}

std::string VgaMonitor::GetChipIni() const {
    const std::string card = m_configFolder + m_cardName + "\\Chip.ini";
    if (VMItem::FileExists(card)) return card;
    return m_configFolder + "Chip.ini";
}

void VgaMonitor::AttachReferences(bool enabledOnly) {
    for (VMSmartFan& fan : m_fans) {
        if (enabledOnly && !fan.IsEnabled()) continue;
        const uint8_t n = fan.GetReferenceTempItem();
        fan.SetReferenceTemp(n == 1 || n == 2 ? &m_temperatures[n - 1] : nullptr);
    }
}

namespace {

// Whether key in section holds a whole number within lo..hi; a missing key
// passes unless required. Else error says which key and what is wrong.
bool WholeKey(const IniDocument& ini, const std::string& section, const char* key, bool required, int lo, int hi,
              ReplacedValue& error) {
    IniReader reader(ini);
    int value = 0;
    if (reader.Whole(section.c_str(), key, lo, hi, required, value)) return true;
    error = reader.Problems().front();
    return false;
}

}  // namespace

bool VgaMonitor::CheckChipIni(const IniDocument& ini) {
    if (!ini.Exists()) {
        m_loadError = {ini.Path(), "", "", "", "file missing"};
        return false;
    }
    if (!WholeKey(ini, "Global", "ChipID", true, 1, 255, m_loadError)) return false;
    for (int i = 0; i < kItems; ++i) {
        const std::string& section = m_items[i]->GetSection();
        for (const char* key : {"Type", "Addr", "HiLimitAddr", "LowLimitAddr"}) {
            if (!WholeKey(ini, section, key, true, 0, 255, m_loadError)) return false;
        }
        if (i >= kVoltages + kTemperatures && !WholeKey(ini, section, "DivisorAddr", true, 0, 255, m_loadError))
            return false;
    }
    return true;
}

bool VgaMonitor::CheckDefIni(const IniDocument& ini) {
    if (!ini.Exists()) {
        m_loadError = {ini.Path(), "", "", "", "file missing"};
        return false;
    }
    auto whole = [&](const std::string& section, std::initializer_list<const char*> keys, int lo, int hi) {
        for (const char* key : keys) {
            if (!WholeKey(ini, section, key, false, lo, hi, m_loadError)) return false;
        }
        return true;
    };
    if (!whole("Global", {"LedEnable", "LedAddr", "LedMask", "LedShift", "LedCurrent"}, INT_MIN, INT_MAX)) return false;
    for (int i = 0; i < kItems; ++i) {
        const std::string& section = m_items[i]->GetSection();
        // The limits and bounds have no sensible value of their own: the
        // defaults are what a damaged save.ini falls back on.
        for (const char* key : {"HiBound", "LowBound", "HiLimit", "LowLimit"}) {
            if (!WholeKey(ini, section, key, true, INT_MIN, INT_MAX, m_loadError)) return false;
        }
        if (ini.GetInt(section.c_str(), "LowBound", 0) > ini.GetInt(section.c_str(), "HiBound", 0)) {
            const std::string low = ini.GetString(section.c_str(), "LowBound", "");
            m_loadError = {ini.Path(), section, "LowBound", low, "\"" + low + "\" is above HiBound"};
            return false;
        }
        if (!whole(section, {"Enable", "BeepEnable", "WarningEnable", "ShutDownEnable", "ShutDownTime", "StatusMask"},
                   INT_MIN, INT_MAX))
            return false;
        if (i < kVoltages) {
            if (!whole(section,
                       {"R1", "R2", "LevelEnable", "LevelNum", "CurrentLevel", "LevelAddr", "LevelShift", "LevelMask"},
                       INT_MIN, INT_MAX))
                return false;
        } else if (i < kVoltages + kTemperatures) {
            if (!whole(section, {"ConvertFromVolt"}, INT_MIN, INT_MAX)) return false;
        } else {
            // A divisor of 0 or an RPM factor of 0 or below gives no speed.
            if (!whole(section, {"Divisor"}, 1, 128) || !whole(section, {"RPMFactor"}, 1, INT_MAX)) return false;
            if (!whole(section,
                       {"UseRPM", "EnableSmartFan", "ReferenceTempItem", "SmartFanRateHi", "SmartFanRateMid",
                        "SmartFanRateLow", "SmartFanTempHi", "SmartFanTempLow", "TempTolerance"},
                       INT_MIN, INT_MAX))
                return false;
        }
    }
    return true;
}

bool VgaMonitor::Load() {
    if (!m_named) return false;
    // Each file is read once; every item reads its keys from that copy.
    const IniDocument chipIni(GetChipIni());
    const IniDocument defIni(m_defIni);
    m_loadError = ReplacedValue();
    m_replaced.clear();
    // A description that cannot say where the chip and its registers are
    // is refused before any transfer on the bus.
    if (!CheckChipIni(chipIni) || !CheckDefIni(defIni)) return false;

    m_ledSupported = defIni.GetInt("Global", "LedEnable", 0) == 1;
    m_ledAddr = ReadByte(defIni, "Global", "LedAddr", 0);
    m_ledMask = ReadByte(defIni, "Global", "LedMask", 0);
    m_ledShift = ReadByte(defIni, "Global", "LedShift", 0);
    m_ledCurrent = ReadByte(defIni, "Global", "LedCurrent", 1);

    for (VMItem* item : m_items) {
        if (!item->ReadChipInfo(chipIni) || !item->ReadSettings(true, defIni)) {
            LeaveFansAtHighDuty();
            return false;
        }
    }
    AttachReferences(true);

    m_replaced.clear();
    // A save cut short between its renames left the old settings aside.
    filereplace::RestoreFromBackup(m_saveIni);
    const IniDocument saveIni(m_saveIni);
    for (VMItem* item : m_items) {
        item->BeginCheck(defIni, &m_replaced);
        const bool read = item->ReadSettings(false, saveIni);
        item->EndCheck();
        if (!read) {
            LeaveFansAtHighDuty();
            return false;
        }
    }
    AttachReferences(false);
    m_ledCurrent = ReadByte(saveIni, "Global", "LedCurrent", 1);
    SetLed(m_ledCurrent == 1);
    m_firstUpdate = true;

    for (VMItem* item : m_items) item->InitChip();
    m_loaded = true;
    return true;
}

bool VgaMonitor::Update() {
    bool powerOff = false;
    InterlockedExchange(&m_beeping, 0);
    for (int i = 0; i < kItems; ++i) {
        VMItem* item = m_items[i];
        item->Update();
        if (i >= kVoltages + kTemperatures && m_firstUpdate && item->IsEnabled() && item->IsReadOk() &&
            item->GetValue() == 0.0) {
            // No tachometer pulses in the first cycle: no fan on this input.
            item->SetEnable(false);
        }
        if (item->IsShutDownRequested()) {
            powerOff = true;
            PrepareForPowerOff();
        }
        if (item->IsEnabled() && item->IsBeepEnabled() && item->IsAlarm()) {
            InterlockedExchange(&m_beeping, 1);
        }
    }
    // Items after the one that asked for the power-off may have changed a
    // fan's zone in this cycle: the fans stay at high duty until the end.
    if (powerOff) LeaveFansAtHighDuty();
    m_firstUpdate = false;
    return powerOff;
}

bool VgaMonitor::IsBeeping() const { return m_beeping != 0; }

void VgaMonitor::PrepareForPowerOff() {
    // The power-off is forced: the program never reaches its save at exit.
    if (!m_savedForPowerOff) {
        m_savedForPowerOff = true;
        if (m_loaded) SaveUserSettings();
    }
    LeaveFansAtHighDuty();
}

void VgaMonitor::LeaveFansAtHighDuty() {
    for (VMSmartFan& fan : m_fans) fan.SetHighDuty();
}

bool VgaMonitor::LoadAllDefaults() {
    const IniDocument defIni(m_defIni);
    for (VMItem* item : m_items) {
        if (!item->LoadDefault(defIni)) return false;
    }
    AttachReferences(true);
    // The chip takes the default limits too, so that chip and program agree.
    for (VMItem* item : m_items) item->WriteLimits();
    m_ledCurrent = ReadByte(defIni, "Global", "LedCurrent", 1);
    SetLed(m_ledCurrent == 1);
    m_firstUpdate = true;
    return true;
}

bool VgaMonitor::LoadItemDefault(VMItem* item) {
    if (!item) return false;
    const bool ok = item->LoadDefault(IniDocument(m_defIni));
    if (ok) item->WriteLimits();
    return ok;
}

bool VgaMonitor::SaveUserSettings() {
    m_saveError = 0;
    auto failed = [this](DWORD error) {
        if (m_saveError == 0) m_saveError = error ? error : ERROR_WRITE_FAULT;
        return false;
    };
    if (!m_named) return false;
    if (!VMItem::FileExists(m_saveIni)) return failed(ERROR_FILE_NOT_FOUND);
    // A read-only file is the user's word: Windows refuses to replace it and
    // so does the monitor everywhere (Wine would replace it).
    const DWORD attributes = GetFileAttributesA(m_saveIni.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return failed(ERROR_ACCESS_DENIED);
    // Keys the program never writes (Enable, StatusMask, UseRPM, the level
    // description, ConvertFromVolt) come along with the copy.
    const std::string fresh = m_saveIni + ".new";
    if (!CopyFileA(m_saveIni.c_str(), fresh.c_str(), FALSE)) return failed(GetLastError());
    bool ok = true;
    for (VMItem* item : m_items) {
        if (!item->WriteSettings(fresh)) {
            ok = failed(GetLastError());
            break;
        }
    }
    if (ok) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", m_ledCurrent);
        ok = WritePrivateProfileStringA("Global", "LedCurrent", text, fresh.c_str()) != FALSE || failed(GetLastError());
    }
    // Flush the profile cache so that the file on disk is complete.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, fresh.c_str());
    if (ok) ok = filereplace::Replace(fresh, m_saveIni) || failed(GetLastError());
    if (!ok) {
        SetFileAttributesA(fresh.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(fresh.c_str());
    }
    return ok;
}

bool VgaMonitor::SetLed(bool on) {
    if (m_ledAddr == 0 || !m_ledSupported || m_ledShift >= 8) return false;
    uint8_t current = 0;
    // Nothing is written when the register cannot be read.
    if (!m_voltages[0].ReadRegister(m_ledAddr, current)) return false;
    m_ledCurrent = on ? 1 : 0;
    const uint8_t bits = static_cast<uint8_t>((m_ledCurrent << m_ledShift) & 0xFF);
    const uint8_t next = static_cast<uint8_t>((current & ~m_ledMask) | (bits & m_ledMask));
    return m_voltages[0].WriteRegister(m_ledAddr, next);
}

VMItem* VgaMonitor::GetItem(int position) {
    if (position < 0 || position >= kItems) return nullptr;
    return m_items[position];
}

VMVoltage* VgaMonitor::GetVoltage(int n) {
    if (n < 1 || n > kVoltages) return nullptr;
    return &m_voltages[n - 1];
}

VMTemperature* VgaMonitor::GetTemperature(int n) {
    if (n < 1 || n > kTemperatures) return nullptr;
    return &m_temperatures[n - 1];
}

VMSmartFan* VgaMonitor::GetFan(int n) {
    if (n < 1 || n > kFans) return nullptr;
    return &m_fans[n - 1];
}

void VgaMonitor::RouteBus(I2cPort* port) {
    I2cPort* bus = port ? port : &m_bus;
    for (VMItem* item : m_items) item->SetBus(bus);
}
