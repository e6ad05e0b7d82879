/*
 * Keeps the log as a fixed ring inside State. logHead is the next slot to write, logCount is the
 * number of valid entries up to kLogCapacity, and nextSeq numbers each appended entry. Append
 * writes into the ring, Entries reads it back oldest first, and Format renders one entry as a line
 * chosen by its action.
 */
#include "vboard/TransferLog.h"

#include <cstdio>
#include <cstring>

namespace vboard {

void TransferLog::Append(State& state, LogEntry entry) {
    // The head lives in shared state, so an out-of-range value restarts the ring at slot 0 instead
    // of writing past the array.
    if (state.logHead >= uint32_t(kLogCapacity)) state.logHead = 0;
    entry.seq = state.nextSeq++;
    state.log[state.logHead] = entry;
    // Once the ring is full, the head also points at the oldest entry, which the next Append
    // overwrites.
    state.logHead = (state.logHead + 1) % kLogCapacity;
    if (state.logCount < uint32_t(kLogCapacity)) ++state.logCount;
}

void TransferLog::Clear(State& state) {
    state.logHead = 0;
    state.logCount = 0;
    std::memset(state.log, 0, sizeof state.log);
}

std::vector<LogEntry> TransferLog::Entries(const State& state) {
    std::vector<LogEntry> out;
    uint32_t count = state.logCount > uint32_t(kLogCapacity) ? kLogCapacity : state.logCount;
    uint32_t head = state.logHead % kLogCapacity;
    // Steps back count slots from the head. For example, with head 10 and count 10 the first slot
    // is 0, and in a full ring of 64 with head 3 it is 3.
    uint32_t first = (head + kLogCapacity - count) % kLogCapacity;
    for (uint32_t i = 0; i < count; ++i) out.push_back(state.log[(first + i) % kLogCapacity]);
    return out;
}

std::string TransferLog::Format(const LogEntry& e) {
    char buf[160];
    int n = std::snprintf(buf, sizeof buf, "%06u ", unsigned(e.seq));
    std::string line(buf, size_t(n));
    switch (e.action) {
    case kLogRead:
    case kLogWrite: {
        std::snprintf(buf, sizeof buf, "%s dev=%02X reg=%02X n=%u data=", e.action == kLogRead ? "read" : "write",
                      e.device, e.reg, e.count);
        line += buf;
        // Failed reads carry no data, so they show "-".
        bool shown = e.count > 0 && (e.action == kLogWrite || e.result == 0);
        if (!shown) line += "-";
        for (unsigned i = 0; shown && i < e.count && i < 8; ++i) {
            std::snprintf(buf, sizeof buf, "%s%02X", i ? "," : "", e.data[i]);
            line += buf;
        }
        // Only 8 bytes are stored, so ",..." marks that the transfer had more.
        if (shown && e.count > 8) line += ",...";
        break;
    }
    case kLogBadRequest:
        if (e.reserved)  // the size was right, the transfer fields were not
            std::snprintf(buf, sizeof buf, "bad-request dev=%02X reg=%02X n=%u action=%u", e.device, e.reg, e.count,
                          unsigned(e.command));
        else std::snprintf(buf, sizeof buf, "bad-request size=%u", unsigned(e.command));
        line += buf;
        break;
    case kLogDiag:
        std::snprintf(buf, sizeof buf, "diag cmd=%u core=%.2f mem=%.2f", unsigned(e.command), double(e.a), double(e.b));
        line += buf;
        break;
    case kLogClockInfo: line += "clockinfo"; break;
    case kLogGetCaps: line += "getcaps"; break;
    case kLogGetConfig: line += "getconfig"; break;
    case kLogSetConfig: {
        uint32_t m[2];
        // The first two masks are stored as raw bytes in data. memcpy reads them without depending
        // on the array's alignment.
        std::memcpy(m, e.data, sizeof m);
        std::snprintf(buf, sizeof buf, "setconfig n=%u masks=%X,%X", e.count, unsigned(m[0]), unsigned(m[1]));
        line += buf;
        break;
    }
    default: line += "unknown"; break;
    }
    std::snprintf(buf, sizeof buf, " result=%d", int(e.result));
    return line + buf;
}

}  // namespace vboard
