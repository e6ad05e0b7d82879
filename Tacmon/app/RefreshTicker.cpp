/*
 * One counter serves both modes and a mode change keeps its value, so a count of 10 reached in the
 * tray makes the next shown-window tick (11) run the full refresh at once.
 */
#include "Tacmon/app/RefreshTicker.h"

#include <cstring>

int RefreshTicker::Tick(bool background) {
    ++m_count;
    int actions = kNone;
    if (background) {
        if (m_count % 3 == 0) actions |= kClockPacket;
        // At count 15 this tick also carries the clock packet bit, since 15 is a multiple of 3.
        if (m_count >= 15) {
            actions |= kRefreshQuiet;
            m_count = 0;
        }
    } else if (m_count >= 3) {
        actions |= kRefreshAll;
        m_count = 0;
    }
    return actions;
}

bool RefreshTicker::IsBackgroundArgument(const char* commandLine) {
    return commandLine && (std::strcmp(commandLine, "-M") == 0 || std::strcmp(commandLine, "-m") == 0);
}
