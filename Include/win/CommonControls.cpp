#include "Include/win/CommonControls.h"

#include <commctrl.h>

#include "Include/win/SystemImport.h"

namespace win {

bool InitCommonControls(DWORD classes) {
    // By name, not by path: the activation context then picks the version
    // the manifest names. The library stays loaded for the process.
    static HMODULE module = ::LoadLibraryA("comctl32.dll");
    if (!module) return false;
    using InitExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    using InitFn = void(WINAPI*)();
    InitExFn initEx = ProcAddress<InitExFn>(module, "InitCommonControlsEx");
    if (initEx) {
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof controls;
        controls.dwICC = classes;
        return initEx(&controls) != FALSE;
    }
    // The first library versions register every class at once.
    InitFn init = ProcAddress<InitFn>(module, "InitCommonControls");
    if (init) init();
    return init != nullptr;
}

}  // namespace win
