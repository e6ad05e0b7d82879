/*
 * Asks Windows for the program's file path with a buffer that doubles while the answer may be cut
 * short, then keeps the part up to its last backslash as the folder.
 */
#include "Include/base/ProgramDirectory.h"

#include <windows.h>
#include <vector>

std::string ProgramFilePath() {
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (n == 0) return std::string();
        // Only n below size - 1 proves the whole path fit; otherwise the buffer doubles (261, 522,
        // ...) until it holds at least 131072 bytes.
        if (n < size - 1) return std::string(buffer.data(), n);
        if (buffer.size() >= 32768 * 4) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDirectoryOf(const std::string& modulePath) {
    std::string::size_type slash = modulePath.find_last_of('\\');
    if (slash == std::string::npos) return std::string();
    return modulePath.substr(0, slash + 1);
}

std::string ProgramDirectory() {
    std::string folder = ProgramDirectoryOf(ProgramFilePath());
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}
