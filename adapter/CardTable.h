// The supported-card table file "ravn.sys": a 16-bit entry count, then per
// entry a 16-bit kind and a 16-bit subsystem id, all little-endian.
#pragma once

#include <cstdint>
#include <string>

struct CardTableEntry {
    bool found = false;
    uint16_t kind = 0;  // valid when found
};

// Looks the subsystem id text up in the table file at path. An id matches
// an entry when it equals the entry's id written as four upper-case
// hexadecimal digits (after upper-casing the id); the first match wins.
CardTableEntry FindCard(const std::string& path, const std::string& subsystemId);
