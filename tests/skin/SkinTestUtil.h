// Small helpers of the skin tests: a scratch folder and INI files written
// from text.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/Files.h"

namespace skintest {

// A scratch folder of these tests (created on first use), with a trailing
// backslash.
inline std::string ScratchDir() {
    std::string dir = testsupport::TempFolder() + "tacmon_skin_test\\";
    ::CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// Writes `lines` (separated by '\n') with CRLF line ends; returns the path.
inline std::string WriteFile(const std::string& name, const std::string& lines) {
    std::string text;
    for (char c : lines) {
        if (c == '\n') text += "\r\n";
        else text += c;
    }
    const std::string path = ScratchDir() + name;
    testsupport::WriteFile(path, text);
    // The profile functions cache files; make them read this one anew.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    return path;
}

}  // namespace skintest
