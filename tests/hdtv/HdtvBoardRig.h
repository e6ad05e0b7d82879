// A private virtual board per test: its own state file (and, when asked, its
// own board description), the bus port bound to the virtual board's library,
// and vboardctl for setting up the board and reading its call log; and the
// recorders that stand in for the display-properties steps and the pauses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "hdtv/DesktopSteps.h"

class HdtvBoardRig {
public:
    // description: the text of a board description to use instead of the
    // default vboard.ini; empty for the default board.
    explicit HdtvBoardRig(const std::string& description = "");
    ~HdtvBoardRig();
    HdtvBoardRig(const HdtvBoardRig&) = delete;
    HdtvBoardRig& operator=(const HdtvBoardRig&) = delete;

    // Runs vboardctl with args; returns its standard output. exitCode (when
    // given) receives its exit code.
    std::string Ctl(const std::string& args, int* exitCode = nullptr);
    // The board's call log, each line without its sequence number.
    std::vector<std::string> Log();
    void ClearLog();
    // A register as the board holds it.
    int Get(const char* device, const char* reg);

    // A fresh temporary folder of this process (with a trailing backslash).
    static std::string TempFolder(const char* name);

private:
    std::string statePath;
    std::string iniPath;
};

// The display-properties steps of an apply, recorded instead of taken:
// "open", "mode WxH", "close".
class RecordingDesktop : public DesktopSteps {
public:
    std::vector<std::string> steps;
    void OpenDisplayProperties() override { steps.push_back("open"); }
    void CloseDisplayProperties() override { steps.push_back("close"); }
    void AdjustDesktopMode(int width, int height) override {
        char buf[32];
        std::snprintf(buf, sizeof buf, "mode %dx%d", width, height);
        steps.push_back(buf);
    }
};

// Pause seam for HdtvBoard: records the pauses instead of waiting.
struct PauseRecorder {
    static std::vector<unsigned> pauses;
    static void Record(unsigned ms) { pauses.push_back(ms); }
};
