// The beeper: a worker thread that alternates 1000 Hz and 500 Hz tones of
// 500 ms while the monitor's beep flag is set, and looks again every 100 ms
// while it is clear. It is stopped through an event, never killed.
#pragma once

#include <windows.h>
#include <functional>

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
    bool Stop(DWORD waitMs = 2000);
    bool IsRunning() const { return m_thread != nullptr; }

private:
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // What the thread works with. It lives on the heap so that a thread
    // that does not end in time never touches a destroyed object.
    struct State {
        ToneFn tone;
        std::function<bool()> isBeeping;
        HANDLE stop;
        bool high;
    };
    static DWORD WINAPI ThreadMain(LPVOID state);

    ToneFn m_tone;
    bool m_high;  // the tone due next; kept across Start and Stop
    State* m_state;
    HANDLE m_thread;
};
