// Icons and menus from the current resource source (the language module
// while one is selected, else the program). Strings: LoadResString in
// ResourceSource.h.
#pragma once

#include <windows.h>

namespace win {

// Icon `id` at the given size (0, 0: the system's large icon size); null when
// missing. The caller destroys it (AutoIcon).
HICON LoadResIcon(UINT id, int cx = 0, int cy = 0);
// Menu `id`; null when missing. The caller destroys it (AutoMenu).
HMENU LoadResMenu(UINT id);

}  // namespace win
