// The display-properties steps for real, against stand-in dialogs of
// hdtvprobe.exe in another process: the later of two matching windows gets
// the activation and Alt+V and its process is ended; without a candidate no
// key is sent and nothing is ended; this program's own dialogs are never
// touched. Runs in a Wine session of its own (display_steps.sh), since the
// steps act on every top-level window of the session.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DisplayProperties.h"
#include "KeyScript.h"
#include "Registry.h"
#include "WindowList.h"

namespace {

const char kName[] = "Stand-in Display";

std::string TestFolder() {
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    std::string path(buf, n);
    return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string TempFile(const char* leaf) {
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    return std::string(tmp) + leaf;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return lines;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        std::string l(line);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        lines.push_back(l);
    }
    std::fclose(f);
    return lines;
}

class RecordingPlayer : public KeyScript {
public:
    std::vector<BYTE> keys;

protected:
    void SendKeyEvent(BYTE key, BYTE scan, DWORD flags) override {
        keys.push_back(key);
        KeyScript::SendKeyEvent(key, scan, flags);
    }
};

// The display properties started as stand-in dialogs. The wait ends when the
// stand-in's windows are up and notes which window the steps should pick.
class StandInProperties : public DisplayProperties {
public:
    StandInProperties(KeyScript& player, WindowList& windows, const std::string& arguments_)
        : DisplayProperties(player, windows, false), arguments(arguments_) {}
    ~StandInProperties() override { Stop(); }

    std::string arguments;  // empty: nothing opens
    PROCESS_INFORMATION process{};
    std::string expectedTitle;

    void Stop() {
        if (!process.hProcess) return;
        TerminateProcess(process.hProcess, 9);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        process = PROCESS_INFORMATION{};
    }
    DWORD ExitCode(DWORD waitMs) {
        if (!process.hProcess || WaitForSingleObject(process.hProcess, waitMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

protected:
    void StartControlPanel() override {
        if (arguments.empty()) return;
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "HdtvStandInReady");
        ResetEvent(ready);
        std::string command = "\"" + TestFolder() + "hdtvprobe.exe\" standin " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        REQUIRE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
        CHECK(WaitForSingleObject(ready, 30000) == WAIT_OBJECT_0);
        CloseHandle(ready);
    }
    void Wait(unsigned) override {
        Sleep(500);
        // The target as the steps will see it: the later matching candidate.
        WindowList list;
        list.Build();
        std::vector<Candidate> c = Candidates(list.Entries(), GetCurrentProcessId());
        int t = Target(c, ReadName());
        expectedTitle = t >= 0 ? c[size_t(t)].title : "";
    }
};

// The name value of the display properties, set for the test and restored.
struct NameValue {
    NameValue() {
        had = Registry(HKEY_LOCAL_MACHINE).ReadString(DisplayProperties::kNameKey, "Name", old);
        Registry(HKEY_LOCAL_MACHINE).WriteString(DisplayProperties::kNameKey, "Name", kName);
    }
    ~NameValue() {
        Registry hklm(HKEY_LOCAL_MACHINE);
        if (had) hklm.WriteString(DisplayProperties::kNameKey, "Name", old.c_str());
        else hklm.DeleteValue(DisplayProperties::kNameKey, "Name");
    }
    bool had = false;
    std::string old;
};

// A dialog of this program whose title holds the name, with a top-most
// window above it (so it carries no program file in the list either).
struct OwnDialog {
    OwnDialog() {
        dialog = CreateWindowExA(0, "#32770", "Stand-in Display (this program)", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                 300, 300, 200, 100, nullptr, nullptr, nullptr, nullptr);
        cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "cover", WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
    }
    ~OwnDialog() {
        DestroyWindow(cover);
        DestroyWindow(dialog);
    }
    HWND dialog, cover;
};

int IndexOfTitle(const std::vector<std::string>& titles, const std::string& title) {
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) return int(i);
    return -1;
}

}  // namespace

TEST_CASE("the later of two matching stand-in windows is activated, typed into and ended") {
    NameValue name;
    OwnDialog own;
    const std::string log = TempFile("hdtv-standin.log");
    DeleteFileA(log.c_str());
    const std::vector<std::string> titles = {"Stand-in Display A", "Stand-in Display B", "Another dialog"};
    RecordingPlayer player;
    WindowList windows;
    StandInProperties steps(player, windows,
                            "\"" + log + "\" \"" + titles[0] + "\" \"" + titles[1] + "\" \"" + titles[2] + "\"");
    steps.Open();
    REQUIRE(steps.expectedTitle.find(kName) == 0);
    const int target = IndexOfTitle(titles, steps.expectedTitle);
    REQUIRE(target >= 0);

    // Only the target was activated and got Alt+V.
    CHECK(player.keys == std::vector<BYTE>{VK_MENU, 'V', 'V', VK_MENU});
    Sleep(500);
    std::vector<std::string> lines = ReadLines(log);
    const std::string t = std::to_string(target);
    CHECK(std::find(lines.begin(), lines.end(), t + " hotkey") != lines.end());
    CHECK(std::find(lines.begin(), lines.end(), t + " syskey 86") != lines.end());
    for (const std::string& l : lines) {
        CAPTURE(l);
        CHECK(l.compare(0, t.size() + 1, t + " ") == 0);
    }
    CHECK(IsWindow(own.dialog));

    // Closing ends the stand-in's process with exit code 0, and not this one.
    steps.Close();
    CHECK(steps.ExitCode(10000) == 0);
    CHECK(IsWindow(own.dialog));
    DeleteFileA(log.c_str());
}

TEST_CASE("no candidate: no keys, nothing ended") {
    NameValue name;
    OwnDialog own;
    RecordingPlayer player;
    WindowList windows;
    SUBCASE("the display properties never open") {
        StandInProperties steps(player, windows, "");
        steps.Open();
        CHECK(steps.expectedTitle.empty());
        steps.Close();
        CHECK(player.keys.empty());
        CHECK(IsWindow(own.dialog));
    }
    SUBCASE("a matching dialog that is the first window of its process") {
        const std::string log = TempFile("hdtv-standin-first.log");
        DeleteFileA(log.c_str());
        StandInProperties steps(player, windows, "\"" + log + "\" -first \"Stand-in Display\"");
        steps.Open();
        CHECK(steps.expectedTitle.empty());
        steps.Close();
        CHECK(player.keys.empty());
        CHECK(steps.ExitCode(1000) == STILL_ACTIVE);
        CHECK(ReadLines(log).empty());
        CHECK(IsWindow(own.dialog));
        DeleteFileA(log.c_str());
    }
}
