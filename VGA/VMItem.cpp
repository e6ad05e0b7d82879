/*
 * Base behaviour shared by the monitor's items: register access on the bus for the item's chip,
 * the alarm test against the limits, the shutdown countdown, and reading and writing the item's
 * INI section. Subclasses override the virtual hooks, which do nothing here. Between BeginCheck
 * and EndCheck, settings reads replace each rejected value from the defaults document and record
 * it in the caller's list.
 */
#include "VGA/VMItem.h"

#include <windows.h>

#include <cmath>
#include <climits>
#include <cstdio>

#include "Include/base/IniDocument.h"
#include "Include/base/Seams.h"
#include "Include/win/Handles.h"
#include "adapter/I2cPort.h"

namespace {

const uint8_t kNoData = 0xCC;

}  // namespace

int64_t VMItem::Now() { return seam::Counter(); }

VMItem::VMItem() {
    m_frequency = seam::CounterFrequency();
    // Clamped to 1 so that the division in RunShutdownCountdown is never by zero.
    if (m_frequency <= 0) m_frequency = 1;
}

VMItem::~VMItem() = default;

bool VMItem::IsAlarm() const {
    // No alarm before a value was ever set. With limits 10 and 80, a value of 85 alarms for
    // kAlarmOutside and kAlarmAbove but not for kAlarmBelow; an unknown type never alarms.
    if (!m_valueSet) return false;
    const double v = m_value;
    switch (m_type) {
    case kAlarmOutside: return v > m_hiLimit || v < m_lowLimit;
    case kAlarmAbove: return v > m_hiLimit;
    case kAlarmBelow: return v < m_lowLimit;
    default: return false;
    }
}

void VMItem::WriteInit() {}
void VMItem::Update() {}
void VMItem::WriteLimits() {}
bool VMItem::LoadDefault(const IniDocument&) { return false; }
bool VMItem::ReadChipInfo(const IniDocument&) { return false; }
bool VMItem::ReadSettings(bool, const IniDocument&) { return false; }
bool VMItem::WriteSettings(const std::string&) { return false; }

void VMItem::InitChip() {
    WriteInit();
    WriteLimits();
}

bool VMItem::ReadRegister(uint8_t reg, uint8_t& value) {
    if (!m_bus) return false;
    uint8_t byte = 0;
    if (!m_bus->Read(m_chipId, reg, 1, &byte)) return false;
    value = byte;
    return true;
}

bool VMItem::WriteRegister(uint8_t reg, uint8_t value) {
    if (!m_bus) return false;
    return m_bus->Write(m_chipId, reg, 1, &value);
}

bool VMItem::ReadRaw(uint8_t& raw) {
    // Preset to the no-data byte so that a failed read leaves it. `m_readOk` is false after a
    // failed read or after reading that byte; `m_readFailed` and the return value follow only the
    // bus.
    raw = kNoData;
    const bool ok = ReadRegister(m_addr, raw);
    m_readOk = ok && raw != kNoData;
    m_readFailed = !ok;
    return ok;
}

bool VMItem::WriteMasked(uint8_t reg, uint8_t mask, uint8_t bits) {
    uint8_t current = 0;
    if (!ReadRegister(reg, current)) return false;
    // Read-modify-write in which only the mask's bits change: current 0xF0, mask 0x30 and bits
    // 0x10 give 0xD0. When the read fails, nothing is written.
    const uint8_t next = static_cast<uint8_t>((current & ~mask) | (bits & mask));
    return WriteRegister(reg, next);
}

void VMItem::RunShutdownCountdown() {
    if (!m_shutDown || !IsAlarm()) {
        // The countdown restarts whenever shutdown is off or the alarm clears.
        m_alarmSince = 0;
        return;
    }
    const int64_t now = Now();
    if (m_alarmSince == 0) m_alarmSince = now;
    // Ticks divided by the counter frequency; nothing here clears the request once raised.
    const int64_t elapsed = (now - m_alarmSince) / m_frequency;
    if (elapsed >= m_shutDownTime) m_shutDownRequest = true;
}

void VMItem::SetValue(double value) {
    m_value = value;
    m_valueSet = true;
}

void VMItem::SetLimits(double hi, double lo) {
    m_hiLimit = hi;
    m_lowLimit = lo;
    m_limitsSet = true;
}

void VMItem::SetBounds(double hi, double lo) {
    m_hiBound = hi;
    m_lowBound = lo;
    m_boundsSet = true;
}

void VMItem::SetName(const std::string& name) {
    m_name = name;
    m_nameSet = true;
}

void VMItem::SetSection(const std::string& section) {
    m_section = section;
    m_sectionSet = true;
}

void VMItem::SetEnable(bool enable) {
    m_enable = enable;
    // Disabling keeps the beep setting aside and silences the item; enabling brings it back.
    if (enable) {
        m_beep = m_savedBeep;
    } else {
        m_savedBeep = m_beep;
        m_beep = false;
    }
}

void VMItem::SetBeep(bool beep) {
    // Both copies change so that a later enable does not restore an older setting.
    m_beep = beep;
    m_savedBeep = beep;
}

bool VMItem::FileExists(const std::string& path) {
    WIN32_FIND_DATAA data;
    // True when FindFirstFileA finds a match for the path.
    const win::AutoFind find(FindFirstFileA(path.c_str(), &data));
    return find.IsValid();
}

void VMItem::BeginCheck(const IniDocument& defaults, std::vector<ReplacedValue>* out) {
    // Both pointers are held until EndCheck, so their targets must stay alive until then; the
    // section is checked anew on the next settings read.
    m_defaults = &defaults;
    m_replaced = out;
    m_sectionMissing = false;
    m_sectionChecked = false;
}

void VMItem::EndCheck() {
    m_defaults = nullptr;
    m_replaced = nullptr;
    m_sectionMissing = false;
    m_sectionChecked = false;
}

void VMItem::Replaced(const IniDocument& ini, const char* key, const std::string& text,
                      const std::string& problem) const {
    // Recorded only when a list was given.
    if (m_replaced) m_replaced->push_back({ini.Path(), m_section, key, text, problem});
}

bool VMItem::LimitFits(double) const { return true; }

void VMItem::ReadLimitScale(const IniDocument&) {}

void VMItem::CheckSection(const IniDocument& ini) {
    if (!IsChecking() || m_sectionChecked) return;
    m_sectionChecked = true;
    // Done once per check; a missing section is reported once, with an empty key, not once per
    // key.
    m_sectionMissing = !ini.HasSection(m_section.c_str());
    if (m_sectionMissing) Replaced(ini, "", "", "section missing");
}

int VMItem::CheckedInt(const IniDocument& ini, const char* key, int def, int lo, int hi) const {
    auto fallback = [&] { return m_defaults->GetInt(m_section.c_str(), key, def); };
    if (m_sectionMissing) return fallback();
    const std::string* text = ini.Find(m_section.c_str(), key);
    int value = 0;
    // A non-empty problem from WholeProblem means the text was rejected against [lo, hi]: it is
    // recorded, and the defaults' value, or `def`, is used instead.
    const std::string problem = IniReader::WholeProblem(text, lo, hi, value);
    if (!problem.empty()) {
        Replaced(ini, key, text ? *text : std::string(), problem);
        return fallback();
    }
    return value;
}

int VMItem::CheckedLimit(const IniDocument& ini, const char* key, int value, double lo, double hi) const {
    const int fallback = m_defaults->GetInt(m_section.c_str(), key, 0);
    // A value equal to the defaults' own passes unchecked, even outside the bounds. Otherwise 8500
    // means 85.0 and must lie within [lo, hi] and fit the chip, or the defaults' value (0 when it
    // has none) replaces it.
    if (value == fallback) return value;
    const double limit = value / kHundredths;
    if (limit >= lo && limit <= hi && LimitFits(limit)) return value;
    Replaced(ini, key, std::to_string(value),
             "\"" + std::to_string(value) + "\" is outside the bounds or the chip's range");
    return fallback;
}

bool VMItem::ReadChipIni(const IniDocument& ini) {
    // Chip id and bus speed come from "Global", shared by the file; the rest comes from the item's
    // own section.
    m_chipId = ReadByte(ini, "Global", "ChipID", 0);
    m_speed = ReadByte(ini, "Global", "Speed", 0);
    m_type = ReadItemByte(ini, "Type", 0);
    m_addr = ReadItemByte(ini, "Addr", 0);
    m_hiLimitAddr = ReadItemByte(ini, "HiLimitAddr", 0);
    m_lowLimitAddr = ReadItemByte(ini, "LowLimitAddr", 0);
    if (m_bus) m_bus->SetSpeed(m_speed);
    return true;
}

bool VMItem::ReadSettingsIni(const IniDocument& ini) {
    std::string name;
    // The section check comes first so that every checked read below knows whether the section is
    // missing.
    CheckSection(ini);
    ReadLimitScale(ini);
    const bool nameFromDefaults = IsChecking() && (m_sectionMissing || !HasKey(ini, "Name"));
    if (nameFromDefaults) {
        name = m_defaults->GetString(m_section.c_str(), "Name", "");
        if (!m_sectionMissing) Replaced(ini, "Name", "", "missing");
    } else {
        name = ini.GetString(m_section.c_str(), "Name", "");
    }
    // The profile read this replaces gave at most 255 characters.
    if (name.size() > 255) name.resize(255);
    const bool enable = ReadItemFlag(ini, "Enable");
    const bool beep = ReadItemFlag(ini, "BeepEnable");
    const bool warning = ReadItemFlag(ini, "WarningEnable");
    const bool shutDown = ReadItemFlag(ini, "ShutDownEnable");
    const int shutDownTime = ReadItemInt(ini, "ShutDownTime", kDefaultShutDownTime);
    // Limits and bounds are stored in hundredths: "HiLimit=8550" is 85.5.
    double hiLimit = ReadItemInt(ini, "HiLimit", 0) / kHundredths;
    double lowLimit = ReadItemInt(ini, "LowLimit", 0) / kHundredths;
    const double hiBound = ReadItemInt(ini, "HiBound", 0) / kHundredths;
    const double lowBound = ReadItemInt(ini, "LowBound", 0) / kHundredths;
    if (IsChecking()) {
        // The limits go back to hundredths with Nearest and are checked against the bounds just
        // read.
        const int hi = CheckedLimit(ini, "HiLimit", Nearest(hiLimit * kHundredths), lowBound, hiBound);
        const int lo = CheckedLimit(ini, "LowLimit", Nearest(lowLimit * kHundredths), lowBound, hiBound);
        hiLimit = hi / kHundredths;
        lowLimit = lo / kHundredths;
    }

    SetName(name);
    SetLimits(hiLimit, lowLimit);
    SetBounds(hiBound, lowBound);
    SetShutDownTime(shutDownTime);
    SetEnable(enable);
    SetShutDown(shutDown);
    SetBeep(beep);
    SetWarning(warning);
    return true;
}

bool VMItem::WriteSettingsIni(const std::string& path) {
    bool ok = WriteItemString(path, "Name", m_name);
    // A disabled item has its beeping off only for as long as it is
    // disabled (the fan presence test, a reference switched off): the
    // user's own setting is the one kept aside.
    const bool beep = m_enable ? m_beep : m_savedBeep;
    // Each write comes first in its `&&`, so every key is written even after a failure, and the
    // result is false if any write failed.
    ok = WriteItemString(path, "BeepEnable", beep ? "1" : "0") && ok;
    ok = WriteItemString(path, "WarningEnable", m_warning ? "1" : "0") && ok;
    ok = WriteItemString(path, "ShutDownEnable", m_shutDown ? "1" : "0") && ok;
    ok = WriteItemInt(path, "ShutDownTime", m_shutDownTime) && ok;
    ok = WriteItemInt(path, "HiLimit", Nearest(m_hiLimit * kHundredths)) && ok;
    ok = WriteItemInt(path, "LowLimit", Nearest(m_lowLimit * kHundredths)) && ok;
    ok = WriteItemInt(path, "HiBound", Nearest(m_hiBound * kHundredths)) && ok;
    ok = WriteItemInt(path, "LowBound", Nearest(m_lowBound * kHundredths)) && ok;
    return ok;
}

int VMItem::ReadInt(const IniDocument& ini, const char* section, const char* key, int def) {
    return ini.GetInt(section, key, def);
}

uint8_t VMItem::ReadByte(const IniDocument& ini, const char* section, const char* key, int def) {
    // Only the low byte is kept: 300 gives 44.
    return static_cast<uint8_t>(ReadInt(ini, section, key, def) & 0xFF);
}

bool VMItem::ReadFlag(const IniDocument& ini, const char* section, const char* key) {
    // Only exactly 1 is true; 2 or -1 read as false.
    return ReadInt(ini, section, key, 0) == 1;
}

int VMItem::ReadItemInt(const IniDocument& ini, const char* key, int def) const {
    if (IsChecking()) return CheckedInt(ini, key, def, INT_MIN, INT_MAX);
    return ReadInt(ini, m_section.c_str(), key, def);
}

uint8_t VMItem::ReadItemByte(const IniDocument& ini, const char* key, int def) const {
    // While checking, a byte outside 0..255 is replaced from the defaults instead of being cut to
    // its low byte.
    if (IsChecking()) return static_cast<uint8_t>(CheckedInt(ini, key, def, 0, 255) & 0xFF);
    return ReadByte(ini, m_section.c_str(), key, def);
}

bool VMItem::ReadItemFlag(const IniDocument& ini, const char* key) const {
    if (IsChecking()) return CheckedInt(ini, key, 0, INT_MIN, INT_MAX) == 1;
    return ReadFlag(ini, m_section.c_str(), key);
}

bool VMItem::HasKey(const IniDocument& ini, const char* key) const { return ini.HasKey(m_section.c_str(), key); }

bool VMItem::WriteItemString(const std::string& path, const char* key, const std::string& text) const {
    return WritePrivateProfileStringA(m_section.c_str(), key, text.c_str(), path.c_str()) != FALSE;
}

bool VMItem::WriteItemInt(const std::string& path, const char* key, int value) const {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return WriteItemString(path, key, text);
}

uint8_t VMItem::ClampCode(int n) {
    if (n < 0) return 0;
    if (n > 255) return 255;
    return static_cast<uint8_t>(n);
}

uint8_t VMItem::ShiftLeft(uint8_t v, uint8_t shift) {
    // A shift of 8 or more moves every bit out of the byte, so it gives 0.
    if (shift >= 8) return 0;
    return static_cast<uint8_t>((v << shift) & 0xFF);
}

uint8_t VMItem::ShiftRight(uint8_t v, uint8_t shift) {
    if (shift >= 8) return 0;
    return static_cast<uint8_t>(v >> shift);
}
