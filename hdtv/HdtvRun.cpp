#include "hdtv/HdtvRun.h"

#include <windows.h>

#include "Include/base/LogonStart.h"
#include "Include/base/Registry.h"

const char HdtvRun::kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char HdtvRun::kValueName[] = "HDTVStartup";
const char HdtvRun::kSwitch[] = " -startup";

std::string HdtvRun::Command(const std::string& programPath) {
    std::string command = !programPath.empty() && programPath[0] == '"' ? programPath : "\"" + programPath + "\"";
    return command + kSwitch;
}

namespace {

// The program asks for administrator rights (it writes HDTV.cfg into its
// folder): on Vista and later it starts from a task.
LogonStart HdtvLogonStart() { return LogonStart(HdtvRun::kValueName, true); }

}  // namespace

bool HdtvRun::IsRegistered() { return HdtvLogonStart().IsRegistered(); }

bool HdtvRun::Register(const std::string& programPath) { return HdtvLogonStart().Register(Command(programPath)); }

bool HdtvRun::Remove() { return HdtvLogonStart().Remove(); }
