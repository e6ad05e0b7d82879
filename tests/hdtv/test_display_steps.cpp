// The display-properties steps for real, against stand-in dialogs of
// hdtvprobe.exe in other processes: only the display properties this program
// started are operated (the later of two matching windows gets the activation
// and Alt+V and is asked to close); another program's dialogs, matching or
// not, get nothing and keep running; a window that does not answer holds
// nothing up and its started host is ended; without a target no key is sent
// and nothing is closed; this program's own dialogs are never touched. Runs in
// a Wine session of its own (e2e_program.sh), since the steps act on every
// top-level window of the session.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hdtv/DisplayProperties.h"
#include "hdtv/KeyScript.h"
#include "Include/base/Registry.h"
#include "hdtv/WindowList.h"
#include "tests/support/Files.h"
#include "Include/win/Handles.h"

namespace {

const char kName[] = "Stand-in Display";

std::string TempFile(const char* leaf) { return testsupport::TempFolder() + leaf; }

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

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One stand-in process: dialogs with the given titles, logging what they get.
class StandIn {
public:
    // options: "-first", "-hang", "-stay" as hdtvprobe takes them.
    StandIn(const char* logLeaf, const std::string& options, const std::vector<std::string>& titles)
        : log(TempFile(logLeaf)) {
        DeleteFileA(log.c_str());
        const win::AutoHandle ready(CreateEventA(nullptr, TRUE, FALSE, "HdtvStandInReady"));
        ResetEvent(ready.Get());
        std::string command = "\"" + testsupport::TestFolder() + "hdtvprobe.exe\" standin \"" + log + "\" " + options;
        for (const std::string& t : titles) command += " \"" + t + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        REQUIRE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
        CHECK(WaitForSingleObject(ready.Get(), 30000) == WAIT_OBJECT_0);
    }
    ~StandIn() {
        TerminateProcess(process.hProcess, 9);
        WaitForSingleObject(process.hProcess, 5000);
        const win::ProcessHandles owned(process);
        DeleteFileA(log.c_str());
    }
    DWORD Id() const { return process.dwProcessId; }
    DWORD ExitCode(DWORD waitMs) const {
        if (WaitForSingleObject(process.hProcess, waitMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
    std::vector<std::string> Lines() const { return ReadLines(log); }

    std::string log;
    PROCESS_INFORMATION process{};
};

class RecordingPlayer : public KeyScript {
public:
    std::vector<BYTE> keys;

protected:
    void SendKeyEvent(BYTE key, BYTE scan, DWORD flags) override {
        keys.push_back(key);
        KeyScript::SendKeyEvent(key, scan, flags);
    }
};

// The display properties started as a stand-in (or, without titles, as
// nothing at all). The wait notes which window the steps should pick.
class StandInProperties : public DisplayProperties {
public:
    StandInProperties(KeyScript& player, WindowList& windows, const std::string& options_,
                      const std::vector<std::string>& titles_)
        : DisplayProperties(player, windows, false), options(options_), titles(titles_) {}

    std::string options;
    std::vector<std::string> titles;
    std::unique_ptr<StandIn> started;
    std::string expectedTitle;

protected:
    DWORD StartControlPanel() override {
        if (titles.empty()) return 0;
        started.reset(new StandIn("hdtv-standin.log", options, titles));
        return started->Id();
    }
    void Wait(unsigned) override {
        Sleep(300);
        if (!started) return;
        // The target as the steps will see it: the later matching candidate.
        WindowList list;
        list.Build();
        std::vector<Candidate> c = Candidates(list.Entries(), {started->Id()}, GetCurrentProcessId());
        int t = Target(c, ReadName());
        expectedTitle = t >= 0 ? c[size_t(t)].title : "";
    }
};

// The name value of the display properties, set for the test and restored.
struct NameValue {
    explicit NameValue(const char* name = kName) {
        had = Registry(HKEY_LOCAL_MACHINE).ReadString(DisplayProperties::kNameKey, "Name", old);
        Registry(HKEY_LOCAL_MACHINE).WriteString(DisplayProperties::kNameKey, "Name", name);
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
        cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "cover", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
    }
    ~OwnDialog() {
        DestroyWindow(cover);
        DestroyWindow(dialog);
    }
    HWND dialog, cover;
};

// Another program with a dialog whose title holds the name and one whose
// title does not, both with no program file in the list.
struct Unrelated : StandIn {
    Unrelated() : StandIn("hdtv-unrelated.log", "", {"Stand-in Display (another program)", "Another program"}) {}
    void CheckUntouched() const {
        CHECK(Lines().empty());
        CHECK(ExitCode(0) == STILL_ACTIVE);
    }
};

int IndexOfTitle(const std::vector<std::string>& titles, const std::string& title) {
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) return int(i);
    return -1;
}

const std::vector<BYTE> kAltV = {VK_MENU, 'V', 'V', VK_MENU};

}  // namespace

TEST_CASE(
    "the later of two matching windows of the started display properties is activated, typed into and "
    "closed; another program's dialogs are left alone") {
    NameValue name;
    OwnDialog own;
    Unrelated other;
    const std::vector<std::string> titles = {"Stand-in Display A", "Stand-in Display B", "Another dialog"};
    RecordingPlayer player;
    WindowList windows;
    StandInProperties steps(player, windows, "", titles);
    steps.Open();
    REQUIRE(steps.started);
    REQUIRE(steps.expectedTitle.find(kName) == 0);
    const int target = IndexOfTitle(titles, steps.expectedTitle);
    REQUIRE(target >= 0);

    // Only the target was activated and got Alt+V.
    CHECK(player.keys == kAltV);
    Sleep(500);
    std::vector<std::string> lines = steps.started->Lines();
    const std::string t = std::to_string(target);
    CHECK(HasLine(lines, t + " hotkey"));
    CHECK(HasLine(lines, t + " syskey 86"));
    for (const std::string& l : lines) {
        CAPTURE(l);
        CHECK(l.compare(0, t.size() + 1, t + " ") == 0);
    }
    other.CheckUntouched();
    CHECK(IsWindow(own.dialog));

    // Closing asks the target to close, which it does; its process, still
    // holding its other dialog, is not ended.
    steps.Close();
    lines = steps.started->Lines();
    CHECK(HasLine(lines, t + " close"));
    CHECK(steps.started->ExitCode(0) == STILL_ACTIVE);
    other.CheckUntouched();
    CHECK(IsWindow(own.dialog));
}

TEST_CASE("a window that does not answer holds nothing up; its started host is ended") {
    NameValue name;
    Unrelated other;
    struct Case {
        const char* what;
        const char* options;
        bool activated;
    };
    const Case cases[] = {
        {"hung", "-hang", false},
        {"refusing to close", "-stay", true},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        RecordingPlayer player;
        WindowList windows;
        StandInProperties steps(player, windows, c.options, {"Stand-in Display"});
        const DWORD start = GetTickCount();
        steps.Open();
        const DWORD opened = GetTickCount() - start;
        MESSAGE(what << ": open took " << opened << " ms");
        CHECK(opened < 10000);
        CHECK(player.keys == (c.activated ? kAltV : std::vector<BYTE>{}));

        steps.Close();
        const DWORD closed = GetTickCount() - start - opened;
        MESSAGE(what << ": close took " << closed << " ms");
        CHECK(closed < DisplayProperties::kCloseWaitMs + 10000);
        CHECK(steps.started->ExitCode(5000) == 0);  // ended by the steps
        other.CheckUntouched();
    }
}

TEST_CASE("no target: no keys, nothing closed or ended") {
    OwnDialog own;
    Unrelated other;
    RecordingPlayer player;
    WindowList windows;
    SUBCASE("the display properties never start; another program has a matching dialog") {
        NameValue name;
        StandInProperties steps(player, windows, "", {});
        steps.Open();
        steps.Close();
    }
    SUBCASE("a matching dialog that is the first window of its process") {
        NameValue name;
        StandInProperties steps(player, windows, "-first", {"Stand-in Display"});
        steps.Open();
        CHECK(steps.expectedTitle.empty());
        steps.Close();
        CHECK(steps.started->ExitCode(1000) == STILL_ACTIVE);
        CHECK(steps.started->Lines().empty());
    }
    SUBCASE("the name value is empty") {
        NameValue name("");
        StandInProperties steps(player, windows, "", {"Stand-in Display", "Another dialog"});
        steps.Open();
        steps.Close();
        CHECK(steps.started->ExitCode(1000) == STILL_ACTIVE);
        CHECK(steps.started->Lines().empty());
    }
    CHECK(player.keys.empty());
    other.CheckUntouched();
    CHECK(IsWindow(own.dialog));
}
