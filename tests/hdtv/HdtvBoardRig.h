// A private virtual board per test: its own state file (and, when asked, its
// own board description), the bus port bound to the virtual board's library,
// and vboardctl for setting up the board and reading its call log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Pause seam for HdtvBoard: records the pauses instead of waiting.
struct PauseRecorder {
    static std::vector<unsigned> pauses;
    static void Record(unsigned ms) { pauses.push_back(ms); }
};
