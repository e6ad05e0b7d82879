// ClockBoot.exe: applies the stored clocks at logon. It has no window: a
// failure the clock device reports is not shown, and the program ends with 0
// whatever happened.
#include <windows.h>

#include "clockboot/ClockBoot.h"
#include "Include/win/DllSearchPath.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::HardenDllSearchPath();
    ClockBoot().Run();
    return 0;
}
