// The metrics server: one worker thread on Winsock (calls that Windows 95
// with Winsock 2 and NT 4 already have) that answers "GET /metrics" from the
// last published snapshot. It cannot be knocked over: a head larger than
// 8 KB, a client that has not been answered within 5 s and any connection
// beyond 16 at once are cut off. The listening socket is opened on the
// caller's thread, so a port in use is known at once; the caller's thread
// never waits on a client.
#pragma once

#include <winsock2.h>

#include "Tacmon/metrics/MetricsSettings.h"
#include "Tacmon/metrics/MetricsSnapshot.h"
#include "Include/win/WorkerThread.h"
#include "Include/win/Handles.h"

class MetricsServer {
public:
    enum Result { kStarted, kPortInUse, kNoNetwork, kFailed };
    static const int kMaxConnections = 16;
    static const DWORD kClientMs = 5000;

    explicit MetricsServer(const MetricsStore& store);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    // Listens on `port`: on 127.0.0.1 only, or with `remote` on every
    // interface for the peers `allow` admits. A server already running is
    // stopped first. `error` gets the system's error code on failure.
    Result Start(unsigned port, bool remote, const AllowList& allow, int& error);
    // Closes the port and every connection; returns once they are closed.
    void Stop();
    bool IsRunning() const { return m_thread.IsRunning(); }

private:
    static DWORD Run(win::WorkerThread& self, void* param);
    void Serve(win::WorkerThread& self);

    const MetricsStore& m_store;
    AllowList m_allow;
    win::AutoSocket m_listen;
    bool m_winsock = false;
    win::WorkerThread m_thread;
};
