// The keystroke script player for real: scripts played through the system's
// keyboard injection into windows of this test program, which record the key
// messages they receive (order, shift state, extended flag, time).
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hdtv/KeyScript.h"

namespace {

struct KeyMessage {
    HWND window;
    bool down;    // key down (WM_KEYDOWN or WM_SYSKEYDOWN); false for up
    bool isChar;  // a character message; key holds the character
    unsigned key;
    bool extended;
    bool shift;  // shift down while the message was handled
    DWORD time;
};

std::vector<KeyMessage> g_received;

LRESULT CALLBACK RecordKeys(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        g_received.push_back(KeyMessage{window, msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN, false, unsigned(wp),
                                        (lp & (1 << 24)) != 0, GetKeyState(VK_SHIFT) < 0, DWORD(GetMessageTime())});
        return 0;  // no menu or system handling of Alt keys
    case WM_CHAR:
    case WM_SYSCHAR:
        g_received.push_back(
            KeyMessage{window, true, true, unsigned(wp), false, GetKeyState(VK_SHIFT) < 0, DWORD(GetMessageTime())});
        return 0;
    default: return DefWindowProcA(window, msg, wp, lp);
    }
}

const char kClass[] = "HdtvKeyScriptTarget";

// Dispatches this thread's messages until none came for quietMs.
void Drain(DWORD quietMs = 300) {
    DWORD last = GetTickCount();
    while (GetTickCount() - last < quietMs) {
        MSG msg;
        bool any = false;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            any = true;
        }
        if (any) last = GetTickCount();
        else Sleep(10);
    }
}

std::string UniqueTitle(const char* base) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s %lu", base, static_cast<unsigned long>(GetCurrentProcessId()));
    return buf;
}

class Target {
public:
    explicit Target(const std::string& title) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &RecordKeys;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);  // fails harmlessly when already registered
        window = CreateWindowExA(0, kClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        REQUIRE(window != nullptr);
        Drain(100);
    }
    ~Target() {
        DestroyWindow(window);
        Drain(50);
    }
    void Focus() {
        KeyScript::Activate(window);
        Drain(200);
        g_received.clear();
    }
    HWND window;
};

// Plays the script with message pumping, then collects what arrived.
std::vector<KeyMessage> PlayInto(Target& target, const std::string& script) {
    target.Focus();
    REQUIRE(GetForegroundWindow() == target.window);
    KeyScript player;
    CHECK(player.Play(script, true));
    Drain();
    return g_received;
}

// "D12 D56 U56 U12": the key transitions only.
std::string Keys(const std::vector<KeyMessage>& messages) {
    std::string text;
    char buf[16];
    for (const KeyMessage& m : messages) {
        if (m.isChar) continue;
        std::snprintf(buf, sizeof buf, "%s%c%02X%s", text.empty() ? "" : " ", m.down ? 'D' : 'U', m.key,
                      m.extended ? "x" : "");
        text += buf;
    }
    return text;
}

std::string Chars(const std::vector<KeyMessage>& messages) {
    std::string text;
    for (const KeyMessage& m : messages)
        if (m.isChar) text += char(m.key);
    return text;
}

const KeyMessage* FindDown(const std::vector<KeyMessage>& messages, unsigned key) {
    for (const KeyMessage& m : messages)
        if (!m.isChar && m.down && m.key == key) return &m;
    return nullptr;
}

}  // namespace

TEST_CASE("scripts typed into a window") {
    Target target(UniqueTitle("HDTV key target"));
    SUBCASE("%V: alt down, V down, V up, alt up") {
        std::vector<KeyMessage> got = PlayInto(target, "%V");
        CHECK(Keys(got) == "D12 D56 U56 U12");
    }
    SUBCASE("+(ab)c: capital A and B with shift held, then a lower-case c") {
        std::vector<KeyMessage> got = PlayInto(target, "+(ab)c");
        CHECK(Keys(got) == "D10 D41 U41 D42 U42 U10 D43 U43");
        CHECK(Chars(got) == "ABc");
        for (const KeyMessage& m : got) {
            if (m.isChar || m.key == VK_SHIFT) continue;
            CAPTURE(m.key);
            CHECK(m.shift == (m.key != 'C'));
        }
    }
    SUBCASE("{ENTER 3} and {enter 3}") {
        std::vector<KeyMessage> got = PlayInto(target, "{ENTER 3}{enter 3}");
        CHECK(Keys(got) == "D0D U0D D0D U0D D0D U0D D0D U0D D0D U0D D0D U0D");
    }
    SUBCASE("{LEFT} is the extended left arrow and no brace; {F12} is F12") {
        std::vector<KeyMessage> got = PlayInto(target, "{LEFT}{F12}");
        CHECK(Keys(got) == "D25x U25x D7B U7B");
        CHECK(Chars(got).find('{') == std::string::npos);
    }
    SUBCASE("{VKEY 65}: one A key without shift") {
        std::vector<KeyMessage> got = PlayInto(target, "{VKEY 65}");
        CHECK(Keys(got) == "D41 U41");
        CHECK(Chars(got) == "a");
    }
    SUBCASE("{{} sends nothing; {LEFTBRACE} types a brace") {
        std::vector<KeyMessage> got = PlayInto(target, "{{}{LEFTBRACE}");
        CHECK(Chars(got) == "{");
    }
}

TEST_CASE("delays seen in the times of the key messages") {
    Target target(UniqueTitle("HDTV delay target"));
    // Bounds are generous: the player may wait longer, never much shorter.
    SUBCASE("a default delay of 100 before a and before b") {
        target.Focus();
        KeyScript player;
        DWORD start = GetTickCount();
        REQUIRE(player.Play("{DELAY=100}ab", true));
        Drain();
        const KeyMessage* a = FindDown(g_received, 'A');
        const KeyMessage* b = FindDown(g_received, 'B');
        REQUIRE(a != nullptr);
        REQUIRE(b != nullptr);
        CHECK(long(a->time - start) >= 80);
        CHECK(long(b->time - a->time) >= 80);
    }
    SUBCASE("a one-time delay of 500 before a") {
        target.Focus();
        KeyScript player;
        DWORD start = GetTickCount();
        REQUIRE(player.Play("{DELAY 500}ab", true));
        Drain();
        const KeyMessage* a = FindDown(g_received, 'A');
        REQUIRE(a != nullptr);
        REQUIRE(FindDown(g_received, 'B') != nullptr);
        CHECK(long(a->time - start) >= 450);
        CHECK(player.NextDelay() == 0);
    }
}

TEST_CASE("APPACTIVATE and ActivateWindow pick the window by title") {
    const std::string base = UniqueTitle("HDTV pick");
    Target one(base);
    Target two(base + " two");
    KeyScript player;

    SUBCASE("the exact title wins over an earlier window that contains it") {
        two.Focus();  // "two" is now first in the window order
        REQUIRE(player.Play("{APPACTIVATE " + base + "}x", true));
        Drain();
        const KeyMessage* x = FindDown(g_received, 'X');
        REQUIRE(x != nullptr);
        CHECK(x->window == one.window);
        CHECK(GetForegroundWindow() == one.window);
    }
    SUBCASE("else the first window whose title contains the text") {
        one.Focus();
        std::string part = base.substr(5) + " tw";  // "pick <pid> tw"
        REQUIRE(player.Play("{APPACTIVATE " + part + "}y", true));
        Drain();
        const KeyMessage* y = FindDown(g_received, 'Y');
        REQUIRE(y != nullptr);
        CHECK(y->window == two.window);
    }
    SUBCASE("the text is compared with case; nothing found changes nothing") {
        one.Focus();
        std::string upper = base;
        for (char& c : upper) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        CHECK_FALSE(player.ActivateWindow(upper));  // "HDTV PICK <pid>"
        CHECK_FALSE(player.ActivateWindow(""));
        CHECK_FALSE(player.ActivateWindow("no such window anywhere"));
        CHECK(GetForegroundWindow() == one.window);
    }
}

TEST_CASE("played into a window that is not in the foreground, no key goes anywhere") {
    Target intended(UniqueTitle("HDTV intended"));
    Target other(UniqueTitle("HDTV other"));
    other.Focus();
    KeyScript player;
    CHECK_FALSE(player.Play("%V", true, intended.window));
    Drain();
    CHECK(Keys(g_received) == "");
    CHECK(GetKeyState(VK_MENU) >= 0);

    intended.Focus();
    CHECK(player.Play("%V", true, intended.window));
    Drain();
    CHECK(Keys(g_received) == "D12 D56 U56 U12");
    for (const KeyMessage& m : g_received) CHECK(m.window == intended.window);
}
