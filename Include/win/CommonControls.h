// The system's common controls (trackbars, progress bars, tooltips), loaded
// when a window first needs them rather than with the program: the library
// is among the costliest a program can load at its start.
#pragma once

#include <windows.h>

namespace win {

// Loads the common controls library (the version the program's manifest
// asks for) and registers the window classes of `classes` (ICC_* flags).
// False when the library is missing.
bool InitCommonControls(DWORD classes);

}  // namespace win
