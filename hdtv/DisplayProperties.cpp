/*
 * Drives the system's display properties from outside around a TV-output change. Open snapshots
 * the running processes, starts the control panel, waits, then reads the properties' name from the
 * registry and searches the dialog windows for a title containing it. The chosen window is kept in
 * opened and, once it is in the foreground, is given the key script through the shared KeyScript.
 * Close repeats the search, prefers that window, posts WM_CLOSE and polls for it to go. Without a
 * successful start, startedId is 0 and both searches fall back to the control.exe and rundll32.exe
 * processes.
 */
#include "hdtv/DisplayProperties.h"

#include <cstring>
#include <utility>

#include "hdtv/KeyScript.h"
#include "Include/base/Registry.h"

const char DisplayProperties::kCommandLine[] = "control.exe desk.cpl,,3";
const char DisplayProperties::kNameKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ControlPanel\\NameSpace\\Display_Properties";
const char DisplayProperties::kNameValue[] = "Name";
const char DisplayProperties::kDialogClass[] = "#32770";
const char DisplayProperties::kScript[] = "%V";

DisplayProperties::DisplayProperties(KeyScript& player_, WindowList& windows_, bool startupMode_)
    : player(player_), windows(windows_), startupMode(startupMode_) {}

DisplayProperties::~DisplayProperties() { ForgetStarted(); }

// Drops the handle and id of an earlier start, so Hosts uses the named hosts until
// StartControlPanel succeeds again.
void DisplayProperties::ForgetStarted() {
    startedProcess.Reset();
    startedId = 0;
}

std::vector<DisplayProperties::Candidate> DisplayProperties::Candidates(const std::vector<WindowEntry>& entries,
                                                                        const std::vector<DWORD>& hosts,
                                                                        DWORD ownProcess) {
    std::vector<Candidate> candidates;
    for (const WindowEntry& entry : entries) {
        // The cap is checked before each push, so at most 256 entries are returned, all taken from
        // the front of the list.
        if (candidates.size() >= kMaxCandidates) break;
        // Only entries with an empty module path and exactly the dialog class are kept.
        if (!entry.modulePath.empty() || entry.className != kDialogClass) continue;
        // Only the display properties' windows, never this program's own.
        if (entry.processId == ownProcess || !ProcessTable::Contains(hosts, entry.processId)) continue;
        candidates.push_back(Candidate{entry.title, entry.window, entry.processId});
    }
    return candidates;
}

int DisplayProperties::Target(const std::vector<Candidate>& candidates, const std::string& name) {
    // An empty name (no registry value) yields -1, so Open and Close then act on no window.
    if (name.empty()) return -1;
    // The scan runs backwards so the last match wins; titles {"X", "Display", "Display"} with name
    // "Display" give 2. The decrement in the condition stops the unsigned index after 0 without
    // wrapping.
    for (size_t i = candidates.size(); i-- > 0;)
        if (candidates[i].title.find(name) != std::string::npos) return int(i);
    return -1;
}

// With a started process, the search is confined to its tree so other control-panel windows stay
// untouched; only with id 0 are all processes of those two names accepted.
std::vector<DWORD> DisplayProperties::Hosts(const std::vector<ProcessInfo>& processes, DWORD started,
                                            const std::vector<DWORD>& before) {
    if (started) return ProcessTable::Tree(processes, started, before);
    return ProcessTable::Named(processes, {"control.exe", "rundll32.exe"});
}

std::string DisplayProperties::ReadName() {
    std::string name;
    Registry(HKEY_LOCAL_MACHINE).ReadString(kNameKey, kNameValue, name);
    return name;
}

// The process snapshot and host list come before the window list is rebuilt, and the program's own
// id keeps its own dialogs out.
std::vector<DisplayProperties::Candidate> DisplayProperties::Collect() {
    const std::vector<DWORD> hosts = Hosts(Processes(), startedId, before);
    windows.Build();
    return Candidates(windows.Entries(), hosts, ::GetCurrentProcessId());
}

void DisplayProperties::Open() {
    // Clearing the previous start first means a failed start leaves startedId 0 rather than a
    // stale process for Close.
    ForgetStarted();
    opened = nullptr;
    // Hosts uses these ids to tell processes the control panel starts later from older ones.
    before = ProcessTable::Ids(Processes());
    startedId = StartControlPanel();
    // At startup the wait is 1500 + 1500 = 3000 ms; otherwise it is 1500 ms.
    if (startupMode) Wait(kStartupExtraWaitMs);
    Wait(kOpenWaitMs);
    const std::string name = ReadName();
    const std::vector<Candidate> candidates = Collect();
    const int target = Target(candidates, name);
    // With no matching window, opened stays null and nothing is activated or typed.
    if (target < 0) return;
    const HWND window = candidates[size_t(target)].window;
    // opened is set before activation, so Close still prefers this window even if it never reached
    // the foreground.
    opened = window;
    // Keys go out only while the target is in the foreground.
    if (Activate(window)) player.Play(kScript, false, window);
}

void DisplayProperties::Close() {
    const std::string name = ReadName();
    const std::vector<Candidate> candidates = Collect();
    int target = Target(candidates, name);
    if (target < 0) return;
    // The window given the keys, while it is there: activating it moved it
    // ahead of the other matching ones.
    for (size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].window == opened && candidates[i].title.find(name) != std::string::npos) target = int(i);
    const Candidate& chosen = candidates[size_t(target)];
    ::PostMessageA(chosen.window, WM_CLOSE, 0, 0);
    // Polls every 100 ms for up to 5000 ms, about 50 checks, and returns as soon as the handle no
    // longer names a window.
    for (unsigned waited = 0; waited < kCloseWaitMs; waited += kClosePollMs) {
        if (!::IsWindow(chosen.window)) return;
        ::Sleep(kClosePollMs);
    }
    // Still there (a hung window): only the process this program started
    // (or one it started in turn) is ended; the candidates hold nothing
    // else while one was started.
    if (startedId) Terminate(chosen.processId);
}

namespace {

// A failed query counts as absent, and so does a directory named control.exe.
bool FileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// control.exe from the system folder (NT) or the Windows folder (9x), never
// from the current folder or the program's.
std::string ControlPanelProgram() {
    char folder[MAX_PATH] = "";
    UINT n = ::GetSystemDirectoryA(folder, MAX_PATH);
    // A result of 0 is a failure, and MAX_PATH or more means the buffer was too small; both cases
    // move on to the Windows folder.
    if (n > 0 && n < MAX_PATH) {
        std::string path = std::string(folder) + "\\control.exe";
        if (FileExists(path)) return path;
    }
    // This path is returned without an existence check; if the file is not there, CreateProcessA
    // fails and StartControlPanel returns 0.
    n = ::GetWindowsDirectoryA(folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return std::string(folder) + "\\control.exe";
    return std::string();
}

}  // namespace

DWORD DisplayProperties::StartControlPanel() {
    const std::string program = ControlPanelProgram();
    // With no program path nothing is started, and the id 0 makes Hosts use the named hosts.
    if (program.empty()) return 0;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA takes a writable command line, so the constant, terminator included, is
    // copied into a local array of exactly its size.
    char command[sizeof kCommandLine];
    std::memcpy(command, kCommandLine, sizeof command);
    if (!::CreateProcessA(program.c_str(), command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 0;
    // The process handle moves into startedProcess and stays there until ForgetStarted runs or the
    // object is destroyed.
    win::ProcessHandles started(process);
    startedProcess = std::move(started.process);
    return process.dwProcessId;
}

void DisplayProperties::Wait(unsigned milliseconds) { ::Sleep(milliseconds); }

bool DisplayProperties::Activate(HWND window) { return KeyScript::Activate(window); }

std::vector<ProcessInfo> DisplayProperties::Processes() { return ProcessTable::Snapshot(); }

void DisplayProperties::Terminate(DWORD processId) {
    // Never this program itself, and never the idle process.
    if (processId == 0 || processId == ::GetCurrentProcessId()) return;
    // Only termination rights are requested; if the process cannot be opened, nothing happens.
    const win::AutoHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    if (!process.IsValid()) return;
    ::TerminateProcess(process, 0);
}
