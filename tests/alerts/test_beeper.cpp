#include <doctest/doctest.h>

#include <windows.h>

#include "Tacmon/alerts/Beeper.h"

namespace {

// Tones the beeper asked for; the fake returns at once, as the system's
// beep does without a speaker.
struct Tone {
    DWORD hz, ms, tick;
};
const LONG kMaxTones = 64;
Tone g_tones[kMaxTones];
volatile LONG g_count = 0;
volatile LONG g_beeping = 0;

BOOL WINAPI FakeTone(DWORD hz, DWORD ms) {
    LONG n = ::InterlockedIncrement(&g_count) - 1;
    if (n < kMaxTones) g_tones[n] = {hz, ms, ::GetTickCount()};
    return TRUE;
}

void Reset() {
    g_count = 0;
    g_beeping = 0;
}

bool WaitForTones(LONG n) {
    for (int i = 0; i < 400 && g_count < n; ++i) ::Sleep(10);
    return g_count >= n;
}

bool IsBeeping() { return ::InterlockedCompareExchange(&g_beeping, 0, 0) != 0; }

}  // namespace

TEST_CASE("beeper alternates 1000 Hz and 500 Hz tones of 500 ms and waits out each tone") {
    Reset();
    Beeper beeper(&FakeTone);
    REQUIRE(beeper.Start(&IsBeeping));
    ::Sleep(150);
    CHECK(g_count == 0);  // silent while the flag is clear
    g_beeping = 1;
    REQUIRE(WaitForTones(4));
    g_beeping = 0;
    REQUIRE(beeper.Stop());
    LONG n = g_count;
    REQUIRE(n >= 4);
    for (LONG i = 0; i < n && i < kMaxTones; ++i) {
        CHECK(g_tones[i].hz == (i % 2 == 0 ? 1000u : 500u));
        CHECK(g_tones[i].ms == 500u);
    }
    // A beep call that returns at once does not make the loop spin: each
    // tone still takes its half second before the next one.
    for (LONG i = 1; i < n && i < kMaxTones; ++i) CHECK(g_tones[i].tick - g_tones[i - 1].tick >= 450u);
}

TEST_CASE("the tone due next is kept when an alarm ends") {
    Reset();
    Beeper beeper(&FakeTone);
    REQUIRE(beeper.Start(&IsBeeping));
    g_beeping = 1;
    REQUIRE(WaitForTones(1));
    g_beeping = 0;
    ::Sleep(700);
    LONG first = g_count;
    CHECK(first >= 1);
    g_beeping = 1;
    REQUIRE(WaitForTones(first + 1));
    g_beeping = 0;
    CHECK(beeper.Stop());
    CHECK(g_tones[first].hz == (first % 2 == 0 ? 1000u : 500u));
}

TEST_CASE("stop ends the thread while it waits out a tone; start and stop can repeat") {
    Reset();
    Beeper beeper(&FakeTone);
    CHECK(beeper.Stop());  // not running: nothing to do
    CHECK_FALSE(beeper.Start(nullptr));
    REQUIRE(beeper.Start(&IsBeeping));
    CHECK_FALSE(beeper.Start(&IsBeeping));  // already running
    g_beeping = 1;
    REQUIRE(WaitForTones(1));
    CHECK(beeper.Stop(2000));
    CHECK_FALSE(beeper.IsRunning());
    REQUIRE(beeper.Start(&IsBeeping));
    CHECK(beeper.Stop());
    g_beeping = 0;
}
