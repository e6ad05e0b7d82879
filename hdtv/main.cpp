// HDTV: the HDTV output board's settings.
#include <windows.h>

#include "CHdtvApp.h"
#include "win/DllSearchPath.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int showCmd) {
    win::HardenDllSearchPath();
    CHdtvApp app;
    return app.Run(instance, cmdLine, showCmd);
}
