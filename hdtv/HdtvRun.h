// The HDTV program's Run value: it starts the program with " -startup" at
// every logon, so the saved setting is applied again.
#pragma once

#include <string>

class HdtvRun {
public:
    static const char kRunKey[];     // HKLM "Software\Microsoft\Windows\CurrentVersion\Run"
    static const char kValueName[];  // "HDTVStartup"
    static const char kSwitch[];     // " -startup"

    // The command for a program path: the path in double quotation marks (a
    // path that starts with one is taken as it stands) and " -startup".
    static std::string Command(const std::string& programPath);

    static bool IsRegistered();
    static bool Register(const std::string& programPath);
    // A missing value is no error; false only when it could not be removed.
    static bool Remove();
};
