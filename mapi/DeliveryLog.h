// "MAPI32.log": one line per delivery, failure or refusal with the local time,
// the recipient, what happened and the server's reply. Never a body or a
// password. Past the size cap the file moves aside to "MAPI32.old.log" (one
// older file is kept).
#pragma once

#include <windows.h>

#include <string>

class DeliveryLog {
public:
    explicit DeliveryLog(const std::string& path, DWORD maxBytes = 256 * 1024);

    bool Write(const std::string& recipient, const std::string& outcome, const std::string& reply);
    const std::string& Path() const { return m_path; }

    // The log in the user's "Orvo\VGA Clokra" application-data folder (made
    // when missing), else beside the library in `libraryFolder`.
    static std::string DefaultPath(const std::string& libraryFolder);
    // Control characters become blanks; at most `max` characters.
    static std::string Clean(const std::string& text, size_t max = 200);

private:
    std::string m_path;
    DWORD m_maxBytes;
};
