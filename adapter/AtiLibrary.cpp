/*
 * Binds the named module and resolves its six entry points by name. Load starts from Free, so a
 * reload never keeps pointers from an earlier module.
 */
#include "adapter/AtiLibrary.h"

AtiLibrary::AtiLibrary(const char* moduleName) : name(moduleName ? moduleName : "") {}

AtiLibrary::~AtiLibrary() { Free(); }

bool AtiLibrary::Load() {
    Free();
    // An empty name, including one from a null constructor argument, fails without trying to load
    // anything.
    if (name.empty()) return false;
    if (!library.Load(name.c_str())) return false;
    library.Bind(writeAndReadI2C, "ATIDL_WriteAndReadI2C");
    library.Bind(getClockInfo, "ATIDL_GetClockInfo");
    library.Bind(getCapabilities, "GetCapabilities");
    library.Bind(getConfiguration, "GetConfiguration");
    library.Bind(enumDisplays, "EnumDisplays");
    library.Bind(setConfiguration, "SetConfiguration");
    return true;
}

void AtiLibrary::Free() {
    writeAndReadI2C = nullptr;
    getClockInfo = nullptr;
    getCapabilities = nullptr;
    getConfiguration = nullptr;
    enumDisplays = nullptr;
    setConfiguration = nullptr;
    library.Free();
}
