#include "Beeper.h"

#include <utility>

Beeper::Beeper(ToneFn tone)
    : m_tone(tone ? tone : &::Beep), m_high(true), m_state(nullptr), m_thread(nullptr) {}

Beeper::~Beeper() {
    if (!Stop()) {
        // The thread did not end in time. It keeps its state (and the event
        // in it); closing our handle does not stop it.
        ::CloseHandle(m_thread);
    }
}

bool Beeper::Start(std::function<bool()> isBeeping) {
    if (m_thread || !isBeeping) return false;
    HANDLE stop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!stop) return false;
    State* state = new State{m_tone, std::move(isBeeping), stop, m_high};
    DWORD id = 0;
    m_thread = ::CreateThread(nullptr, 0, &Beeper::ThreadMain, state, 0, &id);
    if (!m_thread) {
        ::CloseHandle(stop);
        delete state;
        return false;
    }
    m_state = state;
    return true;
}

bool Beeper::Stop(DWORD waitMs) {
    if (!m_thread) return true;
    ::SetEvent(m_state->stop);
    if (::WaitForSingleObject(m_thread, waitMs) != WAIT_OBJECT_0) return false;
    ::CloseHandle(m_thread);
    m_thread = nullptr;
    m_high = m_state->high;
    ::CloseHandle(m_state->stop);
    delete m_state;
    m_state = nullptr;
    return true;
}

DWORD WINAPI Beeper::ThreadMain(LPVOID param) {
    State& s = *static_cast<State*>(param);
    for (;;) {
        if (::WaitForSingleObject(s.stop, 0) == WAIT_OBJECT_0) return 0;
        if (s.isBeeping()) {
            DWORD start = ::GetTickCount();
            s.tone(s.high ? kHighHz : kLowHz, kToneMs);
            s.high = !s.high;
            // Without a speaker the system call can return at once; wait out
            // the rest of the tone so the loop never spins.
            DWORD elapsed = ::GetTickCount() - start;
            if (elapsed < kToneMs && ::WaitForSingleObject(s.stop, kToneMs - elapsed) == WAIT_OBJECT_0)
                return 0;
        } else if (::WaitForSingleObject(s.stop, kIdleMs) == WAIT_OBJECT_0) {
            return 0;
        }
    }
}
