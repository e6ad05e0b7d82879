#include "DisplayModeSettings.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "Registry.h"

DisplayModeSettings::DisplayModeSettings() { current = GetCurrentMode(); }

DisplayModeSettings::~DisplayModeSettings() = default;

DisplayMode DisplayModeSettings::GetCurrentMode() {
    DisplayMode mode;
    HDC screen = GetDC(nullptr);
    if (screen != nullptr) {
        mode.width = uint16_t(GetDeviceCaps(screen, HORZRES));
        mode.height = uint16_t(GetDeviceCaps(screen, VERTRES));
        mode.bitsPerPixel = uint16_t(GetDeviceCaps(screen, BITSPIXEL));
        mode.refreshRate = GetDeviceCaps(screen, VREFRESH);
        ReleaseDC(nullptr, screen);
    }
    if (IsWin9x() && mode.refreshRate <= 0) {
        std::string rate;
        Registry(HKEY_LOCAL_MACHINE).ReadString("Config\\0001\\Display\\Settings", "RefreshRate", rate);
        mode.refreshRate = std::atoi(rate.c_str());
    }
    current = mode;
    return mode;
}
