// A temperature item: a register read in degrees Celsius, directly or through
// the conversion table of sensors that deliver a voltage. Alarms on the high
// limit only.
#pragma once

#include <cstdint>

#include "VGA/VMItem.h"

class VMTemperature : public VMItem {
public:
    VMTemperature();

    bool IsAlarm() const override;
    void Update() override;
    void WriteLimits() override;
    bool LoadDefault(const IniDocument& ini) override;
    bool ReadChipInfo(const IniDocument& ini) override;
    bool ReadSettings(bool isDefault, const IniDocument& ini) override;
    bool WriteSettings(const std::string& path) override;

    bool IsConvertFromVolt() const { return m_convertFromVolt; }
    void SetConvertFromVolt(bool on) { m_convertFromVolt = on; }

    // Raw register value -> degrees Celsius for voltage-type sensors.
    static const uint8_t* Table();
    // The raw code the chip compares with a converted limit of the given
    // whole degrees (low 8 bits taken): 125 and above give 0, 0 gives 255;
    // a degree the table lacks takes the code of the next lower degree it has.
    static uint8_t ConvertedCode(int degrees);

protected:
    bool LimitFits(double limit) const override;

private:
    bool ReadOwnSettings(const IniDocument& ini);

    bool m_convertFromVolt = false;
    const uint8_t* m_table;
};
