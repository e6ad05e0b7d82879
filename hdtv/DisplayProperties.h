// The system's display properties, operated from outside: started so that
// they take up a new TV output, given Alt+V, and asked to close again. Their
// window is found by its name among the dialogs of the display-properties
// process this program started (and the processes that one started); only
// when none could be started, among those of the system's control-panel
// hosts. No other program's window is ever activated, typed into or closed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "hdtv/ProcessTable.h"
#include "hdtv/WindowList.h"
#include "Include/win/Handles.h"

class KeyScript;

class DisplayProperties {
public:
    static const char kCommandLine[];  // "control.exe desk.cpl,,3"
    static const char kNameKey[];      // HKLM key of the display properties' name
    static const char kNameValue[];    // "Name"
    static const char kDialogClass[];  // "#32770"
    static const char kScript[];       // "%V"
    static constexpr unsigned kOpenWaitMs = 1500;
    static constexpr unsigned kStartupExtraWaitMs = 1500;
    // How long a window asked to close gets before its host is ended.
    static constexpr unsigned kCloseWaitMs = 5000;
    static constexpr unsigned kClosePollMs = 100;
    static constexpr size_t kMaxCandidates = 256;

    struct Candidate {
        std::string title;
        HWND window;
        DWORD processId;
    };

    // The player and the list must outlive this object.
    DisplayProperties(KeyScript& player, WindowList& windows, bool startupMode);
    virtual ~DisplayProperties();
    DisplayProperties(const DisplayProperties&) = delete;
    DisplayProperties& operator=(const DisplayProperties&) = delete;

    // Starts the display properties, waits for them, and plays Alt+V into
    // the target once it is activated and in the foreground. Without a
    // target nothing is activated or typed.
    void Open();
    // Asks the target (the window Open chose, while it is still a matching
    // candidate) to close and waits for it up to kCloseWaitMs; a target
    // still there then is ended with its process only when that process is
    // the display properties this program started. Nothing without a target.
    void Close();

    // Dialogs (class "#32770") that are not the first window of their
    // process, belong to one of `hosts` and not to `ownProcess`, in list
    // order, at most kMaxCandidates.
    static std::vector<Candidate> Candidates(const std::vector<WindowEntry>& entries, const std::vector<DWORD>& hosts,
                                             DWORD ownProcess);
    // Index of the last candidate whose title contains `name` (with case),
    // or -1; an empty name picks none.
    static int Target(const std::vector<Candidate>& candidates, const std::string& name);
    // The processes whose windows may be operated: the started process and
    // those it started since (none of `before`); with nothing started
    // (`started` 0), the control-panel hosts "control.exe" and
    // "rundll32.exe".
    static std::vector<DWORD> Hosts(const std::vector<ProcessInfo>& processes, DWORD started,
                                    const std::vector<DWORD>& before);

    // The name value; empty when missing.
    virtual std::string ReadName();

protected:
    // The edges; tests replace them.
    // Starts the display properties; the new process's id, 0 when none was
    // started.
    virtual DWORD StartControlPanel();
    virtual void Wait(unsigned milliseconds);
    virtual bool Activate(HWND window);
    virtual void Terminate(DWORD processId);
    virtual std::vector<ProcessInfo> Processes();

private:
    std::vector<Candidate> Collect();
    void ForgetStarted();

    KeyScript& player;
    WindowList& windows;
    bool startupMode;
    DWORD startedId = 0;
    // Held open so that the started process's id cannot pass to another.
    win::AutoHandle startedProcess;
    std::vector<DWORD> before;  // processes running before the start
    HWND opened = nullptr;      // the window Open chose
};
