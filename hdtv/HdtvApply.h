// The two apply sequences of the HDTV program: the one behind the window's OK
// and the one at logon from the saved settings. Both write the board, switch
// the TV output, let the display properties take it up and make the desktop
// large enough for the format.
#pragma once

#include "hdtv/HdtvBoard.h"
#include "hdtv/HdtvFlags.h"

class DesktopSteps;
class HdtvSettings;
class TvOutput;

class HdtvApply {
public:
    typedef HdtvBoard::PauseFn WaitFn;

    static constexpr unsigned kInteractiveSettleMs = 500;
    static constexpr unsigned kStartupSettleMs = 1000;

    // A null wait means Sleep.
    HdtvApply(HdtvBoard& board, TvOutput& tv, DesktopSteps& desktop, WaitFn wait = nullptr);

    // Board, TV output (on unless flags is 0xFF), display properties, wait,
    // TV output again, desktop mode, display properties closed.
    void ApplyInteractive(HdtvFlags flags);
    // The same from the saved settings, with the start-up TV switch and a
    // longer wait. False, and nothing done, when the settings cannot be read.
    bool ApplyAtStartup(const HdtvSettings& settings);

private:
    void Run(HdtvFlags flags, bool atStartup);

    HdtvBoard& board;
    TvOutput& tv;
    DesktopSteps& desktop;
    WaitFn wait;
};
