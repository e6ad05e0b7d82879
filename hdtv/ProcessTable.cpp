/*
 * Reads the system's process list through the toolhelp snapshot calls, which are looked up by name
 * in kernel32 at run time so the program still starts where they are absent. Snapshot copies the
 * id, parent id and program name of each process. Tree and Named then work only on such a copied
 * list, so they see one moment of the system and never query it themselves.
 */
#include "hdtv/ProcessTable.h"

#include <tlhelp32.h>

#include <algorithm>

#include "Include/win/SystemImport.h"

namespace {

typedef HANDLE(WINAPI* CreateSnapshotFn)(DWORD, DWORD);
typedef BOOL(WINAPI* Process32Fn)(HANDLE, PROCESSENTRY32*);

// Lowers ASCII letters only; every other byte, including letters of other code pages, stays as it
// is.
std::string Lower(std::string text) {
    for (char& c : text) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// The name after the last backslash or slash.
std::string Leaf(const std::string& path) {
    // For "C:\x\a.exe" the slash is at 4 and the result is "a.exe"; a name with no separator comes
    // back whole.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<ProcessInfo> ProcessTable::Snapshot() {
    std::vector<ProcessInfo> processes;
    HMODULE kernel = ::GetModuleHandleA("Kernel32.DLL");
    if (!kernel) return processes;
    CreateSnapshotFn createSnapshot = win::ProcAddress<CreateSnapshotFn>(kernel, "CreateToolhelp32Snapshot");
    Process32Fn first = win::ProcAddress<Process32Fn>(kernel, "Process32First");
    Process32Fn next = win::ProcAddress<Process32Fn>(kernel, "Process32Next");
    if (!createSnapshot || !first || !next) return processes;
    const win::AutoHandle snapshot(createSnapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid()) return processes;
    PROCESSENTRY32 entry{};
    // dwSize must be set before the first call, and it is set again each round so every later call
    // also sees the full structure size.
    entry.dwSize = sizeof entry;
    for (BOOL more = first(snapshot, &entry); more; more = next(snapshot, &entry)) {
        ProcessInfo info;
        info.id = entry.th32ProcessID;
        info.parentId = entry.th32ParentProcessID;
        info.exeName = entry.szExeFile;
        processes.push_back(info);
        entry.dwSize = sizeof entry;
    }
    return processes;
}

bool ProcessTable::Contains(const std::vector<DWORD>& ids, DWORD id) {
    // Linear search; Tree calls it several times per process in each round, so the walk grows with
    // the square of the list.
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<DWORD> ProcessTable::Ids(const std::vector<ProcessInfo>& processes) {
    std::vector<DWORD> ids;
    for (const ProcessInfo& p : processes) ids.push_back(p.id);
    return ids;
}

std::vector<DWORD> ProcessTable::Tree(const std::vector<ProcessInfo>& processes, DWORD root,
                                      const std::vector<DWORD>& before) {
    std::vector<DWORD> tree;
    if (root == 0) return tree;
    tree.push_back(root);
    // Each round adds the children of what is in the tree; a process joins
    // once, so parent ids that loop end the walk as well.
    for (bool grew = true; grew;) {
        grew = false;
        for (const ProcessInfo& p : processes) {
            // Example: root 10, with 12 (parent 11) listed before 11 (parent 10). Round one adds
            // 11 only, round two adds 12, and round three adds nothing and ends. A process in
            // before is skipped even when its parent id names a tree member.
            if (p.id == 0 || Contains(tree, p.id) || Contains(before, p.id) || !Contains(tree, p.parentId)) continue;
            tree.push_back(p.id);
            grew = true;
        }
    }
    return tree;
}

std::vector<DWORD> ProcessTable::Named(const std::vector<ProcessInfo>& processes,
                                       const std::vector<std::string>& names) {
    std::vector<DWORD> ids;
    for (const ProcessInfo& p : processes) {
        const std::string leaf = Lower(Leaf(p.exeName));
        for (const std::string& name : names)
            if (leaf == Lower(name) && p.id != 0) ids.push_back(p.id);
    }
    return ids;
}
