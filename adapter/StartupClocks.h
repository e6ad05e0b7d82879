// The start-up clock values as they are stored ("Core", "Mem" and "SID"
// under the start-up key of HKEY_LOCAL_MACHINE), each one present or not, so
// that a panel that is cancelled can put them back exactly as they were.
#pragma once

#include <windows.h>

#include <string>

class StartupClocks {
public:
    static StartupClocks Read();
    // Writes the values that were present and deletes the ones that were not.
    void Restore() const;

    bool HasCore() const { return hasCore; }
    DWORD Core() const { return core; }

private:
    bool hasCore = false;
    bool hasMem = false;
    bool hasSid = false;
    DWORD core = 0;
    DWORD mem = 0;
    std::string sid;
};
