// Functions bound at run time, in one place: the entry points of a library
// this program loads itself (the driver's, the mail library, PSAPI) and the
// functions of system libraries that not every Windows has. A program calls
// what the running system offers and keeps a fallback for the rest; no module
// imports a function that Windows 98 or 2000 lacks.
#pragma once

#include <windows.h>

#include <cstring>

#include "Include/win/Handles.h"

namespace win {

// Address of `name` in `module` as the function type `Fn`; null when the
// module is null or does not export the name.
template <typename Fn>
Fn ProcAddress(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    // GetProcAddress hands back a generic function pointer; go through void*
    // so the cast to the real signature does not warn.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// A library loaded by name and freed with the object. A library that cannot
// be loaded leaves the object empty: every entry point is then null.
class Library {
public:
    Library() = default;
    explicit Library(const char* name) { Load(name); }

    // Frees what the object held and loads `name`; true when it loaded.
    bool Load(const char* name) {
        module_.Reset(name && *name ? ::LoadLibraryA(name) : nullptr);
        return IsLoaded();
    }
    void Free() { module_.Reset(); }
    bool IsLoaded() const { return module_.IsValid(); }
    HMODULE Module() const { return module_.Get(); }

    template <typename Fn>
    Fn Function(const char* name) const {
        return ProcAddress<Fn>(module_.Get(), name);
    }
    // Sets `fn` to the entry point `name` (null when missing); true when found.
    template <typename Fn>
    bool Bind(Fn& fn, const char* name) const {
        fn = Function<Fn>(name);
        return fn != nullptr;
    }

private:
    AutoModule module_;
};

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
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(SystemProcAddress(library, name)));
}

}  // namespace win
