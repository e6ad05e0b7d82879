/*
 * Finds the module the program would use under the given name, loading it when it is not already
 * in the process. It reports the module's file and tells the virtual board's library apart by the
 * marker export.
 */
#include "adapter/VirtualBoard.h"

#include <windows.h>

#include "Include/win/Handles.h"

namespace VirtualBoard {

const char kMarker[] = "VirtualBoardVersion";

bool InUse(std::string* path, const char* moduleName) {
    if (path) path->clear();
    if (!moduleName || !*moduleName) return false;
    // The copy the program runs with, else the one it would load.
    HMODULE module = ::GetModuleHandleA(moduleName);
    win::AutoModule loadedHere;
    if (!module) {
        loadedHere.Reset(::LoadLibraryA(moduleName));
        module = loadedHere;
    }
    if (!module) return false;
    if (path) {
        char buf[MAX_PATH];
        DWORD n = ::GetModuleFileNameA(module, buf, sizeof buf);
        // A result equal to the buffer size means the name was truncated, so PATH stays empty.
        if (n > 0 && n < sizeof buf) path->assign(buf, n);
    }
    return ::GetProcAddress(module, kMarker) != nullptr;
}

}  // namespace VirtualBoard
