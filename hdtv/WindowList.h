// The top-level windows of the desktop with their class, process and, for the
// first window of each process, the process's program file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct WindowEntry {
    std::string title;
    std::string className;
    std::string modulePath;  // empty unless this is the first window of its process
    DWORD processId = 0;
    HWND window = nullptr;
};

class WindowList {
public:
    static constexpr size_t kTextRoom = 260;
    // Process ids asked for on the NT family.
    static constexpr DWORD kMaxProcesses = 250;

    virtual ~WindowList() = default;

    // Lists every top-level window in the system's order (top of the Z order
    // first), then gives the first window of each running process its
    // program file. False when the process information is not available; the
    // windows are listed all the same.
    bool Build();

    const std::vector<WindowEntry>& Entries() const { return entries; }

    // The first entry of the process, or null.
    WindowEntry* FirstOf(DWORD processId);

protected:
    // Process information of the NT family (PSAPI) and of Windows 9x
    // (toolhelp), both bound by name at run time.
    bool FillModulesNt();
    bool FillModules9x();
    virtual bool IsNtFamily() const;
    virtual bool IsWin9x() const;

    std::vector<WindowEntry> entries;

private:
    static BOOL CALLBACK Collect(HWND window, LPARAM list);
};
