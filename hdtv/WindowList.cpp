/*
 * Builds the window list in two passes. EnumWindows calls Collect once per top-level window, which
 * appends its title, class, process id and handle. Then a pass chosen by platform fills modulePath
 * through FirstOf, so only the first window of each process gets a path. Build clears the list
 * first, so a pointer from FirstOf stops being valid on the next Build.
 */
#include "hdtv/WindowList.h"

#include "Include/base/OS.h"
#include "hdtv/ProcessTable.h"
#include "Include/win/SystemImport.h"

namespace {

typedef BOOL(WINAPI* EnumProcessesFn)(DWORD*, DWORD, DWORD*);
typedef BOOL(WINAPI* EnumProcessModulesFn)(HANDLE, HMODULE*, DWORD, DWORD*);
typedef DWORD(WINAPI* GetModuleFileNameExFn)(HANDLE, HMODULE, LPSTR, DWORD);

}  // namespace

BOOL CALLBACK WindowList::Collect(HWND window, LPARAM list) {
    // list carries the address of Build's entries vector, passed through the LPARAM of
    // EnumWindows.
    std::vector<WindowEntry>& entries = *reinterpret_cast<std::vector<WindowEntry>*>(list);
    WindowEntry entry;
    char text[kTextRoom] = "";
    ::GetWindowTextA(window, text, int(sizeof text));
    entry.title = text;
    char className[kTextRoom] = "";
    ::GetClassNameA(window, className, int(sizeof className));
    entry.className = className;
    ::GetWindowThreadProcessId(window, &entry.processId);
    entry.window = window;
    entries.push_back(entry);
    // TRUE asks EnumWindows to go on to the next window.
    return TRUE;
}

bool WindowList::Build() {
    entries.clear();
    ::EnumWindows(&WindowList::Collect, reinterpret_cast<LPARAM>(&entries));
    // NT is tested first; a system reported as neither family gets no paths, and Build returns
    // false.
    if (IsNtFamily()) return FillModulesNt();
    if (IsWin9x()) return FillModules9x();
    return false;
}

WindowEntry* WindowList::FirstOf(DWORD processId) {
    for (WindowEntry& entry : entries)
        if (entry.processId == processId) return &entry;
    return nullptr;
}

bool WindowList::IsNtFamily() const { return OS().IsNt(); }

bool WindowList::IsWin9x() const { return OS().IsWin9xFamily(); }

bool WindowList::FillModulesNt() {
    const win::Library psapi("PSAPI.DLL");
    if (!psapi.IsLoaded()) return false;
    auto enumProcesses = psapi.Function<EnumProcessesFn>("EnumProcesses");
    auto enumModules = psapi.Function<EnumProcessModulesFn>("EnumProcessModules");
    auto moduleFileName = psapi.Function<GetModuleFileNameExFn>("GetModuleFileNameExA");
    bool ok = false;
    DWORD ids[kMaxProcesses];
    DWORD bytes = 0;
    // With more processes than kMaxProcesses, only the ids that fit are returned and looked at.
    if (enumProcesses && enumModules && moduleFileName && enumProcesses(ids, sizeof ids, &bytes)) {
        ok = true;
        const DWORD count = bytes / sizeof(DWORD);
        for (DWORD i = 0; i < count && i < kMaxProcesses; ++i) {
            // A process without a window is not opened at all.
            WindowEntry* entry = FirstOf(ids[i]);
            if (!entry) continue;
            const win::AutoHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]));
            if (!process.IsValid()) continue;
            HMODULE first = nullptr;
            DWORD needed = 0;
            char path[kTextRoom] = "";
            // There is room for one module handle, and the first module listed is the program file
            // itself; a failed lookup leaves the path empty.
            if (enumModules(process, &first, sizeof first, &needed) && first)
                if (!moduleFileName(process, first, path, DWORD(sizeof path))) path[0] = '\0';
            entry->modulePath = path;
        }
    }
    // True once the process list was read, even when some processes could not be opened.
    return ok;
}

bool WindowList::FillModules9x() {
    const std::vector<ProcessInfo> processes = ProcessTable::Snapshot();
    if (processes.empty()) return false;
    for (const ProcessInfo& process : processes)
        if (WindowEntry* entry = FirstOf(process.id)) entry->modulePath = process.exeName;
    return true;
}
