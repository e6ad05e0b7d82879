/*
 * Gives each test its own virtual board by pointing the VBOARD_STATE and VBOARD_INI environment
 * variables at files named after this process and a running count, and drives that board through
 * vboardctl.exe. The constructor sets the variables in this process; Ctl starts vboardctl with a
 * null environment, so the child inherits them and sees the same board. Log, ClearLog and Get are
 * all built on Ctl, which captures vboardctl's standard output in a file next to the state file.
 * The destructor deletes the files but leaves the variables as they are.
 */
#include "HdtvBoardRig.h"

#include <windows.h>

#include <cstdio>
#include <sstream>

#include "Include/win/Handles.h"
#include "tests/support/Files.h"

// Shared by all rigs; each constructor empties it so that pauses recorded in one test don't show
// up in the next.
std::vector<unsigned> PauseRecorder::pauses;

namespace {

// Gives rigs in one process distinct file names: in process 1234 the first is hdtv-board-1234-1
// and the next hdtv-board-1234-2.
int g_rigs = 0;

// A text file without its carriage returns.
std::string ReadLines(const std::string& path) {
    std::string clean;
    for (char c : testsupport::ReadFile(path))
        if (c != '\r') clean += c;
    return clean;
}

}  // namespace

std::string HdtvBoardRig::TempFolder(const char* name) {
    char leaf[96];
    // The name "apply" in process 1234 gives hdtv-apply-1234\; the result of CreateDirectoryA is
    // ignored, so a folder that already exists is returned as it is.
    std::snprintf(leaf, sizeof leaf, "hdtv-%s-%lu\\", name, static_cast<unsigned long>(GetCurrentProcessId()));
    std::string folder = testsupport::TempFolder() + leaf;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

HdtvBoardRig::HdtvBoardRig(const std::string& description) {
    char name[64];
    std::snprintf(name, sizeof name, "hdtv-board-%lu-%d", static_cast<unsigned long>(GetCurrentProcessId()), ++g_rigs);
    statePath = testsupport::TempFolder() + name + ".dat";
    // Removes any state file left with the same process id and count, so the board doesn't pick up
    // an earlier run's state.
    DeleteFileA(statePath.c_str());
    SetEnvironmentVariableA("VBOARD_STATE", statePath.c_str());
    if (description.empty()) {
        // A null value removes the variable, so a description set by an earlier rig doesn't carry
        // over.
        SetEnvironmentVariableA("VBOARD_INI", nullptr);
    } else {
        iniPath = testsupport::TempFolder() + name + ".ini";
        FILE* f = std::fopen(iniPath.c_str(), "wb");
        if (f) {
            std::fwrite(description.data(), 1, description.size(), f);
            std::fclose(f);
        }
        SetEnvironmentVariableA("VBOARD_INI", iniPath.c_str());
    }
    PauseRecorder::pauses.clear();
}

HdtvBoardRig::~HdtvBoardRig() {
    DeleteFileA(statePath.c_str());
    if (!iniPath.empty()) DeleteFileA(iniPath.c_str());
}

std::string HdtvBoardRig::Ctl(const std::string& args, int* exitCode) {
    std::string outPath = statePath + ".out";
    // Inheritable handle, because CreateProcessA below passes inheritance on and the child writes
    // its standard output here.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    win::AutoHandle out(CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.IsValid()) return "";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string exe = testsupport::TestFolder() + "vboardctl.exe";
    std::string cmd = "\"" + exe + "\" " + args;
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    PROCESS_INFORMATION pi;
    // Left at -1 for exitCode when vboardctl can't be started.
    DWORD code = DWORD(-1);
    if (CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        const win::ProcessHandles process(pi);
        // Waits at most 60 seconds; if vboardctl is still running then, GetExitCodeProcess reports
        // STILL_ACTIVE as the code.
        WaitForSingleObject(process.process, 60000);
        GetExitCodeProcess(process.process, &code);
    }
    // Closes this side's handle on the output file before reading it back.
    out.Reset();
    if (exitCode) *exitCode = int(code);
    std::string text = ReadLines(outPath);
    DeleteFileA(outPath.c_str());
    return text;
}

std::vector<std::string> HdtvBoardRig::Log() {
    std::vector<std::string> lines;
    std::stringstream ss(Ctl("log"));
    std::string l;
    while (std::getline(ss, l)) {
        size_t space = l.find(' ');
        // Drops everything up to the first space, so "3 open bus" becomes "open bus"; a line with
        // no space is kept whole, and empty lines are skipped.
        if (!l.empty()) lines.push_back(space == std::string::npos ? l : l.substr(space + 1));
    }
    return lines;
}

void HdtvBoardRig::ClearLog() { Ctl("log clear"); }

int HdtvBoardRig::Get(const char* device, const char* reg) {
    unsigned hex = 0, dec = 0;
    std::string text = Ctl(std::string("get ") + device + " " + reg);
    // Expects output such as "0x1f 31" and returns the decimal value, 31 here; output that doesn't
    // parse as both numbers gives -1.
    if (std::sscanf(text.c_str(), "0x%x %u", &hex, &dec) != 2) return -1;
    return int(dec);
}
