// The system's display properties, operated from outside: started so that
// they take up a new TV output, given Alt+V, and closed again by ending their
// process. Their window is found among the top-level dialogs by its name.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "WindowList.h"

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
    static constexpr size_t kMaxCandidates = 256;

    struct Candidate {
        std::string title;
        HWND window;
        DWORD processId;
    };

    // The player and the list must outlive this object.
    DisplayProperties(KeyScript& player, WindowList& windows, bool startupMode);
    virtual ~DisplayProperties() = default;

    // Starts the display properties, waits for them and plays Alt+V into the
    // target (or, without one, into every candidate).
    void Open();
    // Ends the target's process; nothing without a target.
    void Close();

    // Dialogs (class "#32770") that are not the first window of their process
    // and do not belong to `ownProcess`, in list order, at most kMaxCandidates.
    static std::vector<Candidate> Candidates(const std::vector<WindowEntry>& entries, DWORD ownProcess);
    // Index of the last candidate whose title contains `name` (with case; an
    // empty name is in every title), or -1.
    static int Target(const std::vector<Candidate>& candidates, const std::string& name);

    // The name value; empty when missing.
    virtual std::string ReadName();

protected:
    // The edges; tests replace the start and the wait.
    virtual void StartControlPanel();
    virtual void Wait(unsigned milliseconds);
    virtual void Activate(HWND window);
    virtual void Terminate(DWORD processId);

private:
    std::vector<Candidate> Collect();

    KeyScript& player;
    WindowList& windows;
    bool startupMode;
};
