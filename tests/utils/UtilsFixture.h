// Scratch registry keys for the utility tests. Every test keeps to its own
// key below HKCU\Software\OrvoTest (and to its own folder beside the test
// program, a testsupport::ScratchFolder in "utils_tmp").
#pragma once

#include "Include/win/Handles.h"

#include <windows.h>
#include <string>

namespace utiltest {

inline void DeleteKeyTree(HKEY root, const std::string& path) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &opened) == ERROR_SUCCESS) {
        const win::AutoKey key(opened);
        char name[512];
        for (;;) {
            DWORD length = sizeof name;
            if (RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            DeleteKeyTree(root, path + "\\" + name);
        }
    }
    RegDeleteKeyA(root, path.c_str());
}

inline bool RawKeyExists(HKEY root, const std::string& path) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    const win::AutoKey key(opened);  // closed on the way out
    return true;
}

// HKCU\Software\OrvoTest\<name>, empty at start and removed at the end.
class ScratchKey {
public:
    explicit ScratchKey(const std::string& name) : m_path("Software\\OrvoTest\\" + name) {
        DeleteKeyTree(HKEY_CURRENT_USER, m_path);
    }
    ~ScratchKey() { DeleteKeyTree(HKEY_CURRENT_USER, m_path); }
    const std::string& Path() const { return m_path; }
    const char* c_str() const { return m_path.c_str(); }
    std::string Sub(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

}  // namespace utiltest
