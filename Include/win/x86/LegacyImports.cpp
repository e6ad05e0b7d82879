// Linked into every x86 module of the suite. The compiler's runtime calls a
// few functions that the Windows 9x family exports only as failing stubs (the
// wide-character ones) or that its C runtime lacks (_fstat64, _wfopen). Each
// is given here in a form every system carries, so the modules import only
// what Windows 98 SE and 2000 really implement.
#include <windows.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

// A wide name as ANSI text; false when it does not fit.
bool Narrow(LPCWSTR wide, char* out, int size) {
    return ::WideCharToMultiByte(CP_ACP, 0, wide, -1, out, size, nullptr, nullptr) > 0;
}

HANDLE WINAPI LegacyCreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCWSTR name) {
    char narrow[MAX_PATH];
    if (name && !Narrow(name, narrow, sizeof(narrow))) {
        ::SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    return ::CreateSemaphoreA(attributes, initial, maximum, name ? narrow : nullptr);
}

HMODULE WINAPI LegacyGetModuleHandleW(LPCWSTR name) {
    char narrow[MAX_PATH];
    if (!name) return ::GetModuleHandleA(nullptr);
    if (!Narrow(name, narrow, sizeof(narrow))) return nullptr;
    return ::GetModuleHandleA(narrow);
}

HMODULE WINAPI LegacyLoadLibraryW(LPCWSTR name) {
    char narrow[MAX_PATH];
    if (!name || !Narrow(name, narrow, sizeof(narrow))) {
        ::SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    return ::LoadLibraryA(narrow);
}

extern "C" int __cdecl LegacyFstat64(int fd, struct _stat64* out) {
    struct _stati64 st;
    const int rc = ::_fstati64(fd, &st);
    if (rc != 0 || !out) return rc;
    std::memset(out, 0, sizeof(*out));
    out->st_dev = st.st_dev;
    out->st_ino = st.st_ino;
    out->st_mode = st.st_mode;
    out->st_nlink = st.st_nlink;
    out->st_uid = st.st_uid;
    out->st_gid = st.st_gid;
    out->st_rdev = st.st_rdev;
    out->st_size = st.st_size;
    out->st_atime = st.st_atime;
    out->st_mtime = st.st_mtime;
    out->st_ctime = st.st_ctime;
    return 0;
}

extern "C" FILE* __cdecl LegacyWfopen(const wchar_t* name, const wchar_t* mode) {
    char narrowName[MAX_PATH], narrowMode[16];
    if (!name || !mode || !Narrow(name, narrowName, sizeof(narrowName)) ||
        !Narrow(mode, narrowMode, sizeof(narrowMode)))
        return nullptr;
    return std::fopen(narrowName, narrowMode);
}

}  // namespace

// The import slots the runtime's code calls through.
extern "C" {
void* legacy_CreateSemaphoreW __asm__("__imp__CreateSemaphoreW@16") = reinterpret_cast<void*>(&LegacyCreateSemaphoreW);
void* legacy_GetModuleHandleW __asm__("__imp__GetModuleHandleW@4") = reinterpret_cast<void*>(&LegacyGetModuleHandleW);
void* legacy_LoadLibraryW __asm__("__imp__LoadLibraryW@4") = reinterpret_cast<void*>(&LegacyLoadLibraryW);
void* legacy_fstat64 __asm__("__imp___fstat64") = reinterpret_cast<void*>(&LegacyFstat64);
void* legacy_wfopen __asm__("__imp___wfopen") = reinterpret_cast<void*>(&LegacyWfopen);
}
