#include "AtiLibrary.h"

namespace {

template <typename Fn>
Fn Resolve(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

AtiLibrary::AtiLibrary(const char* moduleName) : name(moduleName ? moduleName : "") {}

AtiLibrary::~AtiLibrary() { Free(); }

bool AtiLibrary::Load() {
    Free();
    if (name.empty()) return false;
    module = LoadLibraryA(name.c_str());
    if (module == nullptr) return false;
    writeAndReadI2C = Resolve<atilib::WriteAndReadI2CFn>(module, "ATIDL_WriteAndReadI2C");
    getClockInfo = Resolve<atilib::GetClockInfoFn>(module, "ATIDL_GetClockInfo");
    getCapabilities = Resolve<atilib::GetCapabilitiesFn>(module, "GetCapabilities");
    getConfiguration = Resolve<atilib::GetConfigurationFn>(module, "GetConfiguration");
    enumDisplays = Resolve<atilib::EnumDisplaysFn>(module, "EnumDisplays");
    setConfiguration = Resolve<atilib::SetConfigurationFn>(module, "SetConfiguration");
    return true;
}

void AtiLibrary::Free() {
    writeAndReadI2C = nullptr;
    getClockInfo = nullptr;
    getCapabilities = nullptr;
    getConfiguration = nullptr;
    enumDisplays = nullptr;
    setConfiguration = nullptr;
    if (module != nullptr) {
        FreeLibrary(module);
        module = nullptr;
    }
}
