// A fan whose duty follows a temperature in three zones (high, middle, low)
// with a tolerance band against flapping. The zone's duty reaches the chip
// only when the zone changes.
#pragma once

#include <cstdint>

#include "VGA/VMFan.h"

class VMSmartFan : public VMFan {
public:
    VMSmartFan();

    void Update() override;
    bool LoadDefault(const IniDocument& ini) override;
    bool ReadChipInfo(const IniDocument& ini) override;
    bool ReadSettings(bool isDefault, const IniDocument& ini) override;
    bool WriteSettings(const std::string& path) override;

    void SetSmartFanEnabled(bool enable);
    bool IsSmartFanEnabled() const { return m_smartEnabled; }
    // Attaches the temperature followed; null attaches none.
    void SetReferenceTemp(VMItem* item);
    uint8_t GetReferenceTempItem() const { return m_referenceTempItem; }
    const VMItem* GetReferenceTemp() const { return m_reference; }
    void SetRates(uint8_t hi, uint8_t mid, uint8_t low);
    void GetRates(uint8_t& hi, uint8_t& mid, uint8_t& low) const;
    void SetTemps(uint8_t hi, uint8_t low);
    void GetTemps(uint8_t& hi, uint8_t& low) const;
    void SetTolerance(uint8_t t);
    uint8_t GetTolerance() const { return m_tolerance; }
    // Writes d to the duty register when duty writes are allowed and the
    // fan has a duty register.
    void SetDutyCycle(uint8_t d);
    // Leaves the fan at its high-zone duty (when duty writes are allowed);
    // writes only when the last duty written differs.
    void SetHighDuty();

    uint8_t GetDuty() const { return m_duty; }
    int GetZoneState() const { return m_zoneState; }
    bool IsDutyAllowed() const { return m_dutyAllowed; }
    uint8_t GetDutyCycleAddr() const { return m_dutyCycleAddr; }

private:
    bool ReadSmartSettings(const IniDocument& ini);
    uint8_t RateOf(int zone) const;

    uint8_t m_dutyCycleAddr = 0;
    int m_zoneState = 0;
    bool m_referenceAttached = false;
    bool m_smartEnabled = false;
    bool m_dutyAllowed = false;
    uint8_t m_referenceTempItem = 0;
    uint8_t m_tolerance = 5;
    uint8_t m_tempHi = 70;
    uint8_t m_tempLow = 40;
    uint8_t m_duty = 0xFF;
    uint8_t m_rateHi = 255;
    uint8_t m_rateMid = 50;
    uint8_t m_rateLow = 20;
    VMItem* m_reference = nullptr;
    bool m_ratesSet = false;
    bool m_tempsSet = false;
    bool m_toleranceSet = false;
    bool m_referenceSet = false;
    bool m_hasDutyAddr = false;
    bool m_dutyWritten = false;
};
