/*
 * Searches the card table file one entry at a time for an entry whose 16-bit id, printed as four
 * upper-case hex digits, equals the upper-cased subsystem id.
 */
#include "adapter/CardTable.h"

#include <cctype>
#include <cstdio>

namespace {

bool ReadU16(std::FILE* file, uint16_t& value) {
    unsigned char bytes[2];
    if (std::fread(bytes, 1, 2, file) != 2) return false;
    // Little-endian: bytes 0x34, 0x12 give 0x1234.
    value = uint16_t(bytes[0] | bytes[1] << 8);
    return true;
}

}  // namespace

CardTableEntry FindCard(const std::string& path, const std::string& subsystemId) {
    CardTableEntry entry;
    std::string wanted = subsystemId;
    for (char& c : wanted) c = char(std::toupper(static_cast<unsigned char>(c)));

    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A missing or unreadable file gives found == false, the same as an absent id.
    if (file == nullptr) return entry;
    uint16_t count = 0;
    if (ReadU16(file, count)) {
        for (uint16_t i = 0; i < count; ++i) {
            uint16_t kind = 0;
            uint16_t id = 0;
            // A file shorter than its count ends the search with no match rather than an error.
            if (!ReadU16(file, kind) || !ReadU16(file, id)) break;
            char text[8];
            // Id 0x00A2 prints as "00A2", so the subsystem id text must carry its leading zeros to
            // match.
            std::snprintf(text, sizeof(text), "%04X", unsigned(id));
            if (wanted == text) {
                entry.found = true;
                entry.kind = kind;
                break;
            }
        }
    }
    std::fclose(file);
    return entry;
}
