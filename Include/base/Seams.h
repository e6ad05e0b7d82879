// The process-wide points where tests stand in for the system. The program
// calls a seam instead of the system; the seam runs the system's call, its
// default (beside it in Seams.cpp), unless a test has put a replacement in.
// Setting null puts the default back. Only tests and their probes set seams,
// before the code they try runs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace seam {

// A message box (MessageBoxA); the answer is the box's.
typedef int (*ShowBoxFn)(HWND owner, const char* text, const char* caption, UINT type);
int ShowBox(HWND owner, const char* text, const char* caption, UINT type);
void SetShowBox(ShowBoxFn fn);

// A line for the debugger (OutputDebugStringA).
typedef void (*DebugOutputFn)(const char* text);
void DebugOutput(const char* text);
void SetDebugOutput(DebugOutputFn fn);

// The forced end of the Windows session (ExitWindowsEx): the exit flags and
// whether the shutdown privilege was asked for first; the result stands for
// ExitWindowsEx's.
typedef bool (*EndSessionFn)(UINT flags, bool privilegeRequested);
bool EndSession(UINT flags, bool privilegeRequested);
void SetEndSession(EndSessionFn fn);

// The user's default language (GetUserDefaultLangID).
typedef LANGID (*LanguageFn)();
LANGID UserLanguage();
void SetUserLanguage(LanguageFn fn);

// The performance counter and its counts per second (QueryPerformanceCounter
// and QueryPerformanceFrequency); a replacement brings its own frequency.
typedef int64_t (*CounterFn)();
int64_t Counter();
int64_t CounterFrequency();
void SetCounter(CounterFn now, int64_t frequency);

// A pause (Sleep).
typedef void (*SleepFn)(DWORD milliseconds);
void Sleep(DWORD milliseconds);
void SetSleep(SleepFn fn);

// A document or address opened by the shell (ShellExecuteA, no owner, shown
// normally); a null verb is the shell's default verb.
typedef void (*ShellOpenFn)(const char* verb, const std::string& target);
void ShellOpen(const char* verb, const std::string& target);
void SetShellOpen(ShellOpenFn fn);

}  // namespace seam
