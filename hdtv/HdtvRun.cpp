#include "HdtvRun.h"

#include <windows.h>

#include "Registry.h"

const char HdtvRun::kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char HdtvRun::kValueName[] = "HDTVStartup";
const char HdtvRun::kSwitch[] = " -startup";

std::string HdtvRun::Command(const std::string& programPath) {
    std::string command = !programPath.empty() && programPath[0] == '"' ? programPath : "\"" + programPath + "\"";
    return command + kSwitch;
}

bool HdtvRun::IsRegistered() {
    std::string text;
    return Registry(HKEY_LOCAL_MACHINE).ReadString(kRunKey, kValueName, text);
}

bool HdtvRun::Register(const std::string& programPath) {
    return Registry(HKEY_LOCAL_MACHINE).WriteString(kRunKey, kValueName, Command(programPath).c_str());
}

bool HdtvRun::Remove() {
    Registry hklm(HKEY_LOCAL_MACHINE);
    if (hklm.DeleteValue(kRunKey, kValueName)) return true;
    std::string text;
    return !hklm.ReadString(kRunKey, kValueName, text);
}
