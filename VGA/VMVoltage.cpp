#include "VGA/VMVoltage.h"

VMVoltage::VMVoltage() = default;

uint8_t VMVoltage::LevelCode(uint8_t level) {
    // The chip's codes of the levels, lowest level first.
    static const uint8_t kCodes[kMaxLevels] = {0x0F, 0x0E, 0x0B, 0x0A};
    return level < kMaxLevels ? kCodes[level] : 0x00;
}

void VMVoltage::SetDivider(int r1, int r2) {
    m_r1 = r1;
    m_r2 = r2;
    m_dividerSet = true;
}

bool VMVoltage::HasDivider() const { return m_r2 != 0 && static_cast<double>(m_r1) + static_cast<double>(m_r2) != 0.0; }

double VMVoltage::DividerRatio() const {
    if (!HasDivider()) return 1.0;
    return (static_cast<double>(m_r1) + static_cast<double>(m_r2)) / static_cast<double>(m_r2);
}

void VMVoltage::Update() {
    if (!m_enable) return;
    uint8_t raw;
    if (ReadRaw(raw)) {
        double volts = raw * 0.008;
        if (HasDivider()) volts = volts * (static_cast<double>(m_r1) + m_r2) / m_r2;
        SetValue(volts);
    }
    RunShutdownCountdown();
}

void VMVoltage::WriteLimits() {
    if (!m_enable) return;
    WriteRegister(m_hiLimitAddr, LimitCode(m_hiLimit));
    WriteRegister(m_lowLimitAddr, LimitCode(m_lowLimit));
}

uint8_t VMVoltage::LimitCode(double volts) const {
    double code = volts * 125.0;
    if (HasDivider()) code = code * m_r2 / (static_cast<double>(m_r1) + m_r2);
    return ClampCode(WholePart(code));
}

bool VMVoltage::LimitFits(double volts) const {
    double code = volts * 125.0;
    if (HasDivider()) code = code * m_r2 / (static_cast<double>(m_r1) + m_r2);
    return code >= 0.0 && code < 256.0;
}

bool VMVoltage::SetLevel(uint8_t level) {
    if (m_levelAddr == 0) return false;
    if (level >= m_levelNum || m_levelShift >= 8) return false;
    uint8_t current = 0;
    if (!ReadRegister(m_levelAddr, current)) return false;
    const uint8_t bits = ShiftLeft(LevelCode(level), m_levelShift);
    const uint8_t next = static_cast<uint8_t>((current & ~m_levelMask) | (bits & m_levelMask));
    m_currentLevel = level;
    return WriteRegister(m_levelAddr, next);
}

bool VMVoltage::ReadChipInfo(const IniDocument& ini) {
    if (!ini.Exists()) return false;
    return ReadChipIni(ini);
}

void VMVoltage::ReadLimitScale(const IniDocument& ini) {
    const int r1 = ReadItemInt(ini, "R1", 0);
    SetDivider(r1, ReadItemInt(ini, "R2", 0));
}

bool VMVoltage::ReadOwnSettings(const IniDocument& ini, bool write) {
    // The common keys first (with the divider, which their limits need),
    // then the level keys.
    ReadSettingsIni(ini);
    m_levelEnable = ReadItemFlag(ini, "LevelEnable");
    const uint8_t levelNum = m_levelNum;
    const uint8_t currentLevel = m_currentLevel;
    m_levelNum = ReadItemByte(ini, "LevelNum", 0);
    const size_t replacedBefore = ReplacedCount();
    m_currentLevel = ReadItemByte(ini, "CurrentLevel", 0);
    // A level that was not a level at all is not set either.
    if (ReplacedCount() != replacedBefore) write = false;
    m_levelAddr = ReadItemByte(ini, "LevelAddr", 0);
    m_levelShift = ReadItemByte(ini, "LevelShift", 0);
    m_levelMask = ReadItemByte(ini, "LevelMask", 0);
    if (IsChecking()) {
        // The chip knows four level codes; a level outside the item's levels
        // is not set: the one of the defaults stays.
        if (m_levelNum > kMaxLevels) {
            Replaced(ini, "LevelNum", std::to_string(m_levelNum), "more levels than the chip knows");
            m_levelNum = levelNum;
        }
        if (m_currentLevel >= m_levelNum && m_levelNum > 0) {
            Replaced(ini, "CurrentLevel", std::to_string(m_currentLevel), "not one of the item's levels");
            m_currentLevel = currentLevel;
            write = false;
        }
    }
    if (write) SetLevel(m_currentLevel);
    return true;
}

bool VMVoltage::ReadSettings(bool isDefault, const IniDocument& ini) {
    if (!ini.Exists()) return false;
    // The defaults read at start only prepare the item: the level set on the
    // chip is the one of the user's settings, read next.
    return ReadOwnSettings(ini, !isDefault);
}

bool VMVoltage::LoadDefault(const IniDocument& ini) { return ReadOwnSettings(ini); }

bool VMVoltage::WriteSettings(const std::string& path) {
    if (!FileExists(path)) return false;
    bool ok = WriteSettingsIni(path);
    ok = WriteItemInt(path, "R1", m_r1) && ok;
    ok = WriteItemInt(path, "R2", m_r2) && ok;
    ok = WriteItemInt(path, "CurrentLevel", m_currentLevel) && ok;
    return ok;
}
