/*
 * Maps the shared board state file and serialises access to it: first among threads of this
 * process through a critical section, then among processes through a named mutex derived from the
 * file path. Lock takes both, opens and maps the file on first use, and checks the block. A
 * damaged or new block is rebuilt from the board description. Unlock releases the two in reverse
 * order. Close drops the mapping and the mutex, and Lock reopens them whenever the resolved state
 * path changes between calls.
 */
#include "vboard/BoardStore.h"

#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "vboard/BoardIni.h"
#include "vboard/ChipModel.h"
#include "vboard/Number.h"
#include "Include/win/SystemImport.h"

namespace vboard {

namespace {

const DWORD kLockTimeoutMs = 10000;

std::string Env(const char* name) {
    char buf[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    // A zero result means unset or empty. A result at or above the buffer size is the length the
    // value would need, so an overlong value is treated as unset.
    if (n == 0 || n >= sizeof buf) return "";
    return buf;
}

std::string FullPath(const std::string& path) {
    char buf[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
    // On failure or an overlong result the path is kept as given.
    if (n == 0 || n >= sizeof buf) return path;
    return buf;
}

// Folder (with trailing backslash) of the module this code is linked into.
std::string ModuleFolder() {
    MEMORY_BASIC_INFORMATION mbi;
    char buf[MAX_PATH * 2];
    // VirtualQuery on an address inside this code gives the allocation base of the image that
    // holds it, which serves as its module handle. The folder is therefore that of the DLL or
    // program carrying the code, not of the host process.
    if (!VirtualQuery(reinterpret_cast<const void*>(&ModuleFolder), &mbi, sizeof mbi)) return "";
    DWORD n = GetModuleFileNameA(static_cast<HMODULE>(mbi.AllocationBase), buf, sizeof buf);
    if (n == 0 || n >= sizeof buf) return "";
    std::string path(buf, n);
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

void MakeParentFolders(const std::string& path) {
    // Starts at 3 to step over a drive root such as "C:\". Each separator creates the folder
    // before it, and a failure on an existing folder is ignored.
    for (size_t i = 3; i < path.size(); ++i) {
        if (path[i] == '\\' || path[i] == '/') CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
}

std::string MutexName(const std::string& path) {
    // Hashes the lower-cased path byte by byte with '/' counted as '\', so spellings of one file
    // that differ only in case or slash direction give the same mutex name in every process.
    uint32_t h = 2166136261u;
    for (char c : Number::Lower(path)) {
        h ^= uint8_t(c == '/' ? '\\' : c);
        h *= 16777619u;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "OrvoVirtualBoard.%08X", unsigned(h));
    return buf;
}

std::string Win32Error(const char* what, const std::string& path) {
    char buf[64];
    // Reads GetLastError when called, so it must follow the failing call before any other API
    // call.
    std::snprintf(buf, sizeof buf, " (error %lu)", static_cast<unsigned long>(GetLastError()));
    return std::string(what) + " " + path + buf;
}

}  // namespace

BoardStore::BoardStore() = default;

BoardStore::~BoardStore() { Close(); }

std::string BoardStore::StatePath() {
    std::string env = Env("VBOARD_STATE");
    if (!env.empty()) return FullPath(env);
    char buf[MAX_PATH];
    // The folder query lives in shell32 from Windows 2000 and Me on, in
    // shfolder.dll before.
    using FolderPathFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    // Resolved at run time so the code loads even where shell32 lacks the export.
    // CSIDL_FLAG_CREATE has the folder created if it is absent.
    auto folderPath = win::SystemFunction<FolderPathFn>("shell32.dll", "SHGetFolderPathA");
    if (!folderPath) folderPath = win::SystemFunction<FolderPathFn>("shfolder.dll", "SHGetFolderPathA");
    if (!folderPath || folderPath(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, buf) != S_OK) {
        // Without a usable folder query the temporary folder is used. A failure there leaves no
        // path, which Lock reports.
        DWORD n = GetTempPathA(sizeof buf, buf);
        if (n == 0 || n >= sizeof buf) return "";
    }
    std::string folder = buf;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "Orvo\\VirtualBoard\\board.dat";
}

std::string BoardStore::IniPath() {
    std::string env = Env("VBOARD_INI");
    if (!env.empty()) return FullPath(env);
    return ModuleFolder() + "vboard.ini";
}

State* BoardStore::Lock() {
    // The critical section stays held until Unlock, or until one of the early failure returns
    // below leaves it, so a null result means nothing is held.
    lock_.Enter();
    notice_.clear();
    error_.clear();
    std::string path = StatePath();
    if (path.empty()) {
        error_ = "no folder for the board state";
        lock_.Leave();
        return nullptr;
    }
    // A VBOARD_STATE value that changed between calls drops the old mapping and mutex, so the new
    // file gets its own lock.
    if (path != path_) {
        Close();
        path_ = path;
    }
    if (!mutex_.IsValid()) mutex_.Reset(CreateMutexA(nullptr, FALSE, MutexName(path).c_str()));
    if (!mutex_.IsValid()) {
        error_ = Win32Error("cannot create the lock for", path);
        lock_.Leave();
        return nullptr;
    }
    DWORD w = WaitForSingleObject(mutex_, kLockTimeoutMs);
    // WAIT_ABANDONED means a process ended while holding the mutex. Ownership passes anyway, and a
    // half-written block fails Valid below because its magic is written last.
    if (w != WAIT_OBJECT_0 && w != WAIT_ABANDONED) {
        error_ = "the board is busy (another process holds its lock): " + path;
        lock_.Leave();
        return nullptr;
    }
    owned_ = true;
    bool fresh = false;
    if (!state_) {
        if (!Open(path)) {
            Unlock();
            return nullptr;
        }
        // Only checked on the first map in this process, so a block found invalid on a later Lock
        // always gets a notice.
        fresh = state_->magic == 0 && state_->size == 0;
        if (fresh) {
            // A new (all-zero) file; a file of another length or content is damage.
            DWORD high = 0;
            // Open has already grown a short file to full size with zeros, so a file that was
            // empty reads as all zeros here and counts as new. A longer file or any non-zero byte
            // counts as damage.
            fresh = GetFileSize(file_, &high) == DWORD(sizeof(State)) && high == 0;
            for (const char* p = reinterpret_cast<const char*>(state_);
                 fresh && p < reinterpret_cast<const char*>(state_ + 1); ++p)
                if (*p) fresh = false;
        }
    }
    if (!Valid()) {
        if (!fresh)
            notice_ = "the board state file " + path + " was damaged; the board was re-initialised from " + IniPath();
        std::string message;
        // The reset's own message is dropped here. A faulty description leaves a board without
        // devices, and its text stays in the state's iniMessage.
        Reset(message);
    }
    return state_;
}

void BoardStore::Unlock() {
    // Releases the mutex only when this store acquired it, so Unlock also serves the failure path
    // after Open.
    if (owned_ && mutex_.IsValid()) ReleaseMutex(mutex_);
    owned_ = false;
    lock_.Leave();
}

bool BoardStore::Reset(std::string& message) { return state_ && ResetState(*state_, message); }

bool BoardStore::ResetState(State& state, std::string& message) {
    // The 137108-byte block is built on the heap and filled by the loader whether or not the
    // description parses, so the shared block is replaced in every case.
    std::unique_ptr<State> fresh(new State);
    bool ok = BoardIni::Load(IniPath(), *fresh, message);
    fresh->magic = 0;
    std::memcpy(&state, fresh.get(), sizeof(State));
    state.magic = kStateMagic;  // last: a half-written state never looks valid
    return ok;
}

void BoardStore::Close() {
    // Writes the changed pages back to the file before the view is unmapped. The handles then
    // close in order: view, mapping, file, mutex.
    if (state_) FlushViewOfFile(state_, 0);
    state_ = nullptr;
    view_.Reset();
    mapping_.Reset();
    file_.Reset();
    mutex_.Reset();
    owned_ = false;
    path_.clear();
}

bool BoardStore::Open(const std::string& path) {
    MakeParentFolders(path);
    // OPEN_ALWAYS creates the file when it is missing, and the share flags let other processes
    // open, map or delete it meanwhile.
    file_.Reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_.IsValid()) {
        error_ = Win32Error("cannot open the board state file", path);
        return false;
    }
    // Mapping the full size also lengthens a short file (with zeros).
    mapping_.Reset(CreateFileMappingA(file_, nullptr, PAGE_READWRITE, 0, sizeof(State), nullptr));
    if (mapping_.IsValid()) view_.Reset(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(State)));
    state_ = static_cast<State*>(view_.Get());
    if (!state_) {
        error_ = Win32Error("cannot map the board state file", path);
        // The mapping or the view failed. The file and mapping are closed so a later Lock starts
        // over, and error_ already holds the reason.
        mapping_.Reset();
        file_.Reset();
        return false;
    }
    return true;
}

bool BoardStore::Valid() const {
    const State& s = *state_;
    // Every field later used as an index, count or C string must be in range. For example, logHead
    // must be below 4096, logCount at most 4096 and slots between 1 and 4, and each text buffer
    // must end in a NUL.
    return s.magic == kStateMagic && s.version == kStateVersion && s.size == sizeof(State) &&
           s.logHead < uint32_t(kLogCapacity) && s.logCount <= uint32_t(kLogCapacity) && s.displays.slots >= 1 &&
           s.displays.slots <= uint32_t(kMaxSlots) && s.displays.count <= uint32_t(kMaxDisplays) &&
           s.iniPath[sizeof s.iniPath - 1] == '\0' && s.iniMessage[sizeof s.iniMessage - 1] == '\0' &&
           s.clocks.diagMessage[sizeof s.clocks.diagMessage - 1] == '\0';
}

}  // namespace vboard
