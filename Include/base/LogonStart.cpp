/*
 * Makes a command start at logon in one of two ways: as a Run value under HKEY_LOCAL_MACHINE, or,
 * for elevated programs on NT 6, as a scheduled task. The constructor fixes the choice, and
 * IsRegistered, Register and Remove branch on it. For a task, Register writes TaskXml as a UTF-16
 * temporary file, has schtasks create the task from it, deletes the file and drops any Run value
 * of the same name. Every tool run goes through one process-wide function pointer, which
 * SetTaskTool replaces.
 */
#include "Include/base/LogonStart.h"

#include <vector>

#include "Include/base/OS.h"
#include "Include/base/Registry.h"
#include "Include/win/Handles.h"

const char LogonStart::kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

namespace {

// Shared by every LogonStart in the process; null runs the system tool.
LogonStart::TaskTool g_taskTool = nullptr;

// A tool still running after 30 seconds counts as failed.
const DWORD kToolWaitMs = 30000;

std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// "\"C:\\a b\\x.exe\" -M" -> program "C:\\a b\\x.exe", arguments "-M".
void SplitCommand(const std::string& command, std::string& program, std::string& arguments) {
    size_t end;
    // Without a closing quotation mark the program runs to the end and there are no arguments:
    // "\"x.exe -M" gives program "x.exe -M".
    if (!command.empty() && command[0] == '"') {
        end = command.find('"', 1);
        program = command.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        end = end == std::string::npos ? command.size() : end + 1;
    } else {
        end = command.find(' ');
        if (end == std::string::npos) end = command.size();
        program = command.substr(0, end);
    }
    // Spaces between program and arguments are skipped; the arguments keep their own spacing.
    const size_t args = command.find_first_not_of(' ', end);
    arguments = args == std::string::npos ? std::string() : command.substr(args);
}

// An argument in quotation marks as the C runtime splits command lines.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

DWORD RunSystemTaskTool(const std::string& arguments) {
    char folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    // A result of MAX_PATH or more means the folder did not fit. DWORD(-1), like every nonzero
    // code, reads as failure in RunTaskTool.
    if (length == 0 || length >= MAX_PATH) return DWORD(-1);
    std::string line = Quoted(std::string(folder) + "\\schtasks.exe") + " " + arguments;
    // CreateProcessA takes a writable command line, so the text is copied into a NUL-terminated
    // buffer.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &process))
        return DWORD(-1);
    const win::ProcessHandles started(process);
    DWORD code = DWORD(-1);
    // On a timeout or a failed wait the code stays DWORD(-1).
    if (::WaitForSingleObject(started.process, kToolWaitMs) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(started.process, &code);
    return code;
}

// The task description goes to the tool as a UTF-16 file with its mark.
bool WriteUtf16(const std::string& path, const std::string& utf8) {
    const int count = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), int(utf8.size()), nullptr, 0);
    // Slot 0 holds the byte-order mark; the converted text starts at slot 1.
    std::vector<wchar_t> wide(size_t(count) + 1, L'\0');
    wide[0] = 0xFEFF;
    // An empty text gives count 0, and the second conversion is skipped.
    if (count > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), int(utf8.size()), wide.data() + 1, count);
    const win::AutoHandle file(
        ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (!file.IsValid()) return false;
    DWORD written = 0;
    const DWORD bytes = DWORD(wide.size() - 1) * sizeof(wchar_t);
    return ::WriteFile(file, wide.data(), bytes, &written, nullptr) && written == bytes;
}

}  // namespace

LogonStart::LogonStart(const char* name, bool elevated)
    : m_name(name ? name : ""), m_useTask(elevated && OS().IsWinNt6()) {}

void LogonStart::SetTaskTool(TaskTool tool) { g_taskTool = tool; }

bool LogonStart::RunTaskTool(const std::string& arguments) const {
    return (g_taskTool ? g_taskTool(arguments) : RunSystemTaskTool(arguments)) == 0;
}

// With no arguments the Arguments element is left out. The declared UTF-16 encoding matches the
// file WriteUtf16 makes. IgnoreNew starts no second instance while one runs, and PT0S sets no time
// limit.
std::string LogonStart::TaskXml(const std::string& command) {
    std::string program, arguments;
    SplitCommand(command, program, arguments);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
        "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n"
        "  <Triggers>\r\n    <LogonTrigger>\r\n      <Enabled>true</Enabled>\r\n    </LogonTrigger>\r\n  </Triggers>\r\n"
        "  <Principals>\r\n    <Principal id=\"Users\">\r\n"
        // Every user (BUILTIN\Users), each with the highest rights he has.
        "      <GroupId>S-1-5-32-545</GroupId>\r\n      <RunLevel>HighestAvailable</RunLevel>\r\n"
        "    </Principal>\r\n  </Principals>\r\n"
        "  <Settings>\r\n    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\r\n"
        "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\r\n"
        "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\r\n"
        "    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\r\n  </Settings>\r\n"
        "  <Actions Context=\"Users\">\r\n    <Exec>\r\n"
        "      <Command>" +
        XmlEscaped(program) + "</Command>\r\n";
    if (!arguments.empty()) xml += "      <Arguments>" + XmlEscaped(arguments) + "</Arguments>\r\n";
    xml += "    </Exec>\r\n  </Actions>\r\n</Task>\r\n";
    return xml;
}

bool LogonStart::IsRegistered() const {
    // A task counts as registered when the tool's query for its name exits with 0.
    if (m_useTask) return RunTaskTool("/Query /TN " + Quoted(m_name));
    std::string text;
    // An empty Run value counts as not registered.
    return Registry(HKEY_LOCAL_MACHINE).ReadString(kRunKey, m_name.c_str(), text) && !text.empty();
}

bool LogonStart::Register(const std::string& command) {
    Registry hklm(HKEY_LOCAL_MACHINE);
    if (!m_useTask) return hklm.WriteString(kRunKey, m_name.c_str(), command.c_str());

    char folder[MAX_PATH];
    const DWORD length = ::GetTempPathA(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return false;
    char path[MAX_PATH];
    // With 0 as the number, GetTempFileNameA creates an empty file of a unique name in the
    // temporary folder.
    if (!::GetTempFileNameA(folder, "vgc", 0, path)) return false;
    // /F replaces a task of the same name, so Register can be repeated.
    bool ok =
        WriteUtf16(path, TaskXml(command)) && RunTaskTool("/Create /F /TN " + Quoted(m_name) + " /XML " + Quoted(path));
    ::DeleteFileA(path);
    // A Run value from an older version would only be refused at logon.
    if (ok && hklm.ValueExists(kRunKey, m_name.c_str())) hklm.DeleteValue(kRunKey, m_name.c_str());
    return ok;
}

bool LogonStart::Remove() {
    Registry hklm(HKEY_LOCAL_MACHINE);
    // The Run value is removed in both modes. It counts as gone when the delete works or no such
    // value exists.
    bool ok = hklm.DeleteValue(kRunKey, m_name.c_str()) || !hklm.ValueExists(kRunKey, m_name.c_str());
    // The task is deleted only when it is found, so a missing task does not fail Remove. ok stays
    // false if either step failed.
    if (m_useTask && IsRegistered()) ok = RunTaskTool("/Delete /F /TN " + Quoted(m_name)) && ok;
    return ok;
}
