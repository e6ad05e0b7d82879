/*
 * Loads icons and menus from whichever module GetResourceHandle returns at the time of the call.
 */
#include "Include/win/Resources.h"

#include "Include/win/ResourceSource.h"

namespace win {

HICON LoadResIcon(UINT id, int cx, int cy) {
    // If either size is not positive, both system icon metrics are used.
    if (cx <= 0 || cy <= 0) {
        cx = ::GetSystemMetrics(SM_CXICON);
        cy = ::GetSystemMetrics(SM_CYICON);
    }
    return static_cast<HICON>(::LoadImageA(GetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON, cx, cy, 0));
}

HMENU LoadResMenu(UINT id) { return ::LoadMenuA(GetResourceHandle(), MAKEINTRESOURCEA(id)); }

}  // namespace win
