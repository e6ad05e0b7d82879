// HDTV: the HDTV output board's settings.
#include <windows.h>

#include "CHdtvApp.h"
#include "win/DllSearchPath.h"
#include "win/RunningMark.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int showCmd) {
    win::HardenDllSearchPath();
    win::HoldRunningMark("Orvo HDTV");
    CHdtvApp app;
    return app.Run(instance, cmdLine, showCmd);
}
