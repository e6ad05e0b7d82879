// The mail library beside the test programs, its MAPI32.ini, its delivery log
// and an SMTP sink.
#pragma once

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "mapi/DeliveryLog.h"
#include "Include/base/ProgramDirectory.h"
#include "mapi/SmtpSettings.h"
#include "tests/support/Files.h"

using testsupport::ReadFile;

inline std::string MapiIniPath() { return ProgramDirectory() + "MAPI32.ini"; }
inline std::string DeliveryLogPath() { return DeliveryLog::DefaultPath(ProgramDirectory()); }

// Waits until the delivery log holds `text` (or `ms` passed).
inline bool WaitForLog(const std::string& text, DWORD ms = 20000) {
    DWORD start = ::GetTickCount();
    while (ReadFile(DeliveryLogPath()).find(text) == std::string::npos) {
        if (::GetTickCount() - start > ms) return false;
        ::Sleep(50);
    }
    return true;
}

// Writes a fresh MAPI32.ini beside the library (and removes the user's own);
// port 0 leaves the server out. Every message goes out on its own
// (MinInterval=0) unless a test says otherwise.
inline void WriteMapiIni(unsigned short port, const char* from = "alerts@x.test", int timeoutSeconds = 1,
                         const char* server = "127.0.0.1", const char* security = "none") {
    std::string path = MapiIniPath();
    ::DeleteFileA(path.c_str());
    ::DeleteFileA(SmtpSettings::UserSettingsPath().c_str());
    if (port) {
        ::WritePrivateProfileStringA("SMTP", "Server", server, path.c_str());
        ::WritePrivateProfileStringA("SMTP", "Port", std::to_string(port).c_str(), path.c_str());
    }
    if (security) ::WritePrivateProfileStringA("SMTP", "Security", security, path.c_str());
    if (from) ::WritePrivateProfileStringA("SMTP", "From", from, path.c_str());
    ::WritePrivateProfileStringA("SMTP", "Timeout", std::to_string(timeoutSeconds).c_str(), path.c_str());
    ::WritePrivateProfileStringA("SMTP", "MinInterval", "0", path.c_str());
}

struct MapiIniGuard {
    MapiIniGuard() { ::DeleteFileA(DeliveryLogPath().c_str()); }
    ~MapiIniGuard() {
        ::DeleteFileA(MapiIniPath().c_str());
        ::DeleteFileA(SmtpSettings::UserSettingsPath().c_str());
    }
};
