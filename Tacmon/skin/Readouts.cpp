/*
 * Turns the monitor's readings into texts for the readout controls of each kind and keeps the
 * shared status flags. Controls are given per kind through SetControls. Each Update call skips
 * disabled controls and disables those without a usable monitor item. It then shows a value or a
 * no-data text and sets the alerts. A control is rewritten only when its text changes.
 */
#include "Tacmon/skin/Readouts.h"

#include <cstdio>

#include "VGA/VgaMonitor.h"

// Shown instead of a value when a read failed or no clock was read.
const char Readouts::kClockNoData[] = "\n--\nMHz";
const char Readouts::kVoltageNoData[] = "\n--.--V";
const char Readouts::kTemperatureNoData[] = "\n-- C\n-- F";
const char Readouts::kRpmNoData[] = "\n--\nRPM";

Readouts::Readouts(VgaMonitor& monitor, HMStatus& status) : m_monitor(monitor), m_status(status) {}

Readouts::~Readouts() = default;

void Readouts::SetControls(Kind kind, const std::vector<ReadoutControl*>& controls) {
    // Kinds out of range are ignored.
    if (kind >= 0 && kind < kKinds) m_controls[kind] = controls;
}

bool Readouts::IsEnabled(Kind kind, int i) const {
    if (kind < 0 || kind >= kKinds || i < 0 || i >= Count(kind)) return false;
    return m_controls[kind][static_cast<size_t>(i)]->IsEnabled();
}

std::string Readouts::ClockText(unsigned mhz) {
    char text[32];
    // A clock of 300 shows 300 and MHz on separate lines.
    std::snprintf(text, sizeof(text), "\n%u\nMHz", mhz);
    return text;
}

std::string Readouts::VoltageText(double volts) {
    char text[64];
    // 1.5 volts shows as 1.50V.
    std::snprintf(text, sizeof(text), "\n%1.2fV", volts);
    return text;
}

std::string Readouts::TemperatureText(double celsius) {
    // Both truncated toward zero: 37.9 C shows 37 C and 98 F.
    const int c = static_cast<int>(celsius);
    // Each step rounded to double, as on every processor: the x87 unit would
    // otherwise keep -5 x 1.8 + 32 a hair below 23 and show 22 F.
    volatile double f = c * 1.8;
    f = f + 32.0;
    char text[64];
    std::snprintf(text, sizeof(text), "\n%d C\n%d F", c, static_cast<int>(f));
    return text;
}

std::string Readouts::FanText(const VMFan& fan) {
    if (fan.IsUseRpm()) {
        char text[32];
        std::snprintf(text, sizeof(text), "\n%d\nRPM", fan.GetRpm());
        return text;
    }
    switch (fan.GetZone()) {
    case VMFan::kZoneLow: return "\nLow";
    case VMFan::kZoneMiddle: return "\nMiddle";
    case VMFan::kZoneHigh: return "\nHigh";
    // An unknown zone shows an empty text.
    default: return std::string();
    }
}

void Readouts::Show(ReadoutControl& control, const std::string& text) {
    // The same text leaves the control untouched.
    if (control.GetText() != text) control.SetText(text);
}

// An alarm counts only while its warning is enabled.
bool Readouts::WarningFlag(const VMItem& item) { return item.IsAlarm() && item.IsWarningEnabled(); }

VMItem* Readouts::Item(Kind kind, int i) const {
    switch (kind) {
    // Controls count from 0, monitor items from 1.
    case kVolt: return m_monitor.GetVoltage(i + 1);
    case kTemp: return m_monitor.GetTemperature(i + 1);
    case kFan: return m_monitor.GetFan(i + 1);
    default: return nullptr;
    }
}

void Readouts::UpdateClocks(uint16_t coreMhz, uint16_t memMhz, const std::string& deviceId) {
    if (Count(kClock) < 2) return;
    ReadoutControl& core = *m_controls[kClock][0];
    ReadoutControl& mem = *m_controls[kClock][1];
    // While either control is disabled nothing is written, so a pair disabled below keeps the text
    // it got here.
    if (!core.IsEnabled() || !mem.IsEnabled()) return;
    unsigned c = coreMhz, m = memMhz;
    // When both clocks are zero the pair is disabled. Device "4153" shows the fixed values 250 and
    // 196, any other device shows 0 MHz.
    if (c == 0 && m == 0) {
        if (deviceId == "4153") {
            c = 250;
            m = 196;
        }
        core.Enable(false);
        mem.Enable(false);
    }
    Show(core, ClockText(c));
    Show(mem, ClockText(m));
}

void Readouts::ShowClocksUnread() {
    if (Count(kClock) < 2) return;
    ReadoutControl& core = *m_controls[kClock][0];
    ReadoutControl& mem = *m_controls[kClock][1];
    if (!core.IsEnabled() || !mem.IsEnabled()) return;
    Show(core, kClockNoData);
    Show(mem, kClockNoData);
}

void Readouts::UpdateFans() {
    for (int i = 0; i < Count(kFan); ++i) {
        ReadoutControl& control = *m_controls[kFan][static_cast<size_t>(i)];
        if (!control.IsEnabled()) continue;
        VMItem* item = Item(kFan, i);
        if (!item) {
            // The skin names more fans than the board has.
            control.Enable(false);
            continue;
        }
        if (!item->IsEnabled()) {
            control.Enable(false);
            // A disabled fan also disables the fan-setting control when one is held.
            if (m_fanSetting) m_fanSetting->Enable(false);
            continue;
        }
        const VMFan& fan = static_cast<const VMFan&>(*item);
        // The zone is the program's own state; a speed needs a fresh read.
        Show(control, fan.IsUseRpm() && fan.LastReadFailed() ? std::string(kRpmNoData) : FanText(fan));
        // The alert shows the flag left by the previous update before this one stores the current
        // flag, so fan alerts trail by one update.
        control.SetAlert(m_status.Get(HMStatus::kFan, i));
        m_status.Set(HMStatus::kFan, i, WarningFlag(*item));
    }
}

void Readouts::UpdateLimited(Kind kind, HMStatus::Kind flags) {
    for (int i = 0; i < Count(kind); ++i) {
        ReadoutControl& control = *m_controls[kind][static_cast<size_t>(i)];
        if (!control.IsEnabled()) continue;
        VMItem* item = Item(kind, i);
        if (!item || !item->IsEnabled()) {
            // A missing or disabled item disables the control, which is then skipped while it
            // stays disabled.
            control.Enable(false);
            continue;
        }
        // A failed read shows no data rather than the last value; the
        // warning flag still follows the last value, so an alarm already
        // raised stays raised while the bus delivers nothing.
        if (item->LastReadFailed()) Show(control, kind == kVolt ? kVoltageNoData : kTemperatureNoData);
        else Show(control, kind == kVolt ? VoltageText(item->GetValue()) : TemperatureText(item->GetValue()));
        const bool flag = WarningFlag(*item);
        // Unlike fans, the flag and the alert change in the same update.
        m_status.Set(flags, i, flag);
        control.SetAlert(flag);
    }
}

// Voltages and temperatures share one path and differ only in their texts and flags.
void Readouts::UpdateVoltages() { UpdateLimited(kVolt, HMStatus::kVolt); }

void Readouts::UpdateTemperatures() { UpdateLimited(kTemp, HMStatus::kTemp); }
