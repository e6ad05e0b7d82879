#include "Include/win/DllSearchPath.h"

#include <windows.h>

#include "Include/win/SystemImport.h"

namespace win {

namespace {

#ifndef LOAD_LIBRARY_SEARCH_APPLICATION_DIR
#define LOAD_LIBRARY_SEARCH_APPLICATION_DIR 0x00000200
#endif
#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif
#ifndef BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE
#define BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE 0x00000001
#endif
#ifndef BASE_SEARCH_PATH_PERMANENT
#define BASE_SEARCH_PATH_PERMANENT 0x00008000
#endif

using SetDllDirectoryAFn = BOOL(WINAPI*)(LPCSTR);
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
using SetSearchPathModeFn = BOOL(WINAPI*)(DWORD);

}  // namespace

bool HardenDllSearchPath() {
    HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    if (!kernel) return false;

    // Program folder and system folder only (Windows 8, or 7 with its update).
    if (auto setDefault = ProcAddress<SetDefaultDllDirectoriesFn>(kernel, "SetDefaultDllDirectories")) {
        setDefault(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    // SearchPath looks in the current directory last (XP SP2 and later).
    if (auto setMode = ProcAddress<SetSearchPathModeFn>(kernel, "SetSearchPathMode")) {
        setMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
    }
    // An empty string removes the current directory from LoadLibrary's
    // search order (XP SP1 and later).
    auto setDllDirectory = ProcAddress<SetDllDirectoryAFn>(kernel, "SetDllDirectoryA");
    return setDllDirectory && setDllDirectory("") != FALSE;
}

}  // namespace win
