/*
 * Tests OS version classification, language codes, shutdown and the program-directory helpers.
 * Version builds an OSVERSIONINFOA record for the OS constructor to classify. Which joins the name
 * of every predicate that answers true, so one string shows both the exact version and the family
 * flags. Seams swap the user-language query and the end-session call for local fakes, and each
 * test that sets one resets it to nullptr before it ends.
 */
#include <doctest/doctest.h>

#include "Include/base/Seams.h"
#include "Include/base/OS.h"
#include "Include/base/ProgramDirectory.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// memset zero-fills the record, and strncpy copies at most one byte less than szCSDVersion holds.
// The last byte therefore stays zero and the service-pack text stays terminated.
OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor, const char* csd = "") {
    OSVERSIONINFOA v;
    std::memset(&v, 0, sizeof v);
    v.dwOSVersionInfoSize = sizeof v;
    v.dwPlatformId = platform;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    std::strncpy(v.szCSDVersion, csd, sizeof v.szCSDVersion - 1);
    return v;
}

std::string Which(const OS& os) {
    std::string s;
    if (os.IsWin32s()) s += "32s ";
    if (os.IsWin95()) s += "95 ";
    if (os.IsWin98()) s += "98 ";
    if (os.IsWinMe()) s += "Me ";
    if (os.IsWinNt4()) s += "Nt4 ";
    if (os.IsWin2000()) s += "2000 ";
    if (os.IsWinXp()) s += "Xp ";
    if (os.IsWin2003()) s += "2003 ";
    if (os.IsWinNt6()) s += "Nt6 ";
    if (os.IsWin9x()) s += "9x ";
    if (os.IsWin9xFamily()) s += "9xF ";
    if (os.IsNt()) s += "Nt ";
    return s;
}

struct ShutdownCall {
    UINT flags;
    bool privilege;
};
std::vector<ShutdownCall> g_calls;

// Records the requested flags and privilege and reports failure, so nothing really ends.
bool RecordShutdown(UINT flags, bool privilege) {
    g_calls.push_back({flags, privilege});
    return false;
}

LANGID g_fakeLanguage = 0;
// The user-language seam's answer, set by a test before it builds an OS.
LANGID FakeLanguage() { return g_fakeLanguage; }

}  // namespace

TEST_CASE("OS classifies each version record") {
    const DWORD NT = VER_PLATFORM_WIN32_NT, W9X = VER_PLATFORM_WIN32_WINDOWS, W32S = VER_PLATFORM_WIN32s;
    struct Case {
        DWORD platform, major, minor;
        const char* expected;
    } cases[] = {
        {W9X, 4, 0, "95 9x 9xF "},  {W9X, 3, 95, "95 9x 9xF "},  // major below 4 is 95 whatever the minor
        {W9X, 4, 10, "98 9x 9xF "}, {W9X, 4, 50, "98 9x 9xF "},  // the threshold itself is still 98
        {W9X, 4, 51, "Me 9x 9xF "}, {W9X, 4, 90, "Me 9x 9xF "}, {W9X, 5, 0, "98 9x 9xF "},  // major above 4 with small minor
        {NT, 3, 51, "Nt4 Nt "},     {NT, 4, 0, "Nt4 Nt "},      {NT, 5, 0, "2000 Nt "},    {NT, 5, 1, "Xp Nt "},
        {NT, 5, 2, "2003 Nt "},     {NT, 5, 7, "2003 Nt "},     {NT, 6, 0, "Nt6 Nt "},  // Vista
        {NT, 6, 1, "Nt6 Nt "},                                                          // 7
        {NT, 6, 3, "Nt6 Nt "},                                                          // 8.1
        {NT, 10, 0, "Nt6 Nt "},                                                         // 10 and 11
        {W32S, 1, 0, "32s "},       {7, 4, 0, "32s "},                                  // unknown platform
    };
    // Traced from the table: on 9x, 4.10 and 4.50 are 98 while 4.51 is Me. On NT, 5.0, 5.1 and 5.2
    // or higher split into 2000, Xp and 2003, and 6 and above is Nt6. An unknown platform id is
    // treated as Win32s with no family flag.
    for (const Case& c : cases) {
        CAPTURE(c.platform);
        CAPTURE(c.major);
        CAPTURE(c.minor);
        OS os(Version(c.platform, c.major, c.minor));
        CHECK(Which(os) == c.expected);
    }
}

TEST_CASE("OS keeps the service pack of NT systems only") {
    CHECK(OS(Version(VER_PLATFORM_WIN32_NT, 5, 1, "Service Pack 2")).ServicePack() == "Service Pack 2");
    // Service-pack text is kept only for NT. A 9x record gives an empty string even when the field
    // is filled.
    CHECK(OS(Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10, " A ")).ServicePack().empty());
}

TEST_CASE("OS classifies the running system as exactly one version") {
    OS os;
    // Each bool adds as 0 or 1, so a sum of 1 proves exactly one version predicate holds on the
    // running system.
    int count = os.IsWin32s() + os.IsWin95() + os.IsWin98() + os.IsWinMe() + os.IsWinNt4() + os.IsWin2000() +
                os.IsWinXp() + os.IsWin2003() + os.IsWinNt6();
    CHECK(count == 1);
    CHECK(os.Version().dwOSVersionInfoSize == sizeof(OSVERSIONINFOA));
}

TEST_CASE("OS language table") {
    struct Case {
        LANGID id;
        const char* code;
    } cases[] = {
        {0x042D, "BAQ"}, {0x0403, "CAT"}, {0x0804, "CHS"}, {0x0404, "CHT"}, {0x0405, "CSY"}, {0x0406, "DAN"},
        {0x0413, "NLD"}, {0x0409, "ENU"}, {0x040B, "FIN"}, {0x0C0C, "FRC"}, {0x040C, "FRA"}, {0x0407, "DEU"},
        {0x0408, "ELL"}, {0x040E, "HUN"}, {0x0421, "IND"}, {0x0410, "ITA"}, {0x0411, "JPN"}, {0x0412, "KRN"},
        {0x0414, "NOR"}, {0x0415, "PLK"}, {0x0416, "PTB"}, {0x0816, "PTG"}, {0x0419, "RUS"}, {0x041B, "SKY"},
        {0x0424, "SLV"}, {0x080A, "ESM"}, {0x040A, "ESP"}, {0x041D, "SVE"}, {0x041E, "THA"}, {0x041F, "TUR"},
        {0x0809, ""},  // English (UK) is not listed
        {0x0000, ""},    {0x0C0A, ""},    {0xFFFF, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        // IDs not in the table, including 0 and 0xFFFF, give an empty code.
        CHECK(OS::LanguageCodeFor(c.id) == c.code);
    }
}

TEST_CASE("OS language code comes from the user's default language") {
    seam::SetUserLanguage(FakeLanguage);
    g_fakeLanguage = 0x0C0C;
    // A fresh OS is built after each change to the fake, so its code follows the value set just
    // before.
    CHECK(OS().GetLanguageCode() == "FRC");
    g_fakeLanguage = 0x0809;
    CHECK(OS().GetLanguageCode() == "");
    seam::SetUserLanguage(nullptr);
    // With the seam cleared, the real GetUserDefaultLangID is used and looked up through the same
    // table.
    CHECK(OS().GetLanguageCode() == OS::LanguageCodeFor(GetUserDefaultLangID()));
}

TEST_CASE("OS shutdown path per system") {
    seam::SetEndSession(RecordShutdown);
    struct Case {
        DWORD platform, major, minor;
        bool exits;
        bool privilege;
    } cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, true, false},  {VER_PLATFORM_WIN32_WINDOWS, 4, 10, true, false},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, true, false}, {VER_PLATFORM_WIN32_NT, 5, 0, true, true},
        {VER_PLATFORM_WIN32_NT, 5, 1, true, true},        {VER_PLATFORM_WIN32_NT, 5, 2, true, true},
        {VER_PLATFORM_WIN32_NT, 6, 0, true, true},        {VER_PLATFORM_WIN32_NT, 6, 2, true, true},
        {VER_PLATFORM_WIN32_NT, 10, 0, true, true},       {VER_PLATFORM_WIN32_NT, 3, 51, false, false},
        {VER_PLATFORM_WIN32_NT, 4, 0, false, false},      {VER_PLATFORM_WIN32s, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.platform);
        CAPTURE(c.major);
        CAPTURE(c.minor);
        g_calls.clear();
        // The 9x systems and NT 5 and later call the seam once with flags 0x0D. Only the NT ones
        // ask for the privilege. NT 3.51, NT 4 and Win32s make no call.
        OS(Version(c.platform, c.major, c.minor)).Shutdown();
        if (c.exits) {
            REQUIRE(g_calls.size() == 1);
            CHECK(g_calls[0].flags == 0x0Du);
            CHECK(g_calls[0].privilege == c.privilege);
        } else {
            CHECK(g_calls.empty());
        }
    }
    seam::SetEndSession(nullptr);
}

TEST_CASE("ProgramDirectory") {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\x.exe", "C:\\"},
        {"C:\\Program Files\\Orvo\\Tacmon.exe", "C:\\Program Files\\Orvo\\"},
        {"\\\\server\\share\\a.exe", "\\\\server\\share\\"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"x.exe", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        // The folder is everything up to and including the last backslash. A path with no
        // backslash, or an empty path, gives an empty folder.
        CHECK(ProgramDirectoryOf(c.path) == c.folder);
    }

    std::string self = ProgramFilePath();
    std::string folder = ProgramDirectory();
    REQUIRE(!folder.empty());
    CHECK(folder.back() == '\\');
    // The running executable lies directly in the program folder: the folder is a prefix of its
    // path and no backslash follows it.
    CHECK(self.compare(0, folder.size(), folder) == 0);
    CHECK(self.find('\\', folder.size()) == std::string::npos);
    CHECK(GetFileAttributesA((folder + "utils_test.exe").c_str()) != INVALID_FILE_ATTRIBUTES);
}
