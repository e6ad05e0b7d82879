// The beeper: a worker thread that alternates 1000 Hz and 500 Hz tones of
// 500 ms while the monitor's beep flag is set, and looks again every 100 ms
// while it is clear. It is stopped through its stop event; only a thread that
// has not ended when the beeper goes is ended by force.
#pragma once

#include <windows.h>
#include <functional>

#include "Include/win/WorkerThread.h"

class Beeper {
public:
    // Sounds one tone; the system's Beep by default. It may return before
    // the tone's duration has passed; the thread then waits out the rest.
    typedef BOOL(WINAPI* ToneFn)(DWORD frequency, DWORD milliseconds);

    static const DWORD kHighHz = 1000;
    static const DWORD kLowHz = 500;
    static const DWORD kToneMs = 500;
    static const DWORD kIdleMs = 100;

    explicit Beeper(ToneFn tone = nullptr);
    virtual ~Beeper();  // stops the thread

    // Starts the thread; `isBeeping` is called on it (it must be safe to call
    // from another thread). False when the thread could not be started or
    // already runs.
    bool Start(std::function<bool()> isBeeping);
    // Asks the thread to end and waits at most `waitMs` for it. True when it
    // has ended; otherwise it is left to end on its own.
    bool Stop(DWORD waitMs = win::WorkerThread::kDestructorWaitMs);
    bool IsRunning() const { return m_thread.IsRunning(); }

private:
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    static DWORD Run(win::WorkerThread& self, void* beeper);
    void Loop(win::WorkerThread& self);

    ToneFn m_tone;
    std::function<bool()> m_isBeeping;  // set before the thread starts
    bool m_high;                        // the tone due next; kept across Start and Stop
    // Last: it goes first, so the thread has ended before what it uses goes.
    win::WorkerThread m_thread;
};
