// ModeSense: the mode notice shown at logon.
#include <windows.h>

#include "ModeSenseDlg.h"
#include "win/DllSearchPath.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::HardenDllSearchPath();
    ModeSenseDlg dialog;
    dialog.DoModal(nullptr);
    ExitProcess(0);
}
