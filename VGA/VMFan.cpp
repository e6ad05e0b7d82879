#include "VGA/VMFan.h"

#include <climits>
#include <cmath>

VMFan::VMFan() = default;

uint8_t VMFan::DivisorCode(uint8_t d) {
    uint8_t code = 0;
    while (d > 1) {
        d = static_cast<uint8_t>(d >> 1);
        ++code;
    }
    return code;
}

void VMFan::SetDivisor(uint8_t d) {
    // A shift of 8 or more puts the code outside the register: nothing to write.
    if (m_divisorShift < 8) WriteMasked(m_divisorAddr, m_divisorMask, ShiftLeft(DivisorCode(d), m_divisorShift));
    m_divisor = d;
    m_divisorSet = true;
}

uint8_t VMFan::ReadDivisor() {
    uint8_t value = 0;
    if (!ReadRegister(m_divisorAddr, value)) return m_divisor;
    const uint8_t code = ShiftRight(static_cast<uint8_t>(value & m_divisorMask), m_divisorShift);
    if (code >= 8) {
        // 2^code does not fit the divisor byte: keep the chip's code as it
        // is and count with the largest divisor the item can hold.
        m_divisor = 128;
        m_divisorSet = true;
        return m_divisor;
    }
    const uint8_t divisor = static_cast<uint8_t>(1u << code);
    SetDivisor(divisor);
    return divisor;
}

int VMFan::CountToRpm(int c) const {
    int n = 255 - c;
    if (n == 0) n = 1;
    // A divisor of 0 programs code 0 into the chip, which counts undivided.
    const int divisor = m_divisor == 0 ? 1 : m_divisor;
    const int q = 1350000 / (n * divisor);
    return WholePart(static_cast<double>(static_cast<float>(q) * m_rpmFactor));
}

void VMFan::Update() {
    if (!m_enable) {
        m_rpm = 0;
        m_rpmSet = true;
        return;
    }
    if (!m_divisorSet) ReadDivisor();
    uint8_t raw;
    if (ReadRaw(raw)) {
        const int s = 255 - raw;
        SetValue(s);
        m_rpm = s == 0 ? 0 : CountToRpm(s == 255 ? 254 : s);
        m_rpmSet = true;
    }
    RunShutdownCountdown();
    if (!m_limitsWritten) WriteLimits();
}

void VMFan::WriteInit() {
    if (m_initAddr == 0) return;
    WriteMasked(m_initAddr, m_initMask, m_initData);
}

void VMFan::WriteLimits() {
    if (!m_enable) return;
    // Computed in floating point so that no limit can overflow the subtraction.
    WriteRegister(m_lowLimitAddr, ClampCode(WholePart(255.0 - std::trunc(m_lowLimit))));
    m_limitsWritten = true;
}

bool VMFan::LimitFits(double limit) const { return limit >= 0.0 && limit < 256.0; }

bool VMFan::ReadFanChip(const IniDocument& ini) {
    ReadChipIni(ini);
    m_divisorAddr = ReadItemByte(ini, "DivisorAddr", 0);
    m_divisorMask = ReadItemByte(ini, "DivisorMask", 0);
    m_divisorShift = ReadItemByte(ini, "DivisorShift", 0);
    m_initAddr = ReadItemByte(ini, "InitAddr", 0);
    m_initMask = ReadItemByte(ini, "InitMask", 0);
    m_initData = ReadItemByte(ini, "InitData", 0);
    return true;
}

bool VMFan::ReadChipInfo(const IniDocument& ini) {
    if (!ini.Exists()) return false;
    return ReadFanChip(ini);
}

bool VMFan::ReadFanSettings(const IniDocument& ini) {
    ReadSettingsIni(ini);
    // A divisor of 0 or an RPM factor of 0 or below gives readings that
    // mean nothing: the checked read takes the defaults instead.
    const bool check = IsChecking();
    SetDivisor(static_cast<uint8_t>(check ? CheckedInt(ini, "Divisor", 2, 1, 128) : ReadItemByte(ini, "Divisor", 2)));
    m_useRpm = ReadItemFlag(ini, "UseRPM");
    const int factor = check ? CheckedInt(ini, "RPMFactor", 100, 1, INT_MAX) : ReadItemInt(ini, "RPMFactor", 100);
    m_rpmFactor = static_cast<float>(factor / kHundredths);
    return true;
}

bool VMFan::ReadSettings(bool, const IniDocument& ini) {
    if (!ini.Exists()) return false;
    return ReadFanSettings(ini);
}

bool VMFan::LoadDefault(const IniDocument& ini) { return ReadFanSettings(ini); }

bool VMFan::WriteFanSettings(const std::string& path) {
    bool ok = WriteSettingsIni(path);
    ok = WriteItemInt(path, "Divisor", m_divisor) && ok;
    ok = WriteItemInt(path, "RPMFactor", Nearest(static_cast<double>(m_rpmFactor) * kHundredths)) && ok;
    return ok;
}

bool VMFan::WriteSettings(const std::string& path) {
    if (!FileExists(path)) return false;
    return WriteFanSettings(path);
}
