#include "Include/base/FileReplace.h"

#include <windows.h>

#include "Include/base/OS.h"
#include "Include/win/SystemImport.h"

namespace filereplace {

namespace {

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool Remove(const std::string& path) {
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::DeleteFileA(path.c_str()) != FALSE;
}

using MoveFileExFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, DWORD);

// The one-call swap: NT only, as the 9x family exports it as a stub that
// always fails.
MoveFileExFn SwapCall() {
    return OS().IsNt() ? win::SystemFunction<MoveFileExFn>("kernel32.dll", "MoveFileExA") : nullptr;
}

// Answers false with ERROR_CALL_NOT_IMPLEMENTED when the swap is missing.
bool Swap(const std::string& fresh, const std::string& target) {
    MoveFileExFn move = SwapCall();
    if (!move) {
        ::SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    return move(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool RenameIn(const std::string& fresh, const std::string& target) {
    const std::string backup = BackupName(target);
    if (!Exists(target)) return ::MoveFileA(fresh.c_str(), target.c_str()) != FALSE;
    // A backup beside a complete target is left from a replacement that was
    // cut short after the new file was in.
    if (Exists(backup) && !Remove(backup)) return false;
    if (!::MoveFileA(target.c_str(), backup.c_str())) return false;
    if (!::MoveFileA(fresh.c_str(), target.c_str())) {
        ::MoveFileA(backup.c_str(), target.c_str());
        return false;
    }
    Remove(backup);
    return true;
}

}  // namespace

std::string BackupName(const std::string& target) { return target + ".bak"; }

bool SwapAvailable() { return SwapCall() != nullptr; }

bool Replace(const std::string& fresh, const std::string& target) {
    if (Swap(fresh, target)) return true;
    if (::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
    return RenameIn(fresh, target);
}

bool RestoreFromBackup(const std::string& target) {
    const std::string backup = BackupName(target);
    if (Exists(target) || !Exists(backup)) return false;
    return ::MoveFileA(backup.c_str(), target.c_str()) != FALSE;
}

}  // namespace filereplace
