// The folder that refuses new files even under Wine's root (made by
// tests/locked_folder.sh for the tests that ask for it), as Wine shows it.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

// With a trailing backslash; empty when this run has none.
inline std::string LockedFolder() {
    const char* unixPath = std::getenv("TACMON_LOCKED_FOLDER");
    if (!unixPath || !*unixPath) return std::string();
    std::string folder = std::string("Z:") + unixPath + "\\";
    for (char& c : folder) c = c == '/' ? '\\' : c;
    if (::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return std::string();
    return folder;
}
