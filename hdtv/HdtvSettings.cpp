#include "HdtvSettings.h"

#include <cstdio>

#include "ProgramDirectory.h"

HdtvSettings::HdtvSettings() : path(ProgramDirectory() + kFileName) {}

HdtvSettings::HdtvSettings(const std::string& folder) : path(folder + kFileName) {}

bool HdtvSettings::LoadSettings(HdtvFlags& flags) const {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char byte = 0;
    bool ok = std::fread(&byte, 1, 1, file) == 1;
    std::fclose(file);
    if (ok) flags = byte;
    return ok;
}

bool HdtvSettings::SaveSettings(HdtvFlags flags) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    unsigned char byte = flags;
    bool ok = std::fwrite(&byte, 1, 1, file) == 1;
    return std::fclose(file) == 0 && ok;
}
