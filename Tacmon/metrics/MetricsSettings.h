// Settings of the readings published for monitoring, kept as registry values
// under the card's key so that an administrator can roll them out by policy:
// "MetricsEnable" and "MetricsRemote" (REG_DWORD, on only when exactly 1),
// "MetricsPort" (REG_DWORD) and "MetricsAllow" (text: addresses and
// networks separated by ";"). A value of the wrong type counts as absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Registry;

struct MetricsSettings {
    static const unsigned kDefaultPort = 9183;

    bool enable = false;
    unsigned port = kDefaultPort;
    bool remote = false;
    std::string allow;

    bool operator==(const MetricsSettings& o) const {
        return enable == o.enable && port == o.port && remote == o.remote && allow == o.allow;
    }
    bool operator!=(const MetricsSettings& o) const { return !(*this == o); }

    // Reads the four values below `key`; absent or unusable ones take their
    // defaults (a port of 0 or above 65535 is the default port).
    static MetricsSettings Read(const Registry& registry, const std::string& key);
    // Writes them back (the Preferences panel); false when one was refused.
    bool Write(Registry& registry, const std::string& key) const;
};

// Which peers may fetch the readings when other computers are allowed: the
// addresses ("192.168.1.20") and networks ("10.0.0.0/8") of the "Allow"
// setting. The computer itself (127.0.0.0/8) is always allowed; an empty
// list allows every peer; a list that has entries but no usable one allows
// only the computer itself.
class AllowList {
public:
    // Parses `text`; entries that are not an IPv4 address with an optional
    // prefix length of 0 to 32 are left out and named in `rejected`.
    bool Parse(const std::string& text, std::vector<std::string>* rejected = nullptr);
    // `address` in host byte order.
    bool Allows(uint32_t address) const;

    // One IPv4 address in dotted decimal (four numbers 0 to 255, nothing
    // else), in host byte order.
    static bool ParseAddress(const std::string& text, uint32_t& address);

private:
    struct Net {
        uint32_t address, mask;
    };
    std::vector<Net> m_nets;
    bool m_restricted = false;
};
