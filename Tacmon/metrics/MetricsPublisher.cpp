/*
 * Turns each refresh's readings into a snapshot for the server's store and keeps the server in
 * step with the registry settings. FollowSettings (each tick) and AfterRefresh (each refresh) both
 * go through Apply. Apply is the one place the server is started or stopped, and it shares
 * m_applied and m_reported so that each failing setting is reported once. SetIdentity must run
 * first, since its key and labels feed both paths.
 */
#include "Tacmon/metrics/MetricsPublisher.h"

#include <ctime>

#include "Include/base/Registry.h"
#include "VGA/VgaMonitor.h"

// m_store is declared before m_server, so the store the server refers to is built first and
// destroyed after the server has stopped its worker.
MetricsPublisher::MetricsPublisher() : m_server(m_store) {}

void MetricsPublisher::SetIdentity(const std::string& registryKey, const std::string& card, const std::string& model) {
    m_key = registryKey;
    m_card = card;
    m_model = model;
}

MetricsSnapshot MetricsPublisher::Snapshot(VgaMonitor& monitor, const std::string& status, bool hasClocks,
                                           unsigned core, unsigned memory) {
    MetricsSnapshot s;
    s.valid = true;
    s.card = m_card;
    s.model = m_model;
    s.status = status;
    s.hasClocks = hasClocks;
    s.coreMhz = core;
    s.memoryMhz = memory;
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    // The division by 10000 is integer, so time below a millisecond is dropped before the result
    // becomes seconds.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // 100 ns steps since 1601; whole milliseconds since 1970.
    s.lastRefresh = static_cast<double>((ticks - 116444736000000000ULL) / 10000) / 1000.0;
    for (int position = 0; position < 8; ++position) {
        VMItem* item = monitor.GetItem(position);
        if (!item || !item->IsEnabled()) continue;
        // Counted per position, only while the item is enabled, and kept for the publisher's whole
        // life.
        if (item->LastReadFailed()) ++m_failures[position];
        MetricsItem m;
        m.kind = position < 4 ? MetricsItem::kVoltage : position < 6 ? MetricsItem::kTemperature : MetricsItem::kFan;
        m.name = item->GetName();
        m.hasValue = item->HasValue();
        m.value = item->GetValue();
        item->GetLimits(m.hiLimit, m.lowLimit);
        m.alarm = item->IsAlarm() && item->IsWarningEnabled();
        m.readFailures = m_failures[position];
        if (m.kind == MetricsItem::kFan) {
            // Fan items sit at positions 6 and 7, so they ask for fans 1 and 2, and the fan's RPM
            // replaces the item's own value.
            VMSmartFan* fan = monitor.GetFan(position - 5);
            m.value = fan->GetRpm();
            if (fan->IsSmartFanEnabled()) {
                m.smart = true;
                m.duty = fan->GetDuty() / 255.0;
                m.zone = fan->GetZoneState();
            }
        }
        s.items.push_back(m);
    }
    return s;
}

bool MetricsPublisher::AfterRefresh(VgaMonitor& monitor, const std::string& status, bool hasClocks, unsigned core,
                                    unsigned memory, Problem& problem) {
    m_store.Publish(Snapshot(monitor, status, hasClocks, core, memory));
    // The settings were read at this tick already (FollowSettings).
    return Apply(m_applied, problem);
}

bool MetricsPublisher::FollowSettings(Problem& problem) {
    return Apply(MetricsSettings::Read(Registry(HKEY_LOCAL_MACHINE), m_key), problem, false);
}

bool MetricsPublisher::Apply(const MetricsSettings& settings, Problem& problem, bool retry) {
    // Example: unchanged settings from FollowSettings (retry false) return at once, while the same
    // settings from AfterRefresh go on and restart a server that is not running. A change clears
    // m_reported, so its failure is reported anew.
    const bool changed = settings != m_applied;
    if (!changed && !retry) return false;
    if (changed) m_reported = false;
    m_applied = settings;
    if (!settings.enable) {
        m_server.Stop();
        return false;
    }
    if (!changed && m_server.IsRunning()) return false;
    AllowList allow;
    allow.Parse(settings.allow);
    int error = 0;
    const MetricsServer::Result result = m_server.Start(settings.port, settings.remote, allow, error);
    if (result == MetricsServer::kStarted || m_reported) return false;
    m_reported = true;
    problem.result = result;
    problem.port = settings.port;
    problem.error = error;
    return true;
}

void MetricsPublisher::Stop() { m_server.Stop(); }
