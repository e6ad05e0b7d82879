// HDTV: the HDTV output board's settings.
#include <windows.h>

#include "hdtv/CHdtvApp.h"
#include "Include/win/DllSearchPath.h"
#include "Include/win/RunningMark.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int showCmd) {
    // Restricts the DLL search path before any other library is loaded, then takes the running
    // mark; Run's result becomes the exit code.
    win::HardenDllSearchPath();
    win::HoldRunningMark("Orvo HDTV");
    CHdtvApp app;
    return app.Run(instance, cmdLine, showCmd);
}
