#include "DisplayProperties.h"

#include <cstring>

#include "KeyScript.h"
#include "Registry.h"

const char DisplayProperties::kCommandLine[] = "control.exe desk.cpl,,3";
const char DisplayProperties::kNameKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ControlPanel\\NameSpace\\Display_Properties";
const char DisplayProperties::kNameValue[] = "Name";
const char DisplayProperties::kDialogClass[] = "#32770";
const char DisplayProperties::kScript[] = "%V";

DisplayProperties::DisplayProperties(KeyScript& player_, WindowList& windows_, bool startupMode_)
    : player(player_), windows(windows_), startupMode(startupMode_) {}

std::vector<DisplayProperties::Candidate> DisplayProperties::Candidates(const std::vector<WindowEntry>& entries,
                                                                        DWORD ownProcess) {
    std::vector<Candidate> candidates;
    for (const WindowEntry& entry : entries) {
        if (candidates.size() >= kMaxCandidates) break;
        if (!entry.modulePath.empty() || entry.className != kDialogClass) continue;
        // This program's own windows are never operated on.
        if (entry.processId == ownProcess) continue;
        candidates.push_back(Candidate{entry.title, entry.window, entry.processId});
    }
    return candidates;
}

int DisplayProperties::Target(const std::vector<Candidate>& candidates, const std::string& name) {
    for (size_t i = candidates.size(); i-- > 0;)
        if (candidates[i].title.find(name) != std::string::npos) return int(i);
    return -1;
}

std::string DisplayProperties::ReadName() {
    std::string name;
    Registry(HKEY_LOCAL_MACHINE).ReadString(kNameKey, kNameValue, name);
    return name;
}

std::vector<DisplayProperties::Candidate> DisplayProperties::Collect() {
    windows.Build();
    return Candidates(windows.Entries(), ::GetCurrentProcessId());
}

void DisplayProperties::Open() {
    StartControlPanel();
    if (startupMode) Wait(kStartupExtraWaitMs);
    Wait(kOpenWaitMs);
    const std::string name = ReadName();
    const std::vector<Candidate> candidates = Collect();
    const int target = Target(candidates, name);
    if (target >= 0) {
        Activate(candidates[size_t(target)].window);
        player.Play(kScript, false);
        return;
    }
    for (const Candidate& candidate : candidates) {
        Activate(candidate.window);
        player.Play(kScript, false);
    }
}

void DisplayProperties::Close() {
    const std::string name = ReadName();
    const std::vector<Candidate> candidates = Collect();
    const int target = Target(candidates, name);
    if (target < 0) return;
    Terminate(candidates[size_t(target)].processId);
}

namespace {

bool FileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// control.exe from the system folder (NT) or the Windows folder (9x), never
// from the current folder or the program's.
std::string ControlPanelProgram() {
    char folder[MAX_PATH] = "";
    UINT n = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        std::string path = std::string(folder) + "\\control.exe";
        if (FileExists(path)) return path;
    }
    n = ::GetWindowsDirectoryA(folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return std::string(folder) + "\\control.exe";
    return std::string();
}

}  // namespace

void DisplayProperties::StartControlPanel() {
    const std::string program = ControlPanelProgram();
    if (program.empty()) return;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    char command[sizeof kCommandLine];
    std::memcpy(command, kCommandLine, sizeof command);
    if (::CreateProcessA(program.c_str(), command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
}

void DisplayProperties::Wait(unsigned milliseconds) { ::Sleep(milliseconds); }

void DisplayProperties::Activate(HWND window) { KeyScript::Activate(window); }

void DisplayProperties::Terminate(DWORD processId) {
    // Never this program itself, and never the idle process.
    if (processId == 0 || processId == ::GetCurrentProcessId()) return;
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, processId);
    if (!process) return;
    ::TerminateProcess(process, 0);
    ::CloseHandle(process);
}
