// Clock device of ATI-based boards: clocks are read through the display
// library's ATIDL_GetClockInfo (a binding of atipdlxx.dll of its own) and
// changed through ATI_Diag of the clock diagnostic library ATISTCLK.DLL.
#pragma once

#include <windows.h>

#include <string>

#include "adapter/AtiLibApi.h"
#include "adapter/AtiLibrary.h"
#include "adapter/ClockDevice.h"
#include "Include/win/SystemImport.h"

class AtiClockDevice : public ClockDevice {
public:
    // Registry places of the start-up clocks (under HKEY_LOCAL_MACHINE).
    static const char kStartupKey[];   // "Software\Orvo\VGAPACE"
    static const char kRunKey[];       // "Software\Microsoft\Windows\CurrentVersion\Run"
    static const char kRunValue[];     // "VGAPACE"
    static const char kBootProgram[];  // "ClockBoot.exe"

    // Binds the diagnostic library (diagModule) and, when ATI_Diag is there,
    // initialises itself with the display library (pdlModule). Tests may name
    // other modules.
    explicit AtiClockDevice(const char* diagModule = "ATISTCLK.DLL", const char* pdlModule = "atipdlxx.dll");
    virtual ~AtiClockDevice();
    AtiClockDevice(const AtiClockDevice&) = delete;
    AtiClockDevice& operator=(const AtiClockDevice&) = delete;

    bool GetCurrentClocks(uint16_t& core, uint16_t& mem) override;
    bool GetDefaultClocks(uint16_t& core, uint16_t& mem) override;
    // Clocks equal to the current ones are sent as 0 (unchanged); when both
    // are, the library is not called. `changed` is not used here.
    bool SetClocks(uint16_t core, uint16_t mem, bool changed) override;
    bool RestoreDefaults() override;
    bool Resync() override;
    // Writes (or deletes) the start-up clocks and the Run value of the
    // start-up program.
    // Writes (or deletes) the start-up values and the Run value. False when
    // the registry refused a step (a user without the right to change
    // per-machine settings); the flag then tells what is actually stored.
    bool SetLoadOnStartup(bool enable) override;

    // ATI_Diag(0, request, result); false only on the failure result 2, which
    // leaves the failure to take: the library's message as its detail.
    bool DiagCall(atilib::DiagRequest* request, atilib::DiagResult* result);

    bool IsLinked() const { return linked; }

    // The Run value's text: the start-up program in `programDirectory`
    // (ending in a backslash), in double quotation marks so that a folder
    // with spaces cannot be mistaken for a shorter program path.
    static std::string RunCommand(const std::string& programDirectory);

protected:
    atilib::DiagRequest request{};
    atilib::DiagResult result{};
    AtiLibrary pdl;
    bool linked = false;

private:
    // Binding of the display library, identification of the board, clock
    // information and the first query; false leaves the device unavailable.
    bool Initialise();
    // ATIDL_GetClockInfo into `info`; false when the library cannot answer.
    bool ReadClockInfo(atilib::ClockInfo& info);
    // The request's clocks and command for a change to core/mem (0 = leave).
    void PrepareSet(float core, float mem);
    void StoreResultAsCurrent();

    win::Library diagLibrary;
    atilib::AtiDiagFn atiDiag = nullptr;
};
