// ModeSense: the mode notice shown at logon.
#include <windows.h>

#include "ModeSenseDlg.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ModeSenseDlg dialog;
    dialog.DoModal(nullptr);
    ExitProcess(0);
}
