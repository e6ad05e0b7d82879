// Functions of system libraries that not every Windows has, bound at run time.
// A program calls what the running system offers and keeps a fallback for the
// rest; no module imports a function that Windows 98 or 2000 lacks.
#pragma once

#include <windows.h>

#include <cstring>

namespace win {

// Test seam: when set, a function for which it answers false counts as
// missing, as on a system without it.
using ImportFilter = bool (*)(const char* library, const char* name);
inline ImportFilter& SystemImportFilter() {
    static ImportFilter filter = nullptr;
    return filter;
}

// Address of `name` in the system library `library` ("kernel32.dll"), or
// null when the library or the function is missing. A library that is not
// loaded yet is taken from the system folder only and stays loaded.
inline FARPROC SystemProcAddress(const char* library, const char* name) {
    ImportFilter filter = SystemImportFilter();
    if (filter && !filter(library, name)) return nullptr;
    HMODULE module = ::GetModuleHandleA(library);
    if (!module) {
        char path[MAX_PATH];
        const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
        if (length == 0 || length + 2 + std::strlen(library) > MAX_PATH) return nullptr;
        if (path[length - 1] != '\\') std::strcat(path, "\\");
        std::strcat(path, library);
        module = ::LoadLibraryA(path);
    }
    return module ? ::GetProcAddress(module, name) : nullptr;
}

template <typename Fn>
Fn SystemFunction(const char* library, const char* name) {
    // GetProcAddress hands back a generic function pointer; go through void*
    // so the cast to the real signature does not warn.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(SystemProcAddress(library, name)));
}

}  // namespace win
