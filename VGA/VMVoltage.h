// A voltage item: a register read in volts through the chip's 8 mV step and
// the board's resistor divider; optionally selects one of up to four voltage
// levels through a level register.
#pragma once

#include <cstdint>

#include "VGA/VMItem.h"

class VMVoltage : public VMItem {
public:
    VMVoltage();

    void Update() override;
    void WriteLimits() override;
    bool LoadDefault(const IniDocument& ini) override;
    bool ReadChipInfo(const IniDocument& ini) override;
    bool ReadSettings(bool isDefault, const IniDocument& ini) override;
    bool WriteSettings(const std::string& path) override;

    void SetDivider(int r1, int r2);
    void GetDivider(int& r1, int& r2) const {
        r1 = m_r1;
        r2 = m_r2;
    }
    // Volts at the measured rail per volt at the chip input. A divider
    // without a usable ratio (R2 = 0 or R1 + R2 = 0) counts as no divider.
    double DividerRatio() const;
    bool HasDivider() const;
    // Limit register code of a limit in volts, within 0..255.
    uint8_t LimitCode(double volts) const;

    // Writes the level code of level into the level bits. False, and nothing
    // written, without a level register, for a level outside 0..LevelNum-1, for
    // a shift that leaves the register, or when the register cannot be read.
    bool SetLevel(uint8_t level);
    bool IsLevelEnabled() const { return m_levelEnable; }
    void SetLevelEnabled(bool on) { m_levelEnable = on; }
    uint8_t GetLevelNum() const { return m_levelNum; }
    uint8_t GetCurrentLevel() const { return m_currentLevel; }
    uint8_t GetLevelAddr() const { return m_levelAddr; }

    // The levels the chip knows.
    static constexpr uint8_t kMaxLevels = 4;
    static uint8_t LevelCode(uint8_t level);

protected:
    bool LimitFits(double limit) const override;
    // The divider R1/R2: the limits' register codes depend on it.
    void ReadLimitScale(const IniDocument& ini) override;

private:
    // The divider and level keys; the level is set on the chip when write.
    bool ReadOwnSettings(const IniDocument& ini, bool write = true);

    int m_r1 = 0;
    int m_r2 = 0;
    bool m_dividerSet = false;
    bool m_levelEnable = false;
    uint8_t m_levelNum = 0;
    uint8_t m_currentLevel = 0;
    uint8_t m_levelAddr = 0;
    uint8_t m_levelShift = 0;
    uint8_t m_levelMask = 0;
};
