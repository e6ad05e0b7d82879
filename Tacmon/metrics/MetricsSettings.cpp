/*
 * Reads and writes the publishing settings as registry values and turns the allow text into IPv4
 * networks. Parse builds a list of masked networks with SmallNumber and ParseAddress. Allows then
 * matches a peer's address against that list, after first letting loopback and an unrestricted
 * list through.
 */
#include "Tacmon/metrics/MetricsSettings.h"

#include "Include/base/Registry.h"
#include "Include/base/Text.h"

#include <windows.h>

MetricsSettings MetricsSettings::Read(const Registry& registry, const std::string& key) {
    MetricsSettings s;
    DWORD value = 0;
    if (registry.ReadDword(key.c_str(), "MetricsEnable", value)) s.enable = value == 1;
    value = 0;
    if (registry.ReadDword(key.c_str(), "MetricsRemote", value)) s.remote = value == 1;
    value = 0;
    if (registry.ReadDword(key.c_str(), "MetricsPort", value) && value >= 1 && value <= 65535) s.port = value;
    registry.ReadString(key.c_str(), "MetricsAllow", s.allow);
    return s;
}

bool MetricsSettings::Write(Registry& registry, const std::string& key) const {
    bool ok = registry.WriteDword(key.c_str(), "MetricsEnable", enable ? 1 : 0);
    // Each write is the left operand of &&, so it still runs after an earlier write failed; ok
    // only collects the results.
    ok = registry.WriteDword(key.c_str(), "MetricsPort", port) && ok;
    ok = registry.WriteDword(key.c_str(), "MetricsRemote", remote ? 1 : 0) && ok;
    ok = registry.WriteString(key.c_str(), "MetricsAllow", allow.c_str()) && ok;
    return ok;
}

namespace {

// A decimal number of 1 to 3 digits no greater than `max`.
bool SmallNumber(const std::string& text, unsigned max, unsigned& n) {
    // At most three digits, so n cannot overflow; a leading zero is accepted, and "010" reads as
    // 10.
    if (text.empty() || text.size() > 3) return false;
    n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n <= max;
}

}  // namespace

bool AllowList::ParseAddress(const std::string& text, uint32_t& address) {
    uint32_t a = 0;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        // The last part runs to the end of the text, so "1.2.3.4.5" fails on the dot in "4.5", and
        // "1.2.3" fails at the third search.
        const size_t dot = part < 3 ? text.find('.', start) : text.size();
        if (dot == std::string::npos) return false;
        unsigned n;
        if (!SmallNumber(text.substr(start, dot - start), 255, n)) return false;
        a = (a << 8) | n;
        start = dot + 1;
    }
    address = a;
    return true;
}

bool AllowList::Parse(const std::string& text, std::vector<std::string>* rejected) {
    m_nets.clear();
    m_restricted = false;
    bool allGood = true;
    size_t start = 0;
    // The <= lets a trailing ";" or an empty text still be examined. Empty entries are skipped
    // without restricting the list.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = str::Trim(text.substr(start, end - start));
        start = end + 1;
        if (entry.empty()) continue;
        // Set before the entry is checked, so a list of only bad entries still restricts peers to
        // loopback.
        m_restricted = true;
        const size_t slash = entry.find('/');
        Net net{0, 0xFFFFFFFFu};
        unsigned bits = 32;
        bool ok = ParseAddress(entry.substr(0, slash), net.address);
        if (ok && slash != std::string::npos) ok = SmallNumber(entry.substr(slash + 1), 32, bits);
        if (!ok) {
            allGood = false;
            if (rejected) rejected->push_back(entry);
            continue;
        }
        net.mask = bits == 0 ? 0 : 0xFFFFFFFFu << (32 - bits);
        net.address &= net.mask;
        m_nets.push_back(net);
    }
    return allGood;
}

bool AllowList::Allows(uint32_t address) const {
    if ((address >> 24) == 127) return true;
    if (!m_restricted) return true;
    for (const Net& net : m_nets)
        if ((address & net.mask) == net.address) return true;
    return false;
}
