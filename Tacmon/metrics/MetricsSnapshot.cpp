/*
 * Both calls hold the one lock for the whole copy, so no reader sees a half-written snapshot.
 */
#include "Tacmon/metrics/MetricsSnapshot.h"

void MetricsStore::Publish(const MetricsSnapshot& snapshot) {
    const win::Guard guard(m_lock);
    m_snapshot = snapshot;
}

MetricsSnapshot MetricsStore::Copy() const {
    const win::Guard guard(m_lock);
    return m_snapshot;
}
