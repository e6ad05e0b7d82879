// A fan with a tachometer input on the monitor chip: the count becomes a
// speed index (the item's value, 255 minus the count) and revolutions per
// minute; the item programs the divisor, the input's configuration bits and
// the low-speed count limit.
#pragma once

#include <cstdint>

#include "VGA/VMItem.h"

class VMFan : public VMItem {
public:
    VMFan();

    void WriteInit() override;
    void Update() override;
    void WriteLimits() override;
    bool LoadDefault(const IniDocument& ini) override;
    bool ReadChipInfo(const IniDocument& ini) override;
    bool ReadSettings(bool isDefault, const IniDocument& ini) override;
    bool WriteSettings(const std::string& path) override;

    // Stores the divisor and programs its code (whole log2) into the chip.
    void SetDivisor(uint8_t d);
    // Takes the divisor from the chip's current code.
    uint8_t ReadDivisor();
    int CountToRpm(int c) const;

    int GetRpm() const { return m_rpm; }
    uint8_t GetDivisor() const { return m_divisor; }
    bool IsDivisorSet() const { return m_divisorSet; }
    bool IsUseRpm() const { return m_useRpm; }
    void SetUseRpm(bool on) { m_useRpm = on; }
    // The temperature zone of a fan under temperature control.
    enum Zone : uint8_t { kZoneNone = 0, kZoneHigh = 1, kZoneMiddle = 2, kZoneLow = 3 };
    uint8_t GetZone() const { return m_zone; }
    float GetRpmFactor() const { return m_rpmFactor; }
    bool AreLimitsWritten() const { return m_limitsWritten; }

    static uint8_t DivisorCode(uint8_t d);

protected:
    bool LimitFits(double limit) const override;
    bool ReadFanChip(const IniDocument& ini);
    bool ReadFanSettings(const IniDocument& ini);
    bool WriteFanSettings(const std::string& path);

    bool m_useRpm = false;
    uint8_t m_zone = 0;
    uint8_t m_divisorAddr = 0;
    uint8_t m_divisorMask = 0;
    uint8_t m_divisorShift = 0;
    uint8_t m_initAddr = 0;
    uint8_t m_initMask = 0;
    uint8_t m_initData = 0;
    float m_rpmFactor = 1.0f;
    uint8_t m_divisor = 0;
    bool m_divisorSet = false;
    bool m_limitsWritten = false;
    int m_rpm = 0;
    bool m_rpmSet = false;
};
