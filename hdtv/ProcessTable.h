// The running processes with their parents and program file names, from the
// system's process snapshot (bound at run time: Windows NT 4 has none).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ProcessInfo {
    DWORD id = 0;
    DWORD parentId = 0;
    std::string exeName;  // the program file's name, as the snapshot gives it
};

class ProcessTable {
public:
    // Every running process; empty when the snapshot is not available.
    static std::vector<ProcessInfo> Snapshot();

    // The process `root` and every process it started, directly or through
    // others. Processes listed in `before` (running before the root was
    // started) never count as its children, however their parent id reads.
    static std::vector<DWORD> Tree(const std::vector<ProcessInfo>& processes, DWORD root,
                                   const std::vector<DWORD>& before);
    // The processes whose program file has one of `names` (without regard
    // to case; a path before the name is ignored).
    static std::vector<DWORD> Named(const std::vector<ProcessInfo>& processes, const std::vector<std::string>& names);

    static bool Contains(const std::vector<DWORD>& ids, DWORD id);
    static std::vector<DWORD> Ids(const std::vector<ProcessInfo>& processes);
};
