/*
 * Runs a fan's temperature-driven duty control on top of the plain fan item. Update takes the
 * attached reference temperature's latest value, picks the high, middle or low zone by the two
 * thresholds and applies a tolerance band when stepping down. It writes the zone's rate through
 * SetDutyCycle only when the zone changes, then lets VMFan::Update do the fan's own reading.
 * Settings are read by ReadSmartSettings, which is shared by ReadSettings and LoadDefault, and
 * written back key by key. Duty writes need both the duty-allowed flag and a duty register
 * address.
 */
#include "VGA/VMSmartFan.h"

VMSmartFan::VMSmartFan() = default;

// Any zone other than high or middle gets the low rate.
uint8_t VMSmartFan::RateOf(int zone) const {
    switch (zone) {
    case kZoneHigh: return m_rateHi;
    case kZoneMiddle: return m_rateMid;
    default: return m_rateLow;
    }
}

void VMSmartFan::Update() {
    if (m_smartEnabled && m_referenceAttached) {
        // A null or disabled reference switches smart control off, so later refreshes skip the
        // zone logic until control is switched on again.
        if (!m_reference || !m_reference->IsEnabled()) {
            // Without its temperature the fan must not stay at a low zone's
            // duty: control drops to the high duty.
            m_smartEnabled = false;
            m_zoneState = kZoneNone;
            SetDutyCycle(m_rateHi);
        } else if (m_reference->HasValue()) {
            // Until the reference delivers its first reading the duty stays.
            const double t = m_reference->GetValue();
            int z;
            if (t >= m_tempHi) z = kZoneHigh;
            else if (t >= m_tempLow) z = kZoneMiddle;
            else z = kZoneLow;
            // Stepping down needs the temperature to fall a tolerance below the threshold. With
            // tempHi 70 and tolerance 5, a fan in the high zone stays there at 67 and drops to
            // middle at 64. The drop goes only as far as middle on this refresh, even if the
            // reading is already below tempLow. The int cast keeps the subtraction signed.
            if (m_zoneState == kZoneHigh && z != kZoneHigh) {
                z = t >= static_cast<int>(m_tempHi) - m_tolerance ? kZoneHigh : kZoneMiddle;
            } else if (m_zoneState == kZoneMiddle && z == kZoneLow) {
                z = t >= static_cast<int>(m_tempLow) - m_tolerance ? kZoneMiddle : kZoneLow;
            }
            // Writing only on a zone change keeps the bus quiet while the reading stays inside one
            // zone.
            if (m_zoneState == kZoneNone || m_zoneState != z) {
                SetDutyCycle(RateOf(z));
                m_zoneState = z;
            }
            m_zone = static_cast<uint8_t>(z);
        }
    }
    VMFan::Update();
}

void VMSmartFan::SetDutyCycle(uint8_t d) {
    // With no duty register (DutyCycleAddr 0) or with duty writes disallowed, neither the cached
    // duty nor the written flag changes.
    if (!m_dutyAllowed || !m_hasDutyAddr) return;
    m_duty = d;
    m_dutyWritten = true;
    WriteRegister(m_dutyCycleAddr, d);
}

void VMSmartFan::SetHighDuty() {
    // Skips the bus write only when a duty has actually been written; the initial m_duty of 0xFF
    // alone does not count.
    if (m_dutyWritten && m_duty == m_rateHi) return;
    SetDutyCycle(m_rateHi);
}

void VMSmartFan::SetSmartFanEnabled(bool enable) {
    m_smartEnabled = enable;
    // Control switched on takes effect at once: the zones' duties reach the
    // chip from the next refresh on.
    if (enable) m_dutyAllowed = true;
    if (!enable) {
        // Switching off writes full duty, provided duty writes are still allowed at this point,
        // and resets the zone state so the next enable writes a zone's duty again.
        SetDutyCycle(0xFF);
        m_zoneState = 0;
    }
}

void VMSmartFan::SetReferenceTemp(VMItem* item) {
    m_reference = item;
    m_referenceAttached = true;
}

void VMSmartFan::SetRates(uint8_t hi, uint8_t mid, uint8_t low) {
    m_rateHi = hi;
    m_rateMid = mid;
    m_rateLow = low;
    m_ratesSet = true;
}

void VMSmartFan::GetRates(uint8_t& hi, uint8_t& mid, uint8_t& low) const {
    hi = m_rateHi;
    mid = m_rateMid;
    low = m_rateLow;
}

void VMSmartFan::SetTemps(uint8_t hi, uint8_t low) {
    m_tempHi = hi;
    m_tempLow = low;
    m_tempsSet = true;
}

void VMSmartFan::GetTemps(uint8_t& hi, uint8_t& low) const {
    hi = m_tempHi;
    low = m_tempLow;
}

void VMSmartFan::SetTolerance(uint8_t t) {
    m_tolerance = t;
    m_toleranceSet = true;
}

bool VMSmartFan::ReadChipInfo(const IniDocument& ini) {
    if (!ini.Exists()) return false;
    ReadFanChip(ini);
    m_dutyCycleAddr = ReadItemByte(ini, "DutyCycleAddr", 0);
    // A zero address means the fan has no duty register.
    m_hasDutyAddr = m_dutyCycleAddr != 0;
    return true;
}

bool VMSmartFan::ReadSmartSettings(const IniDocument& ini) {
    ReadFanSettings(ini);
    const bool enable = ReadItemFlag(ini, "EnableSmartFan");
    m_referenceTempItem = ReadItemByte(ini, "ReferenceTempItem", 0);
    m_referenceSet = true;
    const uint8_t rateHi = ReadItemByte(ini, "SmartFanRateHi", 255);
    const uint8_t rateMid = ReadItemByte(ini, "SmartFanRateMid", 50);
    const uint8_t rateLow = ReadItemByte(ini, "SmartFanRateLow", 20);
    const uint8_t tempHi = ReadItemByte(ini, "SmartFanTempHi", 70);
    const uint8_t tempLow = ReadItemByte(ini, "SmartFanTempLow", 40);
    const uint8_t tolerance = ReadItemByte(ini, "TempTolerance", 5);
    // The order matters: switching off writes 0xFF while duty writes may still be allowed, and
    // only then does the flag follow the setting.
    SetSmartFanEnabled(enable);
    m_dutyAllowed = enable;
    SetRates(rateHi, rateMid, rateLow);
    SetTemps(tempHi, tempLow);
    SetTolerance(tolerance);
    return true;
}

bool VMSmartFan::ReadSettings(bool, const IniDocument& ini) {
    if (!ini.Exists()) return false;
    return ReadSmartSettings(ini);
}

bool VMSmartFan::LoadDefault(const IniDocument& ini) { return ReadSmartSettings(ini); }

bool VMSmartFan::WriteSettings(const std::string& path) {
    if (!FileExists(path)) return false;
    bool ok = WriteFanSettings(path);
    // The write stays on the left of && ok, so every key is attempted even after an earlier
    // failure, while the result still reports any failure.
    ok = WriteItemString(path, "EnableSmartFan", m_smartEnabled ? "1" : "0") && ok;
    ok = WriteItemInt(path, "ReferenceTempItem", m_referenceTempItem) && ok;
    ok = WriteItemInt(path, "SmartFanRateHi", m_rateHi) && ok;
    ok = WriteItemInt(path, "SmartFanRateMid", m_rateMid) && ok;
    ok = WriteItemInt(path, "SmartFanRateLow", m_rateLow) && ok;
    ok = WriteItemInt(path, "SmartFanTempHi", m_tempHi) && ok;
    ok = WriteItemInt(path, "SmartFanTempLow", m_tempLow) && ok;
    ok = WriteItemInt(path, "TempTolerance", m_tolerance) && ok;
    return ok;
}
