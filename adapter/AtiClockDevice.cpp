#include "AtiClockDevice.h"

#include "MsgHandle.h"

AtiClockDevice::AtiClockDevice(const char* diagModule, const char* pdlModule) : pdl(pdlModule) {
    if (diagModule != nullptr) diagLibrary = LoadLibraryA(diagModule);
    if (diagLibrary != nullptr) {
        atiDiag = reinterpret_cast<atilib::AtiDiagFn>(
            reinterpret_cast<void*>(GetProcAddress(diagLibrary, "ATI_Diag")));
        if (atiDiag == nullptr) {
            FreeLibrary(diagLibrary);
            diagLibrary = nullptr;
        }
    }
    diagAvailable = atiDiag != nullptr;
    if (diagAvailable) diagAvailable = Initialise();
}

AtiClockDevice::~AtiClockDevice() {
    if (diagLibrary != nullptr) FreeLibrary(diagLibrary);
}

bool AtiClockDevice::Initialise() {
    if (!pdl.Load()) return false;
    return Detect();
}

bool AtiClockDevice::DiagCall(atilib::DiagRequest* diagRequest, atilib::DiagResult* diagResult) {
    if (atiDiag == nullptr || diagRequest == nullptr || diagResult == nullptr) return false;
    if (atiDiag(0, diagRequest, diagResult) != atilib::kDiagFailed) return true;
    // Keep the text inside the block even if the library left it unterminated.
    diagResult->message[sizeof(diagResult->message) - 1] = '\0';
    const char* text =
        diagResult->message[0] != '\0' ? diagResult->message : "Error in opening \"ATISTCLK.DLL\".\n";
    MsgHandle().Error(text, "Error");
    return false;
}
