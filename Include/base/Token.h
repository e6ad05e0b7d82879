// Expands tokens such as <Path>, <WinDir>, <Lang> and <DetectOS> in values
// of the skin description files.
#pragma once

#include <windows.h>
#include <string>

class OS;

class Token {
public:
    // Thread last-error code set by Expand on a syntax error.
    static const DWORD kSyntaxError = 10000;

    Token();
    virtual ~Token();

    // The text with every token replaced. On a syntax error: the part built
    // so far, and the thread's last-error code becomes kSyntaxError.
    std::string Expand(const std::string& text);
    // Value of one token name (case-sensitive); empty for unknown names.
    std::string Lookup(const std::string& name);

    // Short system name for "DetectOS": "Win95", "Win98", "WinME",
    // "Win2000", "WinNT4", "WinXP", or empty.
    static std::string DetectOSName(const OS& os);
    // Value of "Path" for a module path: cut before its last backslash, or
    // kept up to its last ':' when it has no backslash.
    static std::string PathValueOf(const std::string& modulePath);
};
