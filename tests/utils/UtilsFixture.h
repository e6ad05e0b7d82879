// Scratch registry keys and folders for the utility tests. Every test keeps
// to its own key below HKCU\Software\OrvoTest and its own folder beside the
// test program.
#pragma once

#include "Include/base/ProgramDirectory.h"
#include "Include/win/Handles.h"

#include <windows.h>
#include <string>

namespace utiltest {

inline void DeleteKeyTree(HKEY root, const std::string& path)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &opened) == ERROR_SUCCESS) {
        const win::AutoKey key(opened);
        char name[512];
        for (;;) {
            DWORD length = sizeof name;
            if (RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            DeleteKeyTree(root, path + "\\" + name);
        }
    }
    RegDeleteKeyA(root, path.c_str());
}

inline bool RawKeyExists(HKEY root, const std::string& path)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    const win::AutoKey key(opened);  // closed on the way out
    return true;
}

// HKCU\Software\OrvoTest\<name>, empty at start and removed at the end.
class ScratchKey {
public:
    explicit ScratchKey(const std::string& name) : m_path("Software\\OrvoTest\\" + name)
    {
        DeleteKeyTree(HKEY_CURRENT_USER, m_path);
    }
    ~ScratchKey() { DeleteKeyTree(HKEY_CURRENT_USER, m_path); }
    const std::string& Path() const { return m_path; }
    const char* c_str() const { return m_path.c_str(); }
    std::string Sub(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

inline void DeleteFolderTree(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    const win::AutoFind find(FindFirstFileA((folder + "\\*").c_str(), &data));
    if (find.IsValid()) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string full = folder + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteFolderTree(full);
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(find, &data));
    }
    RemoveDirectoryA(folder.c_str());
}

// <test program folder>\utils_tmp\<name>, empty at start and removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
    {
        std::string base = ProgramDirectory() + "utils_tmp";
        CreateDirectoryA(base.c_str(), nullptr);
        m_path = base + "\\" + name;
        DeleteFolderTree(m_path);
        CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~ScratchFolder() { DeleteFolderTree(m_path); }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

inline bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    const win::AutoHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    return text;
}

inline void WriteWholeFile(const std::string& path, const std::string& text)
{
    const win::AutoHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file.IsValid())
        return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace utiltest
