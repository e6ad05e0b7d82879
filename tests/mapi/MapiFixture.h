// The mail library beside the test programs, its MAPI32.ini and an SMTP sink.
#pragma once

#include <windows.h>

#include <string>

#include "Include/ProgramDirectory.h"

inline std::string MapiIniPath() { return ProgramDirectory() + "MAPI32.ini"; }

// Writes a fresh MAPI32.ini; port 0 leaves the server out.
inline void WriteMapiIni(unsigned short port, const char* from = "alerts@x.test", int timeoutSeconds = 1,
                         const char* server = "127.0.0.1") {
    std::string path = MapiIniPath();
    ::DeleteFileA(path.c_str());
    if (port) {
        ::WritePrivateProfileStringA("SMTP", "Server", server, path.c_str());
        ::WritePrivateProfileStringA("SMTP", "Port", std::to_string(port).c_str(), path.c_str());
    }
    if (from) ::WritePrivateProfileStringA("SMTP", "From", from, path.c_str());
    ::WritePrivateProfileStringA("SMTP", "Timeout", std::to_string(timeoutSeconds).c_str(), path.c_str());
}

struct MapiIniGuard {
    ~MapiIniGuard() { ::DeleteFileA(MapiIniPath().c_str()); }
};
