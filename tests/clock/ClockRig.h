// Fixture of the clock tests on the virtual board: a board of the test's own
// (fresh state file), no start-up settings in the registry before and after,
// captured message boxes with scripted answers, and the virtual board's log.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/BoxRecorder.h"
#include "tests/vboard/VBoardFixture.h"
#include "Include/win/Handles.h"

namespace clocktest {

using testsupport::Box;

class ClockRig : public vbtest::BoardFixture {
public:
    ClockRig();
    ~ClockRig();

    // vboardctl with `args`; fails the test when it does not succeed.
    std::string Ctl(const std::string& args);
    // Current clocks as the board holds them: "core X MHz (default ...".
    std::string BoardClocks();
    // The requests of the board's log since the last ClearLog, as
    // "diag cmd=4 core=350.00 mem=0.00".
    std::vector<std::string> DiagCalls();
    void ClearLog();

    // Message boxes shown since the rig was made; the answer to the next
    // ones (IDOK at first).
    std::vector<Box>& Boxes();
    void Answer(int answer);

    static void ClearStartupSettings();
    static bool ReadStartupDword(const char* name, DWORD& value);
    static bool ReadStartupText(const char* name, std::string& value);
    static bool ReadRunValue(std::string& value);
    // The folder of the test program, ending in a backslash.
    static std::string Folder();

private:
    testsupport::BoxRecorder recorder;
};

// Answers the next real message box captioned `caption` (the box-hook is
// off while this is used) with OK, remembering its text.
class BoxDismisser {
public:
    explicit BoxDismisser(const char* caption);
    ~BoxDismisser();
    // Waits for the dismisser to finish; true when it found a box.
    bool Found();
    std::string text;
    HWND owner = nullptr;

private:
    static DWORD WINAPI Run(void* self);
    std::string caption;
    win::AutoHandle thread;
    bool found = false;
};

}  // namespace clocktest
