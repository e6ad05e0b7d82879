// The program's Run value "Mode Sense", which starts it at logon. It is made
// by the installer; this program only removes it.
#pragma once

class ModeSenseRun {
public:
    static constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const char* kValue = "Mode Sense";

    // Deletes the value under HKEY_LOCAL_MACHINE; false when Windows refused
    // (a user without the right to change per-machine settings). A missing
    // value is no error.
    static bool Remove();
};
