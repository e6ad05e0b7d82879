// Message boxes in four styles, and a small message log that writes
// formatted lines to "Log.txt" beside the program, to the debugger output or
// into a last-message buffer.
#pragma once

#include <windows.h>
#include <cstdarg>
#include <cstdio>
#include <string>

class MsgHandle {
public:
    // Output bits of the message log.
    enum : WORD { kToFile = 1, kToDebugger = 2, kToLastMessage = 4 };
    // Size of one log line, terminating zero included; longer lines are cut.
    static const size_t kLineSize = 2048;

    explicit MsgHandle(HWND owner = nullptr);
    virtual ~MsgHandle();

    // Numbers are string-table numbers of the current resource source; a
    // caption number 0 is an empty caption, a missing text number empty text.
    int Information(const char* text, const char* caption);
    int Information(const char* text, UINT caption);
    int Information(UINT text, const char* caption);
    int Information(UINT text, UINT caption);
    int Warning(const char* text, const char* caption);
    int Warning(const char* text, UINT caption);
    int Warning(UINT text, const char* caption);
    int Warning(UINT text, UINT caption);
    int Error(const char* text, const char* caption);
    int Error(const char* text, UINT caption);
    int Error(UINT text, const char* caption);
    int Error(UINT text, UINT caption);
    int Question(const char* text, const char* caption, UINT buttons);
    int Question(const char* text, UINT caption, UINT buttons);
    int Question(UINT text, const char* caption, UINT buttons);
    int Question(UINT text, UINT caption, UINT buttons);

    // Debugger output, then an Information box captioned "Debug".
    void Debug(const char* text);
    void Debug(UINT text);

    void SetLogPath(const std::string& path);  // closes a log file already open
    const std::string& GetLogPath() const { return m_logPath; }
    void SetMode(WORD mode) { m_mode = mode; }
    WORD GetMode() const { return m_mode; }
    std::string GetLastMessage() const { return m_lastMessage; }

    // Formats one line and sends it to the outputs selected by the mode.
    // A "%" runs to the first conversion character within the next 127
    // characters: %% gives "%"; c (low byte of an int); d i o u x X (int);
    // e E f F g G (double); s S (the string itself, flags and width ignored,
    // null prints "(null)"); p (a pointer); D the date "yyyy/mm/dd" and T the
    // time "hh:mm:ss", both taken once per line. Only flags, width and
    // precision of a specifier are applied (length modifiers and "*" are
    // dropped, width and precision capped to the line). "%n" takes its
    // argument like p and writes nothing, nowhere. A "%" with no conversion
    // character in reach is copied as it stands. The line holds at most
    // kLineSize - 1 bytes; the rest is cut off. No line break is added.
    void Log(const char* format, ...);
    void LogV(const char* format, va_list args);

    // The formatting of Log with a given time; at most kLineSize - 1 bytes.
    static std::string FormatLine(const SYSTEMTIME& now, const char* format, va_list args);

    // The system's text for an error code, without the trailing line break
    // ("error n" when the system has none).
    static std::string SystemText(DWORD error);
    // A file that could not be written: the text, the path and the system's
    // reason on lines of their own.
    static std::string UnwrittenFile(const std::string& text, const std::string& path, DWORD error);

private:
    MsgHandle(const MsgHandle&) = delete;
    MsgHandle& operator=(const MsgHandle&) = delete;

    int Show(const std::string& text, const std::string& caption, UINT type);
    void Output(const std::string& line);

    HWND m_owner;
    std::string m_logPath;
    std::string m_lastMessage;
    WORD m_mode;
    FILE* m_file;
};
