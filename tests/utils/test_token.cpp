/*
 * Tests Token, which expands names in angle brackets such as <Path> and <WinDir> inside a text,
 * looks up single names and derives an operating system name from version data. PathValue and
 * WinDirValue compute the expected values directly from the system. Version builds a zeroed
 * OSVERSIONINFOA so DetectOSName can be checked for systems other than the one running the tests.
 */
#include <doctest/doctest.h>

#include "Include/base/OS.h"
#include "Include/base/ProgramDirectory.h"
#include "Include/base/Token.h"

#include <cstring>
#include <string>

namespace {

// Values of the tokens on this system, as the cases below refer to them.
std::string PathValue() {
    std::string folder = ProgramDirectory();
    // ProgramDirectory ends with a separator and the Path value has none, so the last character is
    // cut: "C:\Orvo\" becomes "C:\Orvo".
    return folder.substr(0, folder.size() - 1);
}

std::string WinDirValue() {
    char buffer[MAX_PATH + 1];
    // n is the length without the terminating zero, so only the written part of the buffer is
    // taken.
    UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
    return std::string(buffer, n);
}

OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor) {
    OSVERSIONINFOA v;
    // Fields not set below stay zero.
    std::memset(&v, 0, sizeof v);
    v.dwOSVersionInfoSize = sizeof v;
    v.dwPlatformId = platform;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    return v;
}

}  // namespace

TEST_CASE("Token expansion") {
    const std::string P = PathValue();
    const std::string W = WinDirValue();
    // Each case gives the input, the expected result and whether a syntax error must be reported.
    // Unknown names, wrong case and the empty name expand to nothing. On an error the result is
    // the text expanded up to the fault, e.g. "a<b<c>" stops at the second "<" and gives "a".
    struct Case {
        std::string input;
        std::string expected;
        bool syntaxError;
    } cases[] = {
        {"", "", false},
        {"plain text\\file.bmp", "plain text\\file.bmp", false},
        {"<Path>\\skin.ini", P + "\\skin.ini", false},
        {"<Path>skin.ini", P + "skin.ini", false},  // glued to the last folder name
        {"<WinDir>\\system32", W + "\\system32", false},
        {"a<Path>", "a" + P, false},  // ends right after ">"
        {"<Path>", P, false},
        {"x<Unknown>y", "xy", false},
        {"x<path>y", "xy", false},                // names are case-sensitive
        {"x<>y", "xy", false},                    // the empty name
        {"<Path>-<WinDir>", P + "-" + W, false},  // one plain character between
        {"a<Path", "a", true},                    // ends inside a token
        {"abc<", "abc", true},
        {"ab>cd", "ab", true},                    // ">" with no token open
        {"a<b<c>", "a", true},                    // "<" while a token is open
        {"<Path><WinDir>", P + "<WinDir", true},  // back to back
        {"x<Path>>y", "x" + P + ">y", false},     // character after ">" is plain
        {"<<Path>", "", false},                   // name "<Path" is unknown
        {"<Path>\\a>b", P + "\\a", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.input);
        // Presetting 1234 shows whether Expand touched the last error: a syntax error must set it
        // to 10000, and a clean expansion must leave it as it was.
        SetLastError(1234);
        std::string result = Token().Expand(c.input);
        DWORD error = GetLastError();
        CHECK(result == c.expected);
        CHECK(error == (c.syntaxError ? 10000u : 1234u));
    }
}

TEST_CASE("Token lookups") {
    Token token;
    CHECK(token.Lookup("Path") == PathValue());
    CHECK(token.Lookup("WinDir") == WinDirValue());
    CHECK(token.Lookup("Lang") == OS().GetLanguageCode());
    CHECK(token.Lookup("DetectOS") == Token::DetectOSName(OS()));
    // The empty name and unknown names both give an empty value instead of failing.
    CHECK(token.Lookup("") == "");
    CHECK(token.Lookup("Nothing") == "");
    CHECK_FALSE(token.Lookup("WinDir").empty());
}

TEST_CASE("Token DetectOS names") {
    // NT 6.0 and NT 10.0 both map to "WinXP", while NT 5.2 and Win32s get no name at all.
    const DWORD NT = VER_PLATFORM_WIN32_NT, W9X = VER_PLATFORM_WIN32_WINDOWS;
    struct Case {
        DWORD platform, major, minor;
        const char* name;
    } cases[] = {
        {W9X, 4, 0, "Win95"},  {W9X, 4, 10, "Win98"},
        {W9X, 4, 90, "WinME"}, {NT, 5, 0, "Win2000"},
        {NT, 4, 0, "WinNT4"},  {NT, 6, 0, "WinXP"},
        {NT, 10, 0, "WinXP"},  {NT, 5, 1, "WinXP"},
        {NT, 5, 2, ""},        {VER_PLATFORM_WIN32s, 1, 0, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.platform);
        CAPTURE(c.major);
        CAPTURE(c.minor);
        CHECK(Token::DetectOSName(OS(Version(c.platform, c.major, c.minor))) == c.name);
    }
}

TEST_CASE("Token Path value of a module path") {
    // The value is what precedes the last backslash, or the drive and colon when there is none;
    // "C:\Tacmon.exe" gives "C:", not "C:\", and a bare file name gives an empty value.
    struct Case {
        const char* path;
        const char* value;
    } cases[] = {
        {"C:\\Orvo\\Tacmon.exe", "C:\\Orvo"},
        {"C:\\Tacmon.exe", "C:"},
        {"C:Tacmon.exe", "C:"},
        {"Tacmon.exe", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CHECK(Token::PathValueOf(c.path) == c.value);
    }
}
