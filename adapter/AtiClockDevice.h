// Clock device of ATI-based boards: the clock diagnostic library
// ATISTCLK.DLL (ATI_Diag) and a binding of its own of atipdlxx.dll.
#pragma once

#include <windows.h>

#include <string>

#include "AtiLibApi.h"
#include "AtiLibrary.h"
#include "ClockDevice.h"

class AtiClockDevice : public ClockDevice {
public:
    // Binds the diagnostic library (diagModule) and, when ATI_Diag is there,
    // initialises itself with the display library (pdlModule). Tests may name
    // other modules.
    explicit AtiClockDevice(const char* diagModule = "ATISTCLK.DLL", const char* pdlModule = "atipdlxx.dll");
    virtual ~AtiClockDevice();
    AtiClockDevice(const AtiClockDevice&) = delete;
    AtiClockDevice& operator=(const AtiClockDevice&) = delete;

    // ATI_Diag(0, request, result); false only on the failure result 2, after
    // an error box with the library's message.
    bool DiagCall(atilib::DiagRequest* request, atilib::DiagResult* result);

    bool IsLinked() const { return linked; }

protected:
    atilib::DiagRequest request{};
    atilib::DiagResult result{};
    AtiLibrary pdl;
    bool linked = false;

private:
    // Binding of the display library and identification of the board.
    bool Initialise();

    HMODULE diagLibrary = nullptr;
    atilib::AtiDiagFn atiDiag = nullptr;
};
