/*
 * Keeps error records in an INI-format file, Error.log in the program's folder by default. A
 * running count sits under [Log] LogItem, and each record is stored as StatusN under
 * [ErrorRecord]. Each call opens the file anew through IniFile, so the path is the only state.
 * View opens the file in Notepad, and AskCopyPath followed by SaveCopy copies it to a path the
 * user picks.
 */
#include "ErrorLog.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cstdio>

#include "IniFile.h"
#include "Include/ProgramDirectory.h"

namespace {
const char kLogSection[] = "Log";
const char kCountKey[] = "LogItem";
const char kRecordSection[] = "ErrorRecord";
}  // namespace

ErrorLog::ErrorLog() : m_path(ProgramDirectory() + "Error.log") {}

ErrorLog::ErrorLog(const std::string& path) : m_path(path) {}

ErrorLog::~ErrorLog() {}

void ErrorLog::Write(const std::string& record) {
    IniFile ini(m_path);
    // With LogItem=3 the record goes to Status4 and the count becomes 4; a missing count reads as
    // 0, giving Status1.
    int n = ini.GetInt(kLogSection, kCountKey, 0) + 1;
    char number[16];
    std::snprintf(number, sizeof(number), "%d", n);
    ini.WriteString(kLogSection, kCountKey, number);
    char key[32];
    std::snprintf(key, sizeof(key), "Status%d", n);
    ini.WriteString(kRecordSection, key, record.c_str());
}

void ErrorLog::Clean() {
    IniFile ini(m_path);
    ini.WriteString(kLogSection, kCountKey, "0");
    ini.WriteString(kRecordSection, nullptr, nullptr);
}

void ErrorLog::View() {
    // Quoted, so a folder with blanks reaches Notepad as one file name.
    std::string param = "\"" + m_path + "\"";
    ::ShellExecuteA(nullptr, "open", "notepad.exe", param.c_str(), nullptr, SW_SHOWNORMAL);
}

bool ErrorLog::SaveCopy(const std::string& target) const {
    return ::CopyFileA(m_path.c_str(), target.c_str(), FALSE) != FALSE;
}

bool ErrorLog::AskCopyPath(HWND owner, std::string& target) {
    char file[MAX_PATH] = {};
    static const char kFilter[] = "Log File (*.Log)\0*.Log\0";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof(file);
    ofn.lpstrDefExt = "log";
    ofn.Flags = OFN_EXPLORER;
    if (!::GetSaveFileNameA(&ofn)) return false;
    target = file;
    return true;
}
