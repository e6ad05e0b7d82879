// ClockBoot.exe: applies the stored clocks at logon. It has no window: any
// message box the clock library's error path would show is swallowed, and
// the program ends with 0 whatever happened.
#include <windows.h>

#include "ClockBoot.h"
#include "MsgHandle.h"
#include "win/DllSearchPath.h"

namespace {

int SilentBox(HWND, const char*, const char*, UINT) { return IDOK; }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::HardenDllSearchPath();
    MsgHandle::SetBoxHook(&SilentBox);
    ClockBoot().Run();
    return 0;
}
