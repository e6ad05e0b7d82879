/*
 * File helpers for tests, built on ANSI Win32 calls and binary file streams. RemoveTree and
 * CopyTree recurse through FindFirstFileA and FindNextFileA, with AutoFind holding each search
 * handle. FreshFolder empties a folder below the test program's folder and makes it again.
 * ScratchFolder keeps that path and removes the tree when destroyed. Most system-call results are
 * ignored; only FileExists and WriteFile report an outcome.
 */
#include "tests/support/Files.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "Include/win/Handles.h"

namespace testsupport {

std::string TestFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string s = path;
    // Keeps everything up to and including the last backslash, so C:\t\run.exe gives C:\t\. With
    // no backslash, npos + 1 wraps to 0 and the result is empty.
    return s.substr(0, s.find_last_of('\\') + 1);
}

std::string TempFolder() {
    char path[MAX_PATH] = "";
    ::GetTempPathA(sizeof path, path);
    return path;
}

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that failed to open streams nothing, so the result is empty text.
    text << in.rdbuf();
    return text.str();
}

bool WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    out.close();
    // close flushes the stream first, so a write error shows in fail() checked after it.
    return !out.fail();
}

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA data;
    const win::AutoFind find(::FindFirstFileA((folder + "\\*").c_str(), &data));
    if (find.IsValid()) {
        do {
            const std::string name = data.cFileName;
            // Skips the self and parent entries, which would otherwise recurse without end.
            if (name == "." || name == "..") continue;
            const std::string full = folder + "\\" + name;
            // Subfolders are emptied recursively. Files get normal attributes before deletion so
            // that read-only ones can be removed; the folder itself is removed last, once it is
            // empty.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                ::SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(full.c_str());
            }
        } while (::FindNextFileA(find, &data));
    }
    ::RemoveDirectoryA(folder.c_str());
}

void CopyTree(const std::string& from, const std::string& to) {
    ::CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA data;
    const win::AutoFind find(::FindFirstFileA((from + "\\*").c_str(), &data));
    // An unreadable source leaves only the newly made target folder.
    if (!find.IsValid()) return;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) CopyTree(from + "\\" + name, to + "\\" + name);
        else ::CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
    } while (::FindNextFileA(find, &data));
}

std::string FreshFolder(const std::string& group, const std::string& name) {
    const std::string base = TestFolder() + group;
    ::CreateDirectoryA(base.c_str(), nullptr);
    const std::string folder = base + "\\" + name;
    // Clears any earlier run's contents so each call starts with an empty folder.
    RemoveTree(folder);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}

ScratchFolder::ScratchFolder(const std::string& group, const std::string& name) : path_(FreshFolder(group, name)) {
    // Drops FreshFolder's trailing backslash so that File joins the name with exactly one
    // separator.
    path_.pop_back();
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

}  // namespace testsupport
