// Files and folders for the tests: the test program's folder, scratch
// folders beside it, whole files read and written byte for byte, and
// folder trees copied or removed.
#pragma once

#include <string>

namespace testsupport {

// The folder of the test program, and the system's folder for temporary
// files; with a trailing backslash.
std::string TestFolder();
std::string TempFolder();

bool FileExists(const std::string& path);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// The file made anew holding `data`; false when it cannot be written.
bool WriteFile(const std::string& path, const std::string& data);

// A folder and everything in it, read-only files too.
void RemoveTree(const std::string& folder);
// A folder's files and subfolders copied into `to` (made when missing).
void CopyTree(const std::string& from, const std::string& to);

// <test program folder>\<group>\<name>\, emptied or made; with a trailing
// backslash.
std::string FreshFolder(const std::string& group, const std::string& name);

// A fresh folder (as FreshFolder) that is removed again at the end.
class ScratchFolder {
public:
    ScratchFolder(const std::string& group, const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Without the trailing backslash.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

}  // namespace testsupport
