// The one-second timer's schedule. A shown window runs the full refresh every
// third tick; a window in the tray sends the clock packet every third tick
// and runs the quiet refresh every fifteenth.
#pragma once

class RefreshTicker {
public:
    enum Action { kNone = 0, kRefreshAll = 1, kClockPacket = 2, kRefreshQuiet = 4 };

    // The actions due at this tick (a combination of Action bits).
    int Tick(bool background);
    int Count() const { return m_count; }

    // "-M" or "-m" as the whole command line starts in background mode.
    static bool IsBackgroundArgument(const char* commandLine);

private:
    int m_count = 0;
};
