#include "Tacmon/app/ErrorLog.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Include/base/IniFile.h"
#include "Include/base/FileReplace.h"
#include "Include/base/ProgramDirectory.h"
#include "Include/win/SystemImport.h"
#include "Include/win/LateCalls.h"

namespace {
const char kLogSection[] = "Log";
const char kCountKey[] = "LogItem";
const char kRecordSection[] = "ErrorRecord";
}  // namespace

ErrorLog::ErrorLog() : m_path(ProgramDirectory() + "Error.log") {}

ErrorLog::ErrorLog(const std::string& path) : m_path(path) {}

ErrorLog::~ErrorLog() {}

namespace {

// The highest record number the file holds (0 without records).
int HighestRecord(const std::string& path) {
    std::vector<char> keys(64 * 1024);
    const DWORD n = ::GetPrivateProfileStringA(kRecordSection, nullptr, "", keys.data(),
                                               static_cast<DWORD>(keys.size()), path.c_str());
    int highest = 0;
    for (const char* key = keys.data(); key < keys.data() + n && *key; key += std::strlen(key) + 1) {
        if (_strnicmp(key, "Status", 6) != 0) continue;
        char* end = nullptr;
        const long number = std::strtol(key + 6, &end, 10);
        if (*end == '\0' && number > highest && number < 0x7FFFFFFF) highest = static_cast<int>(number);
    }
    return highest;
}

}  // namespace

bool ErrorLog::Write(const std::string& record) {
    m_error = 0;
    RotateIfLarge();
    // A read-only log is refused as Windows refuses it (Wine would let an
    // administrator write it).
    const DWORD attributes = ::GetFileAttributesA(m_path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        m_error = ERROR_ACCESS_DENIED;
        return false;
    }
    // A count that is not a number, or one behind the records, never lets a
    // new record overwrite an old one: the next number follows both.
    char count[32] = "";
    ::GetPrivateProfileStringA(kLogSection, kCountKey, "", count, sizeof(count), m_path.c_str());
    char* end = nullptr;
    const long counted = std::strtol(count, &end, 10);
    int n = end != count && *end == '\0' && counted > 0 && counted < 0x7FFFFFFF ? static_cast<int>(counted) : 0;
    const int highest = HighestRecord(m_path);
    if (highest > n) n = highest;
    ++n;
    char number[16];
    std::snprintf(number, sizeof(number), "%d", n);
    char key[32];
    std::snprintf(key, sizeof(key), "Status%d", n);
    const bool ok = ::WritePrivateProfileStringA(kLogSection, kCountKey, number, m_path.c_str()) &&
                    ::WritePrivateProfileStringA(kRecordSection, key, record.c_str(), m_path.c_str());
    if (!ok) {
        m_error = ::GetLastError();
        if (m_error == 0) m_error = ERROR_WRITE_FAULT;
    }
    return ok;
}

std::string ErrorLog::OldPath() const {
    const size_t dot = m_path.find_last_of('.');
    const size_t slash = m_path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return m_path + ".old";
    return m_path.substr(0, dot) + ".old" + m_path.substr(dot);
}

void ErrorLog::RotateIfLarge() {
    // A profile write reads and rewrites the whole file: past the limit the
    // log moves aside (same format) and a new one starts, so a record always
    // costs about the same.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(m_path.c_str(), GetFileExInfoStandard, &data)) return;
    if (data.nFileSizeHigh == 0 && data.nFileSizeLow <= kRotateSize) return;
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());
    // Through the file replacement: the 9x family has no one-call move.
    filereplace::Replace(m_path, OldPath());
}

void ErrorLog::Clean() {
    IniFile ini(m_path);
    ini.WriteString(kLogSection, kCountKey, "0");
    ini.WriteString(kRecordSection, nullptr, nullptr);
}

void ErrorLog::View() {
    // Quoted, so a folder with blanks reaches Notepad as one file name.
    std::string param = "\"" + m_path + "\"";
    win::late::ShellExecuteA(nullptr, "open", "notepad.exe", param.c_str(), nullptr, SW_SHOWNORMAL);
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
    // The dialog library is loaded only when the user asks for it.
    using SaveFn = BOOL(WINAPI*)(OPENFILENAMEA*);
    SaveFn save = win::SystemFunction<SaveFn>("comdlg32.dll", "GetSaveFileNameA");
    if (!save || !save(&ofn)) return false;
    target = file;
    return true;
}
