/*
 * Turns temperature registers into degrees, either directly or through a 256-entry table for
 * voltage-type sensors, and turns limits back into register codes. The table is built once at
 * static initialisation, and every item points at it. Update reads the raw byte, converts it and
 * stores it, then runs the shutdown countdown. WriteLimits does the reverse mapping for the chip's
 * limit registers.
 */
#include "VGA/VMTemperature.h"

namespace {

// Raw 162 to 236; below is 125 degrees, above 0 degrees.
const uint8_t kMiddle[75] = {123, 122, 120, 118, 117, 115, 113, 112, 110, 108, 107, 105, 103, 102, 100, 98, 97, 95, 93,
                             92,  90,  89,  87,  85,  84,  82,  80,  79,  77,  75,  74,  72,  70,  69,  67, 65, 64, 62,
                             60,  59,  57,  56,  54,  52,  51,  49,  47,  46,  44,  42,  41,  39,  37,  36, 34, 32, 31,
                             29,  27,  26,  24,  23,  21,  19,  18,  16,  14,  13,  11,  9,   8,   6,   4,  2,  1};

struct ConversionTable {
    uint8_t entries[256];
    ConversionTable() {
        for (int raw = 0; raw < 256; ++raw) {
            // Raw values below the listed range map to 125 and those above it map to 0, so every
            // byte has an entry.
            if (raw < 162) entries[raw] = 125;
            else if (raw <= 236) entries[raw] = kMiddle[raw - 162];
            else entries[raw] = 0;
        }
    }
};

const ConversionTable g_table;

}  // namespace

const uint8_t* VMTemperature::Table() { return g_table.entries; }

uint8_t VMTemperature::ConvertedCode(int degrees) {
    // Only the low 8 bits count, so 256 behaves as 0 and gives 255, and 130 gives 0.
    const int t = degrees & 0xFF;
    if (t >= 125) return 0;
    if (t == 0) return 255;
    // The table falls with the raw value; the first entry at or below t is
    // t itself when listed, else the next lower listed degree.
    for (int raw = 162; raw <= 236; ++raw) {
        if (g_table.entries[raw] <= t) return static_cast<uint8_t>(raw);
    }
    return 236;
}

VMTemperature::VMTemperature() : m_table(g_table.entries) {}

bool VMTemperature::IsAlarm() const {
    if (!m_valueSet) return false;
    // The whole readings 255 and 127 never alarm. Otherwise the alarm fires only when the reading
    // is strictly above the high limit's whole part (limit 70: 70 is no alarm, 71 is), and the low
    // limit plays no part.
    const int t = WholePart(m_value) & 0xFF;
    if (t == 255 || t == 127) return false;
    return t > (WholePart(m_hiLimit) & 0xFF);
}

void VMTemperature::Update() {
    if (!m_enable) return;
    uint8_t raw;
    // A failed read keeps the earlier value, but the countdown still runs.
    if (ReadRaw(raw)) SetValue(m_convertFromVolt ? m_table[raw] : raw);
    RunShutdownCountdown();
}

void VMTemperature::WriteLimits() {
    if (!m_enable) return;
    uint8_t hi, lo;
    if (m_convertFromVolt) {
        // Converted codes fall as degrees rise, so the high limit's code is lower than the low
        // limit's.
        hi = ConvertedCode(WholePart(m_hiLimit));
        lo = ConvertedCode(WholePart(m_lowLimit));
    } else {
        hi = ClampCode(WholePart(m_hiLimit));
        lo = ClampCode(WholePart(m_lowLimit));
    }
    WriteRegister(m_hiLimitAddr, hi);
    WriteRegister(m_lowLimitAddr, lo);
}

bool VMTemperature::LimitFits(double degrees) const { return degrees >= 0.0 && degrees < 256.0; }

bool VMTemperature::ReadChipInfo(const IniDocument& ini) {
    if (!ini.Exists()) return false;
    return ReadChipIni(ini);
}

bool VMTemperature::ReadOwnSettings(const IniDocument& ini) {
    // ConvertFromVolt is read after the common keys, and LoadDefault reaches this without the
    // file-existence check that ReadSettings makes.
    ReadSettingsIni(ini);
    m_convertFromVolt = ReadItemFlag(ini, "ConvertFromVolt");
    return true;
}

bool VMTemperature::ReadSettings(bool, const IniDocument& ini) {
    if (!ini.Exists()) return false;
    return ReadOwnSettings(ini);
}

bool VMTemperature::LoadDefault(const IniDocument& ini) { return ReadOwnSettings(ini); }

bool VMTemperature::WriteSettings(const std::string& path) {
    if (!FileExists(path)) return false;
    return WriteSettingsIni(path);
}
