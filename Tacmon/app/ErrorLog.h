// The error log "Error.log" beside the program: an INI file with a record
// counter in section "Log" and one numbered record per alert in section
// "ErrorRecord". A record that cannot be written is a result for the caller;
// the other operations are fire-and-forget.
#pragma once

#include <windows.h>
#include <string>

class ErrorLog {
public:
    ErrorLog();                                  // program folder + "Error.log"
    explicit ErrorLog(const std::string& path);  // a log at another place
    virtual ~ErrorLog();

    // Appends one record: "LogItem" + 1, then "Status<n>" = record. False
    // when the file cannot be written; GetError then tells the system's code.
    bool Write(const std::string& record);
    DWORD GetError() const { return m_error; }
    // "LogItem" = 0 and no "ErrorRecord" section.
    void Clean();
    // Opens the log in Notepad; the result is ignored.
    void View();
    std::string GetPath() const { return m_path; }
    // Where a log past kRotateSize bytes moves before the next record:
    // Error.old.log beside Error.log (an older one is replaced).
    std::string OldPath() const;
    static const unsigned long kRotateSize = 1024ul * 1024ul;

    // Copies the log to `target`, replacing a file there. False when the log
    // does not exist or the copy failed (callers do not report it).
    bool SaveCopy(const std::string& target) const;
    // The save dialog of the Preferences panel: default extension "log",
    // filter "Log File (*.Log)", no overwrite prompt. False on Cancel.
    static bool AskCopyPath(HWND owner, std::string& target);

private:
    void RotateIfLarge();
    std::string m_path;
    DWORD m_error = 0;
};
