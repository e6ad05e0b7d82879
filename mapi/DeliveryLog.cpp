/*
 * Appends one line per delivery to a size-limited text log. DefaultPath chooses the file, Clean
 * flattens each field, and Write first rotates a full file and then appends a time-stamped line.
 * The worker and callers may write to the same path at the same time.
 */
#include "mapi/DeliveryLog.h"

#include <cstdio>

#include "mapi/SmtpSettings.h"
#include "Include/win/Handles.h"

DeliveryLog::DeliveryLog(const std::string& path, DWORD maxBytes) : m_path(path), m_maxBytes(maxBytes) {}

std::string DeliveryLog::Clean(const std::string& text, size_t max) {
    // Cuts to max characters and turns control characters and DEL into spaces, so a CR LF inside a
    // reply cannot start a new log line.
    std::string out = text.substr(0, max);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

std::string DeliveryLog::DefaultPath(const std::string& libraryFolder) {
    std::string ini = SmtpSettings::UserSettingsPath();
    if (!ini.empty()) {
        std::string folder = ini.substr(0, ini.find_last_of('\\'));
        // The parent is made before the folder because CreateDirectoryA makes one level only;
        // either may already exist.
        std::string parent = folder.substr(0, folder.find_last_of('\\'));
        ::CreateDirectoryA(parent.c_str(), nullptr);
        ::CreateDirectoryA(folder.c_str(), nullptr);
        DWORD attributes = ::GetFileAttributesA(folder.c_str());
        // The log goes beside the settings only when that folder really exists; otherwise
        // libraryFolder is used, and it must end in a separator since none is added.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return folder + "\\MAPI32.log";
    }
    return libraryFolder + "MAPI32.log";
}

bool DeliveryLog::Write(const std::string& recipient, const std::string& outcome, const std::string& reply) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Rotation happens at m_maxBytes or at 4 GiB and more: "x\MAPI32.log" is moved to
    // "x\MAPI32.old.log", which replaces the older copy. Failures here are ignored, and the line
    // is still written.
    if (::GetFileAttributesExA(m_path.c_str(), GetFileExInfoStandard, &data) &&
        (data.nFileSizeHigh != 0 || data.nFileSizeLow >= m_maxBytes)) {
        std::string old = m_path.substr(0, m_path.size() - 4) + ".old.log";
        ::DeleteFileA(old.c_str());
        ::MoveFileA(m_path.c_str(), old.c_str());
    }
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    char stamp[32];
    // Local time at fixed width, so month 3 prints as 03.
    std::snprintf(stamp, sizeof(stamp), "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    std::string line =
        std::string(stamp) + "  " + Clean(recipient, 254) + "  " + Clean(outcome) + "  " + Clean(reply) + "\r\n";
    // Append-only access: lines written at the same time by the worker and a
    // caller each land whole at the end.
    const win::AutoHandle file(::CreateFileA(m_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    DWORD written = 0;
    // A short write also returns false.
    return ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) && written == line.size();
}
