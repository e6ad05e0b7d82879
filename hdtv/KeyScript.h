// Plays a short keystroke script into whatever window has the keyboard focus,
// through the system's keyboard-event injection, as if the user typed it.
//
// Script grammar:
//   + ^ % @     hold shift, control, alt or the windows key until the next key
//               has been typed (or, inside a group, until the group closes)
//   ( )         a group: held modifiers apply to every key inside it
//   ~           Enter
//   {NAME}      a named key (ENTER, LEFT, F12, ...); {NAME n} presses it n times
//   {VKEY n}    key code n (low byte) with the shift state in the high byte
//               (1 shift, 2 control, 4 alt)
//   {BEEP f d}  a tone of f Hz for d ms
//   {APPACTIVATE title}   brings a top-level window to the foreground
//   {DELAY=n}   wait n ms before every following key
//   {DELAY n}   wait n ms before the next key only
//   any other character: the key that types it on the current layout; a
//               capital letter under a held alt or control is its plain key
//               (accelerators do not tell the case apart)
// A brace command runs to the next closing brace and holds at most 299
// characters. A repeat count holds at most 100 and a delay or tone at most
// 10 seconds; a larger one stops the script.
//
// Played into a given window, a key goes out only while that window is in
// the foreground; when it is not, the script stops there and every key the
// player holds down is released.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

class KeyScript {
public:
    static constexpr size_t kMaxCommand = 299;
    static constexpr unsigned kMaxRepeat = 100;
    static constexpr unsigned kMaxDelayMs = 10000;
    // How long one activation message may take; a window that does not
    // answer in time is taken as not answering at all.
    static constexpr UINT kAnswerTimeoutMs = 1000;
    static constexpr UINT kForegroundPollMs = 20;

    KeyScript();
    virtual ~KeyScript() = default;

    // Plays the script. With pumpMessages the calling thread's pending
    // keyboard messages are dispatched after every key event. With a target
    // window the keys go out only while it is in the foreground. False when
    // the script stopped: a brace command longer than kMaxCommand, a count
    // or delay above its limit, or the target no longer in the foreground;
    // the keys the player holds are released then.
    bool Play(const std::string& script, bool pumpMessages, HWND target = nullptr);

    // Brings the top-level window with exactly this title, else the first one
    // whose title contains it (case-sensitive), to the foreground. False when
    // there is none, the title is empty or the activation failed.
    bool ActivateWindow(const std::string& title);
    // The activation steps on a known window: hot-key and restore system
    // commands, show, foreground, keyboard focus. False when the window does
    // not answer within kAnswerTimeoutMs (a hung program never stops this
    // one; the remaining steps are skipped) or is not the foreground window
    // within that time.
    static bool Activate(HWND window);
    // The window ActivateWindow would pick, or null.
    static HWND FindTitled(const std::string& title);

    unsigned DefaultDelay() const { return defaultDelay; }
    unsigned NextDelay() const { return nextDelay; }

protected:
    // The edges to the system; tests replace them to observe the player.
    virtual void SendKeyEvent(BYTE key, BYTE scan, DWORD flags);
    virtual void Wait(unsigned milliseconds);
    virtual void Sound(unsigned frequency, unsigned milliseconds);
    virtual bool IsNtFamily() const;
    virtual HWND Foreground() const;

private:
    enum Modifier { kShift, kControl, kAlt, kWindows, kModifierCount };

    void Down(BYTE key);
    void Up(BYTE key);
    void Event(BYTE key, DWORD flags);
    bool MayPress();
    void Stop();
    void Press(BYTE key, unsigned count, bool release, bool delayed);
    void Type(unsigned keycode, unsigned count);
    void TypeChar(char c);
    void Hold(Modifier modifier);
    void ReleaseHeld();
    bool RunCommand(const std::string& text);
    void PumpKeyboardMessages();

    bool pumpMessages = false;
    HWND target = nullptr;
    bool stopped = false;
    bool down[256] = {};  // keys this player has pressed and not released
    bool groupOpen = false;
    bool held[kModifierCount] = {};
    unsigned defaultDelay = 0;
    unsigned nextDelay = 0;
};
