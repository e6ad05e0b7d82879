#include "HdtvSettings.h"

#include <cstdio>

#include "ProgramDirectory.h"

HdtvSettings::HdtvSettings() : path(ProgramDirectory() + kFileName) {}

HdtvSettings::HdtvSettings(const std::string& folder) : path(folder + kFileName) {}

bool HdtvSettings::LoadSettings(HdtvFlags& flags) const {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // Exactly one byte; a file of any other size is damaged and counts as
    // missing.
    unsigned char bytes[2] = {0, 0};
    const bool ok = std::fread(bytes, 1, sizeof bytes, file) == 1;
    std::fclose(file);
    if (ok) flags = HdtvFlagBits::WithUnusedSet(bytes[0]);
    return ok;
}

bool HdtvSettings::SaveSettings(HdtvFlags flags) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    unsigned char byte = flags;
    bool ok = std::fwrite(&byte, 1, 1, file) == 1;
    return std::fclose(file) == 0 && ok;
}
