/*
 * Gives ATI boards a clock device that reads clocks through the display library's clock block and
 * changes them through ATI_Diag. The constructor binds ATI_Diag; Initialise then loads the display
 * library, identifies the board and reads the current and default clocks, and queries ATI_Diag for
 * whether core and memory are linked. SetClocks, RestoreDefaults and Resync all reuse one request
 * block and one result block. Each fills the request, sends it through DiagCall and takes the
 * result as the new current clocks. SetLoadOnStartup keeps the start-up clocks and the Run value
 * in HKEY_LOCAL_MACHINE.
 */
#include "adapter/AtiClockDevice.h"

#include "adapter/AdapterStrings.h"
#include "Include/base/ProgramDirectory.h"
#include "Include/base/Registry.h"

const char AtiClockDevice::kStartupKey[] = "Software\\Orvo\\VGAPACE";
const char AtiClockDevice::kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char AtiClockDevice::kRunValue[] = "VGAPACE";
const char AtiClockDevice::kBootProgram[] = "ClockBoot.exe";

namespace {

const char kNoClockControlDevice[] = "4153";

}  // namespace

AtiClockDevice::AtiClockDevice(const char* diagModule, const char* pdlModule) : pdl(pdlModule) {
    // A module that loads but lacks ATI_Diag is freed again, so diagAvailable stays false and
    // Initialise is never reached.
    if (diagLibrary.Load(diagModule) && !diagLibrary.Bind(atiDiag, "ATI_Diag")) diagLibrary.Free();
    diagAvailable = atiDiag != nullptr;
    if (diagAvailable) diagAvailable = Initialise();
}

AtiClockDevice::~AtiClockDevice() = default;

std::string AtiClockDevice::RunCommand(const std::string& programDirectory) {
    return "\"" + programDirectory + kBootProgram + "\"";
}

bool AtiClockDevice::ReadClockInfo(atilib::ClockInfo& info) {
    if (pdl.getClockInfo == nullptr) return false;
    info = atilib::ClockInfo{};
    // The size is set after zeroing the block, so the library receives 40 here.
    info.size = sizeof(atilib::ClockInfo);
    return pdl.getClockInfo(0, &info) == 0;
}

bool AtiClockDevice::Initialise() {
    if (!pdl.Load()) return false;
    Detect();
    // A board whose device identifier equals kNoClockControlDevice gets no clock control.
    if (record.deviceId == kNoClockControlDevice) return false;

    atilib::ClockInfo info;
    if (!ReadClockInfo(info)) return false;
    coreCurrent.value = ClockRecord::FromTenKHz(info.coreCurrent);
    memCurrent.value = ClockRecord::FromTenKHz(info.memCurrent);
    // The check only fails when both clocks are zero; one zero clock alone still passes.
    if (coreCurrent.value == 0 && memCurrent.value == 0) return false;
    coreDefault.SetDefault(ClockRecord::FromTenKHz(info.coreDefault));
    memDefault.SetDefault(ClockRecord::FromTenKHz(info.memDefault));

    request.memMhz = 0.0f;
    request.coreMhz = 0.0f;
    request.command = atilib::kDiagQuery;
    if (!DiagCall(&request, &result)) return false;
    // On a linked board the core runs from the memory clock, so the core result is taken from the
    // memory one.
    if (result.linked == 1) {
        result.coreMhz = result.memMhz;
        request.linked = 1;
        linked = true;
    } else {
        linked = false;
    }

    std::string run;
    // Only a non-empty Run value counts as loading on start-up.
    if (Registry(HKEY_LOCAL_MACHINE).ReadString(kRunKey, kRunValue, run) && !run.empty()) loadOnStartup = true;
    return true;
}

bool AtiClockDevice::DiagCall(atilib::DiagRequest* diagRequest, atilib::DiagResult* diagResult) {
    if (atiDiag == nullptr || diagRequest == nullptr || diagResult == nullptr) return false;
    // The block is reused: a message left by an earlier failure must not be
    // shown for a later one.
    diagResult->message[0] = '\0';
    // Every return value other than kDiagFailed counts as success.
    if (atiDiag(0, diagRequest, diagResult) != atilib::kDiagFailed) return true;
    // Keep the text inside the block even if the library left it unterminated.
    diagResult->message[sizeof(diagResult->message) - 1] = '\0';
    failure = LayerResult(LayerResult::kClockLibraryFailed, IDS_CLOCK_LIBRARY_ERROR, diagResult->message);
    return false;
}

bool AtiClockDevice::GetCurrentClocks(uint16_t& core, uint16_t& mem) {
    if (!diagAvailable) {
        core = mem = 0;
        coreCurrent.value = memCurrent.value = 0;
        return false;
    }
    atilib::ClockInfo info;
    if (!ReadClockInfo(info)) return false;
    core = coreCurrent.value = ClockRecord::FromTenKHz(info.coreCurrent);
    mem = memCurrent.value = ClockRecord::FromTenKHz(info.memCurrent);
    return true;
}

bool AtiClockDevice::GetDefaultClocks(uint16_t& core, uint16_t& mem) {
    if (!diagAvailable) {
        core = mem = 0;
        return false;
    }
    core = coreDefault.value;
    mem = memDefault.value;
    return true;
}

void AtiClockDevice::PrepareSet(float core, float mem) {
    if (linked) {
        // Linked boards send the memory clock for both: PrepareSet(300, 250) sends 250 and 250.
        core = mem;
        request.command = atilib::kDiagSetLinked;
        request.linked = 1;
    } else {
        request.command = atilib::kDiagSetClocks;
        request.linked = 0;
    }
    request.coreMhz = core;
    request.memMhz = mem;
}

void AtiClockDevice::StoreResultAsCurrent() {
    coreCurrent.value = ClockRecord::FromMhz(result.coreMhz);
    memCurrent.value = ClockRecord::FromMhz(result.memMhz);
}

bool AtiClockDevice::SetClocks(uint16_t core, uint16_t mem, bool) {
    if (!diagAvailable) return false;
    PrepareSet(static_cast<float>(core), static_cast<float>(mem));
    // Unchanged clocks go out as 0. Example: the current clocks are 300/200 and 300/250 is asked
    // for. The request then carries core 0 and mem 250, so only memory changes.
    if (request.coreMhz == static_cast<float>(coreCurrent.value)) request.coreMhz = 0.0f;
    if (request.memMhz == static_cast<float>(memCurrent.value)) request.memMhz = 0.0f;
    // Nothing is sent here, and the result block and current clocks keep their earlier values.
    if (request.coreMhz == 0.0f && request.memMhz == 0.0f) return true;
    if (!DiagCall(&request, &result)) return false;
    StoreResultAsCurrent();
    return true;
}

bool AtiClockDevice::RestoreDefaults() {
    if (!diagAvailable) return false;
    request.coreMhz = 0.0f;
    request.memMhz = 0.0f;
    request.command = atilib::kDiagRestore;
    if (!DiagCall(&request, &result)) return false;
    StoreResultAsCurrent();
    return true;
}

bool AtiClockDevice::Resync() {
    if (!diagAvailable) return false;
    request.coreMhz = 0.0f;
    request.memMhz = 0.0f;
    request.command = atilib::kDiagQuery;
    if (!DiagCall(&request, &result)) return false;
    // Resync records the clocks now in force, restores the defaults so they can be remembered as
    // the new defaults, and then reapplies the recorded clocks.
    const float previousCore = linked ? result.memMhz : result.coreMhz;
    const float previousMem = result.memMhz;

    if (!RestoreDefaults()) return false;
    coreDefault.SetDefault(coreCurrent.value);
    memDefault.SetDefault(memCurrent.value);

    PrepareSet(previousCore, previousMem);
    // If this call fails after the restore, the board stays at its default clocks.
    if (!DiagCall(&request, &result)) return false;
    StoreResultAsCurrent();
    return true;
}

bool AtiClockDevice::SetLoadOnStartup(bool enable) {
    Registry hklm(HKEY_LOCAL_MACHINE);
    // A value counts as removed when it is gone, also when it was never there.
    auto remove = [&hklm](const char* key, const char* name) {
        return hklm.DeleteValue(key, name) || !hklm.ValueExists(key, name);
    };
    bool ok;
    if (enable) {
        // The first refused write skips the rest, because && stops evaluating there.
        ok = hklm.WriteDword(kStartupKey, "Core", coreCurrent.value) &&
             hklm.WriteDword(kStartupKey, "Mem", memCurrent.value) &&
             hklm.WriteString(kStartupKey, "SID", record.subsystemId.c_str()) &&
             hklm.WriteString(kRunKey, kRunValue, RunCommand(ProgramDirectory()).c_str());
    } else {
        // The Run value first: without it nothing starts, whatever else stays.
        ok = remove(kRunKey, kRunValue);
        // Putting ok on the right keeps every removal running even after an earlier one failed.
        ok = remove(kStartupKey, "Core") && ok;
        ok = remove(kStartupKey, "Mem") && ok;
        ok = remove(kStartupKey, "SID") && ok;
    }
    std::string run;
    // The flag follows what the registry holds now, whatever the steps above returned.
    loadOnStartup = hklm.ReadString(kRunKey, kRunValue, run) && !run.empty();
    return ok;
}
