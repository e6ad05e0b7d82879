// Publishing the readings for monitoring: after each refresh the view hands
// over what the monitor read; the publisher copies it into the store the
// server reads, counts failed bus reads, and follows the settings in the
// registry (checked at every timer tick, so a change made by policy or by
// the Preferences panel takes effect within a second).
#pragma once

#include <string>

#include "Tacmon/metrics/MetricsServer.h"
#include "Tacmon/metrics/MetricsSettings.h"
#include "Tacmon/metrics/MetricsSnapshot.h"

class VgaMonitor;

class MetricsPublisher {
public:
    // Why publishing could not start, for a message to the user.
    struct Problem {
        MetricsServer::Result result = MetricsServer::kStarted;
        unsigned port = 0;
        int error = 0;
    };

    MetricsPublisher();

    // The card's registry key and the labels every sample carries.
    void SetIdentity(const std::string& registryKey, const std::string& card, const std::string& model);

    // Called on the window thread after each refresh: publishes the readings
    // and starts a server that failed to start again, with the settings last
    // followed. Returns true with `problem` filled when the server could not
    // start with settings that have not been reported yet (each failing
    // setting is reported once).
    bool AfterRefresh(VgaMonitor& monitor, const std::string& status, bool hasClocks, unsigned core, unsigned memory,
                      Problem& problem);
    // At start and every timer tick: follows a change of the settings
    // at once, so that switching off closes the port within a second even
    // in the tray; a start that failed is retried only at refreshes.
    bool FollowSettings(Problem& problem);
    // Applies `settings` as the registry would give them; with `retry` a
    // server that is not running with unchanged settings is started again.
    bool Apply(const MetricsSettings& settings, Problem& problem, bool retry = true);

    // Closes the port (exit, end of the session).
    void Stop();

    bool IsPublishing() const { return m_server.IsRunning(); }
    const MetricsStore& Store() const { return m_store; }
    MetricsSnapshot Snapshot(VgaMonitor& monitor, const std::string& status, bool hasClocks, unsigned core,
                             unsigned memory);

private:
    std::string m_key, m_card, m_model;
    MetricsStore m_store;
    MetricsServer m_server;
    MetricsSettings m_applied;
    bool m_reported = false;  // the failure with m_applied has been reported
    uint64_t m_failures[8] = {};
};
