/*
 * Carries out each display operation with the Win32 calls directly. Real hands out one
 * function-local instance, created on first use, to every mode object that is given no other.
 */
#include "display/DisplaySystem.h"

#include "display/VerifyDialog.h"
#include "Include/win/Handles.h"

DisplaySystem::~DisplaySystem() = default;

bool DisplaySystem::EnumMode(uint16_t index, DisplayMode& mode) {
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    // A null device name means the primary display, and an index past the last mode makes the call
    // fail.
    if (!::EnumDisplaySettingsA(nullptr, index, &dm)) return false;
    mode.width = uint16_t(dm.dmPelsWidth);
    mode.height = uint16_t(dm.dmPelsHeight);
    mode.bitsPerPixel = uint16_t(dm.dmBitsPerPel);
    mode.refreshRate = int32_t(dm.dmDisplayFrequency);
    return true;
}

DisplayMode DisplaySystem::ScreenMode() {
    DisplayMode mode;
    const win::WindowDC screen(nullptr);
    // If the screen DC cannot be had, a mode with every field 0 comes back.
    if (screen.IsValid()) {
        mode.width = uint16_t(::GetDeviceCaps(screen, HORZRES));
        mode.height = uint16_t(::GetDeviceCaps(screen, VERTRES));
        mode.bitsPerPixel = uint16_t(::GetDeviceCaps(screen, BITSPIXEL));
        mode.refreshRate = ::GetDeviceCaps(screen, VREFRESH);
    }
    return mode;
}

LONG DisplaySystem::ChangeMode(const DisplayMode& mode) {
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    dm.dmPelsWidth = mode.width;
    dm.dmPelsHeight = mode.height;
    dm.dmBitsPerPel = mode.bitsPerPixel;
    dm.dmDisplayFrequency = DWORD(mode.refreshRate);
    // CDS_UPDATEREGISTRY stores the mode for the system as well, and all four fields are always
    // sent, so the rate is set too.
    return ::ChangeDisplaySettingsA(&dm, CDS_UPDATEREGISTRY | CDS_RESET);
}

void DisplaySystem::Wait(DWORD milliseconds) { ::Sleep(milliseconds); }

bool DisplaySystem::Confirm(HWND owner) {
    VerifyDialog dialog;
    return dialog.Run(owner) == IDYES;
}

DisplaySystem& DisplaySystem::Real() {
    static DisplaySystem system;
    return system;
}
