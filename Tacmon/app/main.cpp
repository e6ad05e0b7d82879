// Entry point of the main program.
#include <windows.h>

#include "Tacmon/app/CTacmonApp.h"
#include "Include/win/DllSearchPath.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int showCmd) {
    win::HardenDllSearchPath();
    CTacmonApp app;
    return app.Run(instance, cmdLine, showCmd);
}
