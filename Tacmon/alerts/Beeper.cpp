#include "Tacmon/alerts/Beeper.h"

#include <utility>

Beeper::Beeper(ToneFn tone) : m_tone(tone ? tone : &::Beep), m_high(true) {}

Beeper::~Beeper() {
    if (!Stop()) m_thread.Terminate();
}

bool Beeper::Start(std::function<bool()> isBeeping) {
    if (m_thread.IsRunning() || !isBeeping) return false;
    m_isBeeping = std::move(isBeeping);
    return m_thread.Start(&Beeper::Run, this);
}

bool Beeper::Stop(DWORD waitMs) { return m_thread.Stop(waitMs); }

DWORD Beeper::Run(win::WorkerThread& self, void* beeper) {
    static_cast<Beeper*>(beeper)->Loop(self);
    return 0;
}

void Beeper::Loop(win::WorkerThread& self) {
    while (!self.ShouldStop()) {
        if (m_isBeeping()) {
            DWORD start = ::GetTickCount();
            m_tone(m_high ? kHighHz : kLowHz, kToneMs);
            m_high = !m_high;
            // Without a speaker the system call can return at once; wait out
            // the rest of the tone so the loop never spins.
            DWORD elapsed = ::GetTickCount() - start;
            if (elapsed < kToneMs && self.WaitForStop(kToneMs - elapsed)) return;
        } else if (self.WaitForStop(kIdleMs)) {
            return;
        }
    }
}
