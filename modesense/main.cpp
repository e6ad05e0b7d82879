// ModeSense: the mode notice shown at logon.
#include <windows.h>

#include "ModeSenseDlg.h"
#include "win/DllSearchPath.h"
#include "win/RunningMark.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::HardenDllSearchPath();
    win::HoldRunningMark("Orvo ModeSense");
    ModeSenseDlg dialog;
    dialog.DoModal(nullptr);
    ExitProcess(0);
}
