#include "hdtv/KeyScript.h"

#include <cstring>

#include "hdtv/KeyNames.h"
#include "Include/base/OS.h"
#include "Include/win/SystemImport.h"

namespace {

const BYTE kModifierKeys[] = {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN};
const BYTE kNumLockScan = 0x45;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Whether text starts with keyword, compared without regard to case.
bool StartsWith(const std::string& text, const char* keyword) {
    size_t n = std::strlen(keyword);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (Upper(text[i]) != keyword[i]) return false;
    return true;
}

// A whole decimal number that fits in 32 bits.
bool ParseNumber(const std::string& text, unsigned& value) {
    if (text.empty()) return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + unsigned(c - '0');
        if (v > 0xFFFFFFFFull) return false;
    }
    value = unsigned(v);
    return true;
}

// The key and shift state that type c on the current layout; false when the
// layout has no key for it.
bool CharToKey(char c, unsigned& keycode) {
    SHORT k = VkKeyScanA(c);
    if (k == -1) return false;
    keycode = unsigned(USHORT(k));
    return true;
}

struct TitleSearch {
    const std::string* title;
    HWND exact;    // first window with exactly the title
    HWND partial;  // first window whose title contains it
};

BOOL CALLBACK SearchTitles(HWND window, LPARAM param) {
    TitleSearch* search = reinterpret_cast<TitleSearch*>(param);
    char text[260];
    int n = GetWindowTextA(window, text, sizeof text);
    if (n <= 0) return TRUE;
    std::string title(text, size_t(n));
    if (title == *search->title) {
        search->exact = window;
        return FALSE;
    }
    if (!search->partial && title.find(*search->title) != std::string::npos) search->partial = window;
    return TRUE;
}

}  // namespace

KeyScript::KeyScript() = default;

void KeyScript::SendKeyEvent(BYTE key, BYTE scan, DWORD flags) { keybd_event(key, scan, flags, 0); }

void KeyScript::Wait(unsigned milliseconds) { Sleep(milliseconds); }

void KeyScript::Sound(unsigned frequency, unsigned milliseconds) { Beep(frequency, milliseconds); }

bool KeyScript::IsNtFamily() const { return OS().IsNt(); }

HWND KeyScript::Foreground() const { return GetForegroundWindow(); }

void KeyScript::PumpKeyboardMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Whether a key may go down now: not after a stop, and with a target only
// while the target is the foreground window (else the player stops).
bool KeyScript::MayPress() {
    if (stopped) return false;
    if (target && Foreground() != target) {
        Stop();
        return false;
    }
    return true;
}

// Ends the script here: nothing more is pressed, and every key this player
// holds down comes up.
void KeyScript::Stop() {
    stopped = true;
    groupOpen = false;
    for (unsigned key = 0; key < 256; ++key)
        if (down[key]) Up(BYTE(key));
    for (bool& h : held) h = false;
}

void KeyScript::Event(BYTE key, DWORD flags) {
    const bool up = (flags & KEYEVENTF_KEYUP) != 0;
    // A key comes up only when this player pressed it.
    if (up ? !down[key] : !MayPress()) return;
    if (KeyNames::IsExtended(key)) flags |= KEYEVENTF_EXTENDEDKEY;
    SendKeyEvent(key, BYTE(MapVirtualKeyA(key, 0)), flags);
    down[key] = !up;
    if (pumpMessages) PumpKeyboardMessages();
}

void KeyScript::Down(BYTE key) { Event(key, 0); }

void KeyScript::Up(BYTE key) { Event(key, KEYEVENTF_KEYUP); }

void KeyScript::Press(BYTE key, unsigned count, bool release, bool delayed) {
    for (unsigned i = 0; i < count && !stopped; ++i) {
        if (delayed) {
            unsigned wait = nextDelay ? nextDelay : defaultDelay;
            nextDelay = 0;
            if (wait) Wait(wait);
        }
        if (key == VK_NUMLOCK) {
            // Num Lock toggles only with its own scan code; Windows 9x
            // cannot set it this way at all.
            if (!IsNtFamily() || !MayPress()) continue;
            SendKeyEvent(key, kNumLockScan, KEYEVENTF_EXTENDEDKEY);
            SendKeyEvent(key, kNumLockScan, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
            if (pumpMessages) PumpKeyboardMessages();
            continue;
        }
        Down(key);
        if (release) Up(key);
    }
}

void KeyScript::Type(unsigned keycode, unsigned count) {
    BYTE key = BYTE(keycode & 0xFF);
    if (key == 0) return;
    const unsigned shiftBits[] = {1, 2, 4};  // shift, control, alt
    bool pressed[3] = {};
    for (int m = 0; m < 3; ++m) {
        // A modifier the script already holds stays as it is.
        if ((keycode >> 8) & shiftBits[m] && !held[m]) {
            Down(kModifierKeys[m]);
            pressed[m] = true;
        }
    }
    Press(key, count, true, true);
    for (int m = 2; m >= 0; --m)
        if (pressed[m]) Up(kModifierKeys[m]);
}

void KeyScript::TypeChar(char c) {
    unsigned keycode;
    if (c >= 'A' && c <= 'Z' && (held[kAlt] || held[kControl])) {
        // With alt or control a letter names its key (a menu or accelerator
        // key), whatever its case: "%V" is alt and V, not alt, shift and V.
        keycode = unsigned(c);
    } else if (!CharToKey(c, keycode)) {
        return;
    }
    Type(keycode, 1);
    ReleaseHeld();
}

void KeyScript::Hold(Modifier modifier) {
    if (held[modifier]) return;
    Down(kModifierKeys[modifier]);
    held[modifier] = down[kModifierKeys[modifier]];
}

void KeyScript::ReleaseHeld() {
    if (groupOpen) return;
    for (int m = 0; m < kModifierCount; ++m) {
        if (held[m]) Up(kModifierKeys[m]);
        held[m] = false;
    }
}

// Runs one brace command; false when a count or delay is above its limit.
bool KeyScript::RunCommand(const std::string& text) {
    unsigned n;
    if (StartsWith(text, "VKEY ")) {
        if (ParseNumber(text.substr(5), n)) {
            Type(n & 0xFFFF, 1);
            ReleaseHeld();
        }
        return true;
    }
    if (StartsWith(text, "BEEP ")) {
        std::string rest = text.substr(5);
        size_t space = rest.find(' ');
        unsigned frequency, duration;
        if (space != std::string::npos && ParseNumber(rest.substr(0, space), frequency) &&
            ParseNumber(rest.substr(space + 1), duration)) {
            if (duration > kMaxDelayMs) return false;
            Sound(frequency, duration);
        }
        return true;
    }
    if (StartsWith(text, "APPACTIVATE ")) {
        ActivateWindow(text.substr(12));
        return true;
    }
    if (StartsWith(text, "DELAY=") || StartsWith(text, "DELAY ")) {
        if (!ParseNumber(text.substr(6), n)) return true;
        if (n > kMaxDelayMs) return false;
        (text[5] == '=' ? defaultDelay : nextDelay) = n;
        return true;
    }
    // A key name, with a repeat count after a space.
    size_t space = text.find(' ');
    unsigned count = 1;
    if (space != std::string::npos && !ParseNumber(text.substr(space + 1), count)) return true;
    if (count > kMaxRepeat) return false;
    const KeyName* key = KeyNames::Find(text.substr(0, space));
    if (!key) return true;
    unsigned keycode = key->code;
    if (key->character && !CharToKey(char(key->code), keycode)) return true;
    Type(keycode, count);
    ReleaseHeld();
    return true;
}

bool KeyScript::Play(const std::string& script, bool pump, HWND window) {
    pumpMessages = pump;
    target = window;
    stopped = false;
    size_t i = 0;
    const size_t n = script.size();
    while (i < n && !stopped) {
        char c = script[i++];
        switch (c) {
        case '+': Hold(kShift); break;
        case '^': Hold(kControl); break;
        case '%': Hold(kAlt); break;
        case '@': Hold(kWindows); break;
        case '(': groupOpen = true; break;
        case ')':
            groupOpen = false;
            ReleaseHeld();
            break;
        case '~':
            Press(VK_RETURN, 1, true, false);
            ReleaseHeld();
            break;
        case '{': {
            size_t close = script.find('}', i);
            size_t end = close == std::string::npos ? n : close;
            // Never leave a modifier pressed behind.
            if (end - i > kMaxCommand || !RunCommand(script.substr(i, end - i))) Stop();
            i = close == std::string::npos ? n : close + 1;
            break;
        }
        default: TypeChar(c); break;
        }
    }
    if (stopped) return false;
    groupOpen = false;
    ReleaseHeld();
    return true;
}

HWND KeyScript::FindTitled(const std::string& title) {
    if (title.empty()) return nullptr;
    TitleSearch search = {&title, nullptr, nullptr};
    EnumWindows(&SearchTitles, reinterpret_cast<LPARAM>(&search));
    return search.exact ? search.exact : search.partial;
}

bool KeyScript::ActivateWindow(const std::string& title) {
    HWND window = FindTitled(title);
    return window && Activate(window);
}

bool KeyScript::Activate(HWND window) {
    const UINT how = SMTO_NORMAL | SMTO_ABORTIFHUNG;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, WM_SYSCOMMAND, SC_HOTKEY, reinterpret_cast<LPARAM>(window), how, kAnswerTimeoutMs,
                             &answer) ||
        !SendMessageTimeoutA(window, WM_SYSCOMMAND, SC_RESTORE, 0, how, kAnswerTimeoutMs, &answer))
        return false;
    // Another thread's window is shown without waiting for it, and takes the
    // focus itself when it becomes the foreground window.
    const bool ownThread = GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
    // The 9x family has no asynchronous show; there the window is shown in
    // place, which the time-limited messages above made safe.
    using ShowAsyncFn = BOOL(WINAPI*)(HWND, int);
    auto showAsync = win::SystemFunction<ShowAsyncFn>("user32.dll", "ShowWindowAsync");
    if (ownThread || !showAsync) ShowWindow(window, SW_SHOW);
    else showAsync(window, SW_SHOW);
    SetForegroundWindow(window);
    if (ownThread) SetFocus(window);
    // The system may hand over the foreground a moment later.
    for (UINT waited = 0; GetForegroundWindow() != window; waited += kForegroundPollMs) {
        if (waited >= kAnswerTimeoutMs) return false;
        Sleep(kForegroundPollMs);
    }
    return true;
}
