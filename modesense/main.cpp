// ModeSense: the mode notice shown at logon.
#include <windows.h>

#include "modesense/ModeSenseDlg.h"
#include "Include/win/DllSearchPath.h"
#include "Include/win/RunningMark.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::HardenDllSearchPath();
    win::HoldRunningMark("Orvo ModeSense");
    ModeSenseDlg dialog;
    dialog.DoModal(nullptr);
    ExitProcess(0);
}
