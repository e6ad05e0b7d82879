#include "hdtv/HdtvSettings.h"

#include <windows.h>

#include <cstdio>

#include "Include/base/ProgramDirectory.h"
#include "Include/win/Handles.h"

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

bool HdtvSettings::SaveSettings(HdtvFlags flags, unsigned long* error) const {
    auto failed = [error](DWORD code) {
        if (error) *error = code ? code : ERROR_WRITE_FAULT;
        return false;
    };
    // A read-only file is the user's word, as Windows takes it (Wine would
    // let an administrator write it).
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return failed(ERROR_ACCESS_DENIED);
    win::AutoHandle file(
        ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return failed(::GetLastError());
    const unsigned char byte = flags;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, &byte, 1, &written, nullptr) && written == 1;
    const DWORD code = ok ? 0 : ::GetLastError();
    if (!file.Close() && ok) return failed(::GetLastError());
    return ok || failed(code);
}
