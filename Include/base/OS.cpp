#include "Include/base/OS.h"

#include <cstring>

#include "Include/base/Seams.h"
#include "Include/win/SystemImport.h"

namespace {

struct LanguageRow {
    LANGID id;
    const char* code;
};

// Searched from the first row; the first equal identifier gives the code.
const LanguageRow kLanguages[] = {
    {0x042D, "BAQ"}, {0x0403, "CAT"}, {0x0804, "CHS"}, {0x0404, "CHT"}, {0x0405, "CSY"}, {0x0406, "DAN"},
    {0x0413, "NLD"}, {0x0409, "ENU"}, {0x040B, "FIN"}, {0x0C0C, "FRC"}, {0x040C, "FRA"}, {0x0407, "DEU"},
    {0x0408, "ELL"}, {0x040E, "HUN"}, {0x0421, "IND"}, {0x0410, "ITA"}, {0x0411, "JPN"}, {0x0412, "KRN"},
    {0x0414, "NOR"}, {0x0415, "PLK"}, {0x0416, "PTB"}, {0x0816, "PTG"}, {0x0419, "RUS"}, {0x041B, "SKY"},
    {0x0424, "SLV"}, {0x080A, "ESM"}, {0x040A, "ESP"}, {0x041D, "SVE"}, {0x041E, "THA"}, {0x041F, "TUR"},
};

OSVERSIONINFOA RunningVersion() {
    OSVERSIONINFOA v;
    std::memset(&v, 0, sizeof v);
    v.dwOSVersionInfoSize = sizeof v;
    // GetVersionExA is looked up so that no deprecation warning applies;
    // it exists on every supported system.
    typedef BOOL(WINAPI * GetVersionExFn)(OSVERSIONINFOA*);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    GetVersionExFn fn = win::ProcAddress<GetVersionExFn>(kernel, "GetVersionExA");
    if (fn) fn(&v);
    return v;
}

// The token calls exist only as failing stubs on the 9x family, so they are
// bound at run time; the privilege is needed on the NT family alone.
void EnableShutdownPrivilege() {
    using OpenTokenFn = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
    using LookupFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, PLUID);
    using AdjustFn = BOOL(WINAPI*)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES, PDWORD);
    auto openToken = win::SystemFunction<OpenTokenFn>("advapi32.dll", "OpenProcessToken");
    auto lookup = win::SystemFunction<LookupFn>("advapi32.dll", "LookupPrivilegeValueA");
    auto adjust = win::SystemFunction<AdjustFn>("advapi32.dll", "AdjustTokenPrivileges");
    HANDLE opened = nullptr;
    if (!openToken || !lookup || !adjust ||
        !openToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened))
        return;
    const win::AutoHandle token(opened);
    TOKEN_PRIVILEGES privileges;
    std::memset(&privileges, 0, sizeof privileges);
    if (lookup(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        adjust(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
}

}  // namespace

OS::OS() : m_version(RunningVersion()) { Classify(); }

OS::OS(const OSVERSIONINFOA& version) : m_version(version) {
    // Keep the service-pack text terminated whatever the caller passed.
    m_version.szCSDVersion[sizeof m_version.szCSDVersion - 1] = '\0';
    Classify();
}

OS::~OS() {}

void OS::Classify() {
    const OSVERSIONINFOA& v = m_version;
    if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (v.dwMajorVersion < 5) m_winNt4 = true;       // NT 3.x counts as NT 4
        else if (v.dwMajorVersion > 5) m_winNt6 = true;  // Vista and later
        else if (v.dwMinorVersion == 0) m_win2000 = true;
        else if (v.dwMinorVersion == 1) m_winXp = true;
        else m_win2003 = true;
        m_winNt = true;
        m_servicePack = v.szCSDVersion;
    } else if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        if (v.dwMajorVersion > 4 || (v.dwMajorVersion == 4 && v.dwMinorVersion > 0)) {
            if (v.dwMinorVersion > 50) m_winMe = true;
            else m_win98 = true;
        } else {
            m_win95 = true;
        }
        m_win9x = true;
        m_win9xFamily = true;
    } else {
        m_win32s = true;
    }
}

void OS::Shutdown() {
    if (m_win9xFamily) {
        seam::EndSession(kPowerOffFlags, false);
    } else if (m_win2000 || m_winXp || m_win2003 || m_winNt6) {
        EnableShutdownPrivilege();
        seam::EndSession(kPowerOffFlags, true);
    }
    // NT 3.x/4 and Win32s: nothing.
}

std::string OS::GetLanguageCode() const { return LanguageCodeFor(seam::UserLanguage()); }

std::string OS::LanguageCodeFor(LANGID id) {
    for (const LanguageRow& row : kLanguages) {
        if (row.id == id) return row.code;
    }
    return std::string();
}
