// How a program of the suite starts at every logon. On Windows 95 to 2003 it
// is a value under HKEY_LOCAL_MACHINE "...\CurrentVersion\Run", which Windows
// itself reads. Vista and later start nothing from there that asks for
// administrator rights, so such a program gets a scheduled task of the same
// name instead: it runs at the logon of any user, with the highest rights that
// user has.
#pragma once

#include <windows.h>

#include <string>

class LogonStart {
public:
    static const char kRunKey[];  // "Software\Microsoft\Windows\CurrentVersion\Run"

    // `name` names the Run value and the task; `elevated`: the program's
    // manifest asks for administrator rights.
    LogonStart(const char* name, bool elevated);

    // A scheduled task (NT 6 and later, elevated programs) or the Run value.
    bool UsesTask() const { return m_useTask; }
    bool IsRegistered() const;
    // `command`: the program path in quotation marks and its arguments. True
    // when the start is stored; false when Windows refused it.
    bool Register(const std::string& command);
    // True when no start is left (also when there was none).
    bool Remove();

    // The task description for `command` (UTF-8 text; written as UTF-16).
    static std::string TaskXml(const std::string& command);

    // Runs the system's task tool with `arguments` and gives its exit code
    // (a value other than 0 for failure). Test seam: replaced when set.
    typedef DWORD (*TaskTool)(const std::string& arguments);
    static void SetTaskTool(TaskTool tool);

private:
    bool RunTaskTool(const std::string& arguments) const;

    std::string m_name;
    bool m_useTask;
};
