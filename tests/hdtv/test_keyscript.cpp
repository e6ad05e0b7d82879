// The keystroke script player's grammar, observed at its edge to the system:
// the key events it would inject, its waits and its tones.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "hdtv/KeyNames.h"
#include "hdtv/KeyScript.h"

namespace {

struct KeyEvent {
    bool down;
    unsigned key;
    bool extended;
    bool operator==(const KeyEvent& o) const { return down == o.down && key == o.key && extended == o.extended; }
};

doctest::String KeyEventText(const KeyEvent& e) {
    char buf[32];
    wsprintfA(buf, "%s %02X%s", e.down ? "down" : "up", e.key, e.extended ? " ext" : "");
    return buf;
}

}  // namespace

namespace doctest {
template <>
struct StringMaker<KeyEvent> {
    static String convert(const KeyEvent& e) { return KeyEventText(e); }
};
}  // namespace doctest

namespace {

typedef std::vector<KeyEvent> Events;

KeyEvent D(unsigned key, bool ext = false) { return KeyEvent{true, key, ext}; }
KeyEvent U(unsigned key, bool ext = false) { return KeyEvent{false, key, ext}; }

// Down and up of one key.
Events Tap(unsigned key, bool ext = false) { return {D(key, ext), U(key, ext)}; }

Events operator+(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The events a character types on the current layout (shift, control, alt
// around the key, as the layout asks).
Events Typed(char c) {
    SHORT k = VkKeyScanA(c);
    REQUIRE(k != -1);
    unsigned key = unsigned(k) & 0xFF, shift = (unsigned(k) >> 8) & 0xFF;
    Events e;
    if (shift & 1) e.push_back(D(VK_SHIFT));
    if (shift & 2) e.push_back(D(VK_CONTROL));
    if (shift & 4) e.push_back(D(VK_MENU));
    e = e + Tap(key);
    if (shift & 4) e.push_back(U(VK_MENU));
    if (shift & 2) e.push_back(U(VK_CONTROL));
    if (shift & 1) e.push_back(U(VK_SHIFT));
    return e;
}

// Records what the player would send; nothing reaches the system.
class RecordingScript : public KeyScript {
public:
    Events events;
    std::vector<unsigned> scans;
    std::vector<unsigned> waits;
    std::vector<std::pair<unsigned, unsigned>> tones;
    bool nt = true;

protected:
    void SendKeyEvent(BYTE key, BYTE scan, DWORD flags) override {
        events.push_back(KeyEvent{(flags & KEYEVENTF_KEYUP) == 0, key, (flags & KEYEVENTF_EXTENDEDKEY) != 0});
        scans.push_back(scan);
    }
    void Wait(unsigned ms) override { waits.push_back(ms); }
    void Sound(unsigned frequency, unsigned ms) override { tones.push_back({frequency, ms}); }
    bool IsNtFamily() const override { return nt; }
    // The foreground window: the target for the first `targetInFront` asks,
    // another window after that.
    HWND Foreground() const override { return asked++ < targetInFront ? kTarget : kOther; }

public:
    static HWND const kTarget;
    static HWND const kOther;
    int targetInFront = 1 << 30;
    mutable int asked = 0;
};

HWND const RecordingScript::kTarget = reinterpret_cast<HWND>(0x1234);
HWND const RecordingScript::kOther = reinterpret_cast<HWND>(0x5678);

Events Played(const std::string& script) {
    RecordingScript player;
    CHECK(player.Play(script, false));
    return player.events;
}

}  // namespace

TEST_CASE("key name table") {
    CHECK(KeyNames::Count() == 71);
    struct Case {
        const char* name;
        unsigned code;
        bool character;
    };
    const Case cases[] = {{"enter", 0x0D, false}, {"Esc", 0x1B, false},     {"F1", 0x70, false},
                          {"f16", 0x7F, false},   {"NUMPAD0", 0x60, false}, {"numpad9", 0x69, false},
                          {"AT", '@', true},      {"LEFTBRACE", '{', true}, {"TILDE", '~', true},
                          {"WIN", 0x5B, false},   {"PRTSC", 0x2A, false},   {"BREAK", 0x03, false}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const KeyName* k = KeyNames::Find(c.name);
        REQUIRE(k != nullptr);
        CHECK(k->code == c.code);
        CHECK(k->character == c.character);
    }
    // Whole names only.
    const char* unknown[] = {"ENT", "ENTERX", "F17", "F0", "", "{", "NUMPAD", " ENTER"};
    for (const char* name : unknown) {
        CAPTURE(name);
        CHECK(KeyNames::Find(name) == nullptr);
    }
    for (unsigned code = 0; code < 256; ++code) {
        bool listed = code == 0x21 || code == 0x22 || code == 0x23 || code == 0x24 || code == 0x25 || code == 0x26 ||
                      code == 0x27 || code == 0x28 || code == 0x2D || code == 0x2E;
        CHECK(KeyNames::IsExtended(code) == listed);
    }
}

TEST_CASE("scripts and the key events they send") {
    struct Case {
        const char* script;
        Events expected;
    };
    const Case cases[] = {
        {"%V", {D(VK_MENU), D('V'), U('V'), U(VK_MENU)}},
        {"%v", {D(VK_MENU), D('V'), U('V'), U(VK_MENU)}},
        {"^(AB)", Events{D(VK_CONTROL)} + Tap('A') + Tap('B') + Events{U(VK_CONTROL)}},
        // Without alt or control a capital letter is typed with shift.
        {"V", Events{D(VK_SHIFT)} + Tap('V') + Events{U(VK_SHIFT)}},
        // Shift held through the group; c after it is lower case.
        {"+(ab)c", Events{D(VK_SHIFT)} + Tap('A') + Tap('B') + Events{U(VK_SHIFT)} + Tap('C')},
        // Without a group the modifier covers the next key only.
        {"+ab", Events{D(VK_SHIFT)} + Tap('A') + Events{U(VK_SHIFT)} + Tap('B')},
        // A held shift is not pressed a second time for a capital letter.
        {"+A", Events{D(VK_SHIFT)} + Tap('A') + Events{U(VK_SHIFT)}},
        {"^%(x)", Events{D(VK_CONTROL), D(VK_MENU)} + Tap('X') + Events{U(VK_CONTROL), U(VK_MENU)}},
        {"@r", Events{D(VK_LWIN)} + Tap('R') + Events{U(VK_LWIN)}},
        {"~", Tap(VK_RETURN)},
        {"{ENTER 3}", Tap(VK_RETURN) + Tap(VK_RETURN) + Tap(VK_RETURN)},
        {"{enter 3}", Tap(VK_RETURN) + Tap(VK_RETURN) + Tap(VK_RETURN)},
        {"{ENTER}", Tap(VK_RETURN)},
        {"{LEFT}", Tap(VK_LEFT, true)},
        {"{del}{PGDN 2}", Tap(VK_DELETE, true) + Tap(VK_NEXT, true) + Tap(VK_NEXT, true)},
        {"{F12}", Tap(VK_F12)},
        {"{ESC 0}", {}},
        {"{VKEY 65}", Tap('A')},
        {"{VKEY 321}", Events{D(VK_SHIFT)} + Tap('A') + Events{U(VK_SHIFT)}},  // 0x141: shift + A
        {"{VKEY 1089}", Events{D(VK_MENU)} + Tap('A') + Events{U(VK_MENU)}},   // 0x441: alt + A
        {"{VKEY 0}", {}},
        {"{VKEY x}", {}},
        // "{{}" is the command "{", which is no key name.
        {"{{}", {}},
        {"{LEFTBRACE}", Typed('{')},
        {"{PLUS}{PERCENT}", Typed('+') + Typed('%')},
        {"{NOSUCHKEY}", {}},
        {"{ENTER x}", {}},
        {"{}", {}},
        // An unclosed brace runs to the end of the script.
        {"{TAB", Tap(VK_TAB)},
        {"a}", Typed('a') + Typed('}')},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::string script = c.script;
        CAPTURE(script);
        CHECK(Played(script) == c.expected);
    }
}

TEST_CASE("scan codes come from the layout; Num Lock has its own") {
    RecordingScript player;
    REQUIRE(player.Play("{LEFT}", false));
    REQUIRE(player.scans.size() == 2);
    CHECK(player.scans[0] == MapVirtualKeyA(VK_LEFT, 0));

    RecordingScript nt;
    REQUIRE(nt.Play("{NUMLOCK 2}", false));
    CHECK(nt.events == Tap(VK_NUMLOCK, true) + Tap(VK_NUMLOCK, true));
    CHECK(nt.scans == std::vector<unsigned>(4, 0x45u));

    RecordingScript w9x;
    w9x.nt = false;
    REQUIRE(w9x.Play("{NUMLOCK}a", false));
    CHECK(w9x.events == Typed('a'));
}

TEST_CASE("delays: the default before every key, the one-time one before the next key only") {
    SUBCASE("default delay") {
        RecordingScript player;
        REQUIRE(player.Play("{DELAY=100}ab", false));
        CHECK(player.waits == std::vector<unsigned>{100, 100});
        CHECK(player.DefaultDelay() == 100);
    }
    SUBCASE("one-time delay") {
        RecordingScript player;
        REQUIRE(player.Play("{DELAY 500}ab", false));
        CHECK(player.waits == std::vector<unsigned>{500});
        CHECK(player.NextDelay() == 0);
    }
    SUBCASE("both: the one-time delay replaces the default once") {
        RecordingScript player;
        REQUIRE(player.Play("{delay=100}{Delay 500}abc", false));
        CHECK(player.waits == std::vector<unsigned>{500, 100, 100});
    }
    SUBCASE("every repetition waits; Enter by tilde and modifiers do not") {
        RecordingScript player;
        REQUIRE(player.Play("{DELAY=20}~+{TAB 2}", false));
        CHECK(player.waits == std::vector<unsigned>{20, 20});
    }
    SUBCASE("a bad number changes nothing") {
        RecordingScript player;
        REQUIRE(player.Play("{DELAY=x}{DELAY -5}{DELAY=}a", false));
        CHECK(player.waits.empty());
    }
}

TEST_CASE("BEEP needs a frequency and a duration") {
    RecordingScript player;
    REQUIRE(player.Play("{BEEP 1000 200}", false));
    REQUIRE(player.tones.size() == 1);
    CHECK(player.tones[0].first == 1000);
    CHECK(player.tones[0].second == 200);
    RecordingScript partial;
    REQUIRE(partial.Play("{BEEP 1000}{BEEP}{beep 1000 x}", false));
    CHECK(partial.tones.empty());
    CHECK(partial.events.empty());
}

TEST_CASE("a brace command holds at most 299 characters") {
    const std::string name299 = std::string(299, 'X');
    RecordingScript ok;
    CHECK(ok.Play("{" + name299 + "}a", false));
    CHECK(ok.events == Typed('a'));  // an unknown name, then a as usual

    // A count that brings ENTER to exactly 299 characters still works.
    RecordingScript counted;
    CHECK(counted.Play("{ENTER " + std::string(292, '0') + "1}", false));
    CHECK(counted.events == Tap(VK_RETURN));

    RecordingScript tooLong;
    CHECK_FALSE(tooLong.Play("a{" + name299 + "X}b", false));
    CHECK(tooLong.events == Typed('a'));
    // Unclosed at the end of the script counts the same.
    RecordingScript unclosed;
    CHECK_FALSE(unclosed.Play("{" + std::string(300, 'X'), false));

    // Stopping never leaves a modifier pressed.
    RecordingScript held;
    CHECK_FALSE(held.Play("+(^{" + std::string(300, 'X') + "}", false));
    CHECK(held.events == (Events{D(VK_SHIFT), D(VK_CONTROL), U(VK_SHIFT), U(VK_CONTROL)}));
}

TEST_CASE("held modifiers are released at the end of the script") {
    CHECK(Played("+") == (Events{D(VK_SHIFT), U(VK_SHIFT)}));
    CHECK(Played("+(a") == Events{D(VK_SHIFT)} + Tap('A') + Events{U(VK_SHIFT)});
    // A closing parenthesis without a group releases as usual.
    CHECK(Played("^)") == (Events{D(VK_CONTROL), U(VK_CONTROL)}));
}

TEST_CASE("a character without a key on the layout is skipped") {
    int found = -1;
    for (int c = 0x80; c < 0x100 && found < 0; ++c)
        if (VkKeyScanA(char(c)) == -1) found = c;
    if (found < 0) {
        MESSAGE("every character has a key on this layout");
        return;
    }
    CHECK(Played(std::string("a") + char(found) + "b") == Typed('a') + Typed('b'));
}

TEST_CASE("counts, delays and tones above their limits stop the script and release what it holds") {
    struct Case {
        const char* script;
        bool result;
        Events expected;
        std::vector<unsigned> waits;
    };
    const Events hundred = [] {
        Events e;
        for (int i = 0; i < 100; ++i) e = e + Tap(VK_RETURN);
        return e;
    }();
    const Case cases[] = {
        {"{ENTER 100}", true, hundred, {}},
        {"{ENTER 101}a", false, {}, {}},
        {"{ENTER 4294967295}", false, {}, {}},
        {"+{TAB 101}", false, {D(VK_SHIFT), U(VK_SHIFT)}, {}},
        {"^(a{TAB 500}b)", false, Events{D(VK_CONTROL)} + Tap('A') + Events{U(VK_CONTROL)}, {}},
        {"{DELAY=10000}a", true, Typed('a'), {10000}},
        {"{DELAY=10001}a", false, {}, {}},
        {"%{DELAY 10001}a", false, {D(VK_MENU), U(VK_MENU)}, {}},
        {"{DELAY 4294967295}a", false, {}, {}},
    };
    for (const Case& c : cases) {
        std::string script = c.script;
        CAPTURE(script);
        RecordingScript player;
        CHECK(player.Play(script, false) == c.result);
        CHECK(player.events == c.expected);
        CHECK(player.waits == c.waits);
    }
    RecordingScript tone;
    CHECK(tone.Play("{BEEP 1000 10000}", false));
    CHECK_FALSE(tone.Play("{BEEP 1000 10001}a", false));
    REQUIRE(tone.tones.size() == 1);
    CHECK(tone.tones[0].second == 10000);
    CHECK(tone.events.empty());
}

TEST_CASE("played into a window, keys go out only while it is in the foreground") {
    struct Case {
        const char* script;
        int targetInFront;  // how many times the target is found in front
        bool result;
        Events expected;
    };
    const Case cases[] = {
        {"%V", 1000, true, {D(VK_MENU), D('V'), U('V'), U(VK_MENU)}},
        {"%V", 0, false, {}},
        // Alt went down, V did not: alt comes up again.
        {"%V", 1, false, {D(VK_MENU), U(VK_MENU)}},
        // Shift held through the group; lost before B: nothing more, shift up.
        {"+(abc)", 2, false, Events{D(VK_SHIFT)} + Tap('A') + Events{U(VK_SHIFT)}},
        {"{ENTER 3}x", 2, false, Tap(VK_RETURN) + Tap(VK_RETURN)},
        {"{NUMLOCK}", 0, false, {}},
    };
    for (const Case& c : cases) {
        std::string script = c.script;
        CAPTURE(script);
        CAPTURE(c.targetInFront);
        RecordingScript player;
        player.targetInFront = c.targetInFront;
        CHECK(player.Play(script, false, RecordingScript::kTarget) == c.result);
        CHECK(player.events == c.expected);
        // The next script starts afresh.
        player.targetInFront = 1 << 30;
        player.events.clear();
        CHECK(player.Play(script, false, RecordingScript::kTarget));
        CHECK(player.events == Played(script));
    }
    // Without a target the foreground is not asked.
    RecordingScript free;
    free.targetInFront = 0;
    CHECK(free.Play("%V", false));
    CHECK(free.asked == 0);
    CHECK(free.events.size() == 4);
}
