// The readouts of the main window: the clocks, fans, voltages and
// temperatures shown as texts with alert indicators. Each refresh sets a
// text only when it differs from the shown one, stores the warning flags in
// the document's HMStatus and disables a readout for good once its item is
// missing or switched off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tacmon/app/HMStatus.h"
#include "Tacmon/skin/ReadoutControl.h"

class VgaMonitor;
class VMFan;
class VMItem;

class Readouts {
public:
    enum Kind { kVolt, kTemp, kFan, kClock, kKinds };

    Readouts(VgaMonitor& monitor, HMStatus& status);
    virtual ~Readouts();

    // The readouts of a kind, in skin order; the pointers must outlive this
    // object. `fanSetting` is the "FanSetting" button (may be null).
    void SetControls(Kind kind, const std::vector<ReadoutControl*>& controls);
    void SetFanSettingButton(ReadoutControl* fanSetting) { m_fanSetting = fanSetting; }
    int Count(Kind kind) const { return static_cast<int>(m_controls[kind].size()); }
    bool IsEnabled(Kind kind, int i) const;

    // Clock readouts 1 and 2 (only when both are enabled). Clocks of 0 and 0
    // disable both; an adapter with device id "4153" then shows 250 and 196.
    void UpdateClocks(uint16_t coreMhz, uint16_t memMhz, const std::string& deviceId);
    // A clock read of a board with clock control that failed (or came back
    // as 0 and 0): both readouts show that they have no data for this
    // refresh and stay enabled, so the next good read shows clocks again.
    void ShowClocksUnread();
    static bool ClockReadFailed(bool clockControl, bool readOk, uint16_t coreMhz, uint16_t memMhz) {
        return clockControl && (!readOk || (coreMhz == 0 && memMhz == 0));
    }
    // The fan indicator shows the flag of the previous refresh, then the new
    // flag is stored; voltages and temperatures store and show the new one.
    void UpdateFans();
    void UpdateVoltages();
    void UpdateTemperatures();

    // Texts. The leading line feed leaves the button's first line empty.
    static std::string ClockText(unsigned mhz);          // "\n%d\nMHz"
    static std::string VoltageText(double volts);        // "\n%1.2fV"
    static std::string TemperatureText(double celsius);  // "\n%d C\n%d F"
    static std::string FanText(const VMFan& fan);        // RPM or zone
    // Texts of a readout whose read failed in this refresh.
    static const char kClockNoData[];        // "\n--\nMHz"
    static const char kVoltageNoData[];      // "\n--.--V"
    static const char kTemperatureNoData[];  // "\n-- C\n-- F"
    static const char kRpmNoData[];          // "\n--\nRPM"

private:
    static void Show(ReadoutControl& control, const std::string& text);
    static bool WarningFlag(const VMItem& item);
    // Item i (from 0) of the kind, or null when the monitor has none there.
    VMItem* Item(Kind kind, int i) const;
    void UpdateLimited(Kind kind, HMStatus::Kind flags);

    VgaMonitor& m_monitor;
    HMStatus& m_status;
    std::vector<ReadoutControl*> m_controls[kKinds];
    ReadoutControl* m_fanSetting = nullptr;
};
