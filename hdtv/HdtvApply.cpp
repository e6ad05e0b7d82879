/*
 * Runs one sequence for both entry points: the board is written, the TV output is switched, and
 * the display properties are opened. After a settle wait the TV output is switched again, then the
 * desktop mode is enlarged and the properties are closed. At start-up only the TV call and the
 * 1000 ms wait differ.
 */
#include "hdtv/HdtvApply.h"

#include <windows.h>

#include "hdtv/DesktopSteps.h"
#include "hdtv/HdtvSettings.h"
#include "hdtv/TvOutput.h"

namespace {

void SleepWait(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace

HdtvApply::HdtvApply(HdtvBoard& board_, TvOutput& tv_, DesktopSteps& desktop_, WaitFn wait_)
    : board(board_), tv(tv_), desktop(desktop_), wait(wait_ ? wait_ : &SleepWait) {}

void HdtvApply::ApplyInteractive(HdtvFlags flags) { Run(flags, false); }

bool HdtvApply::ApplyAtStartup(const HdtvSettings& settings) {
    HdtvFlags flags = HdtvFlagBits::kAllOff;
    // A failed load returns before Run, so nothing reaches the board.
    if (!settings.LoadSettings(flags)) return false;
    Run(flags, true);
    return true;
}

void HdtvApply::Run(HdtvFlags flags, bool atStartup) {
    // The size is fixed before any switching: 0xFE (1080i on) gives 1920 x 1080 with the output
    // enabled, while 0xFF disables it and gives 640 x 480.
    const DesktopSize size = HdtvFlagBits::MinimumDesktopSize(flags);
    const bool enable = flags != HdtvFlagBits::kAllOff;
    board.WriteBoardState(flags);
    if (atStartup) tv.SetTvOutputAtStartup(enable);
    else tv.SetTvOutput(enable);
    desktop.OpenDisplayProperties();
    wait(atStartup ? kStartupSettleMs : kInteractiveSettleMs);
    if (atStartup) tv.SetTvOutputAtStartup(enable);
    else tv.SetTvOutput(enable);
    desktop.AdjustDesktopMode(size.width, size.height);
    desktop.CloseDisplayProperties();
}
