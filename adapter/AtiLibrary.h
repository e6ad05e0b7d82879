// One binding of the display driver's library atipdlxx.dll: the module and
// its entry points, resolved by name. The module is freed with the object.
#pragma once

#include <windows.h>

#include <string>

#include "adapter/AtiLibApi.h"
#include "Include/win/SystemImport.h"

class AtiLibrary {
public:
    explicit AtiLibrary(const char* moduleName = "atipdlxx.dll");
    ~AtiLibrary();
    AtiLibrary(const AtiLibrary&) = delete;
    AtiLibrary& operator=(const AtiLibrary&) = delete;

    // Frees an earlier binding, loads the library again and resolves the
    // entry points; true when the library loaded, whether or not every entry
    // point was found.
    bool Load();
    void Free();
    bool IsLoaded() const { return library.IsLoaded(); }

    atilib::WriteAndReadI2CFn writeAndReadI2C = nullptr;
    atilib::GetClockInfoFn getClockInfo = nullptr;
    atilib::GetCapabilitiesFn getCapabilities = nullptr;
    atilib::GetConfigurationFn getConfiguration = nullptr;
    atilib::EnumDisplaysFn enumDisplays = nullptr;
    atilib::SetConfigurationFn setConfiguration = nullptr;

private:
    std::string name;
    win::Library library;
};
