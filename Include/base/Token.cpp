/*
 * Copies text while replacing each name between angle brackets with a value looked up from the
 * Windows folder, the program's path, the user's language code or a short system name; an unclosed
 * token and other bracket errors stop the copy with kSyntaxError.
 */
#include "Include/base/Token.h"

#include "Include/base/OS.h"
#include "Include/base/ProgramDirectory.h"

Token::Token() {}

Token::~Token() {}

std::string Token::Expand(const std::string& text) {
    // Looking values up may disturb the thread's last-error code; only a
    // syntax error is to change it.
    const DWORD lastError = GetLastError();
    const size_t n = text.size();
    std::string result;
    std::string name;
    bool open = false;
    size_t p = 0;
    // Each pass may open a token, close one, then take one character: "a<Lang>b" adds 'a',
    // collects "Lang", adds its code at '>', then adds 'b'.
    while (p < n) {
        if (text[p] == '<') {
            if (open) {
                SetLastError(kSyntaxError);
                return result;
            }
            open = true;
            name.clear();
            ++p;
        }
        if (p < n && text[p] == '>') {
            if (!open) {
                SetLastError(kSyntaxError);
                return result;
            }
            result += Lookup(name);
            open = false;
            ++p;
        }
        if (p < n) {
            if (open) name += text[p];
            else result += text[p];
        }
        ++p;
    }
    if (open) {
        SetLastError(kSyntaxError);
        return result;
    }
    // The saved code comes back only on success, since lookups such as GetWindowsDirectoryA may
    // change it.
    SetLastError(lastError);
    return result;
}

std::string Token::Lookup(const std::string& name) {
    if (name == "WinDir") {
        char buffer[MAX_PATH + 1];
        UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
        // 0 means the call failed, and a result not below the buffer size means the folder did not
        // fit; both give an empty value.
        if (n == 0 || n >= sizeof buffer) return std::string();
        return std::string(buffer, n);
    }
    if (name == "Path") return PathValueOf(ProgramFilePath());
    if (name == "Lang") return OS().GetLanguageCode();
    if (name == "DetectOS") return DetectOSName(OS());
    return std::string();
}

std::string Token::DetectOSName(const OS& os) {
    if (os.IsWin95()) return "Win95";
    if (os.IsWin98()) return "Win98";
    if (os.IsWinMe()) return "WinME";
    if (os.IsWin2000()) return "Win2000";
    if (os.IsWinNt4()) return "WinNT4";
    // Vista and later share XP's skin choices.
    if (os.IsWinXp() || os.IsWinNt6()) return "WinXP";
    return std::string();
}

std::string Token::PathValueOf(const std::string& modulePath) {
    std::string::size_type slash = modulePath.find_last_of('\\');
    // "C:\dir\x.exe" gives "C:\dir", without the trailing backslash that ProgramDirectory keeps;
    // "C:x.exe" gives "C:".
    if (slash != std::string::npos) return modulePath.substr(0, slash);
    std::string::size_type colon = modulePath.find_last_of(':');
    if (colon != std::string::npos) return modulePath.substr(0, colon + 1);
    return std::string();
}
