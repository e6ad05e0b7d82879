#include "Tacmon/metrics/MetricsSnapshot.h"

MetricsStore::MetricsStore() { ::InitializeCriticalSection(&m_lock); }

MetricsStore::~MetricsStore() { ::DeleteCriticalSection(&m_lock); }

void MetricsStore::Publish(const MetricsSnapshot& snapshot) {
    ::EnterCriticalSection(&m_lock);
    m_snapshot = snapshot;
    ::LeaveCriticalSection(&m_lock);
}

MetricsSnapshot MetricsStore::Copy() const {
    ::EnterCriticalSection(&m_lock);
    MetricsSnapshot copy = m_snapshot;
    ::LeaveCriticalSection(&m_lock);
    return copy;
}
