/*
 * Each seam keeps a function pointer that starts null; its wrapper calls that replacement when one
 * is set and otherwise the default beside it, which makes the real system call, so storing null
 * restores the system's behaviour at once.
 */
#include "Include/base/Seams.h"

#include "Include/win/LateCalls.h"

namespace seam {

namespace {

int DefaultShowBox(HWND owner, const char* text, const char* caption, UINT type) {
    return ::MessageBoxA(owner, text, caption, type);
}
ShowBoxFn g_showBox = nullptr;

void DefaultDebugOutput(const char* text) { ::OutputDebugStringA(text); }
DebugOutputFn g_debugOutput = nullptr;

// The privilege flag only informs replacements; the real call uses the exit flags alone.
bool DefaultEndSession(UINT flags, bool) { return ::ExitWindowsEx(flags, 0) != FALSE; }
EndSessionFn g_endSession = nullptr;

LANGID DefaultUserLanguage() { return ::GetUserDefaultLangID(); }
LanguageFn g_userLanguage = nullptr;

int64_t DefaultCounter() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}
int64_t DefaultCounterFrequency() {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}
CounterFn g_counter = nullptr;
int64_t g_counterFrequency = 0;

void DefaultSleep(DWORD milliseconds) { ::Sleep(milliseconds); }
SleepFn g_sleep = nullptr;

void DefaultShellOpen(const char* verb, const std::string& target) {
    // Called through a late-bound entry; the shell's result is not passed back to the caller.
    win::late::ShellExecuteA(nullptr, verb, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
ShellOpenFn g_shellOpen = nullptr;

}  // namespace

int ShowBox(HWND owner, const char* text, const char* caption, UINT type) {
    // The replacement is chosen at each call, so a seam set between two calls takes effect on the
    // next one.
    return (g_showBox ? g_showBox : DefaultShowBox)(owner, text, caption, type);
}
void SetShowBox(ShowBoxFn fn) { g_showBox = fn; }

void DebugOutput(const char* text) { (g_debugOutput ? g_debugOutput : DefaultDebugOutput)(text); }
void SetDebugOutput(DebugOutputFn fn) { g_debugOutput = fn; }

bool EndSession(UINT flags, bool privilegeRequested) {
    return (g_endSession ? g_endSession : DefaultEndSession)(flags, privilegeRequested);
}
void SetEndSession(EndSessionFn fn) { g_endSession = fn; }

LANGID UserLanguage() { return (g_userLanguage ? g_userLanguage : DefaultUserLanguage)(); }
void SetUserLanguage(LanguageFn fn) { g_userLanguage = fn; }

int64_t Counter() { return (g_counter ? g_counter : DefaultCounter)(); }
// The frequency follows the counter: a replacement's own value while one is set, else the
// system's, asked on each call.
int64_t CounterFrequency() { return g_counter ? g_counterFrequency : DefaultCounterFrequency(); }
// Null restores the system counter; the stored frequency is then no longer read.
void SetCounter(CounterFn now, int64_t frequency) {
    g_counter = now;
    g_counterFrequency = frequency;
}

void Sleep(DWORD milliseconds) { (g_sleep ? g_sleep : DefaultSleep)(milliseconds); }
void SetSleep(SleepFn fn) { g_sleep = fn; }

void ShellOpen(const char* verb, const std::string& target) {
    (g_shellOpen ? g_shellOpen : DefaultShellOpen)(verb, target);
}
void SetShellOpen(ShellOpenFn fn) { g_shellOpen = fn; }

}  // namespace seam
