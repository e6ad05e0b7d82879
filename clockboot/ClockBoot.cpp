/*
 * Run reads the three stored values, opens the clock device and checks that the board matches the
 * stored SID. It asks for a change only when the chosen clocks differ from those in force, and
 * each early stop returns its own Outcome. Choose picks, for each clock, between the stored value
 * and the current one.
 */
#include "clockboot/ClockBoot.h"

#include <cctype>

#include "adapter/AtiClockDevice.h"
#include "adapter/ClockRecord.h"
#include "Include/base/Registry.h"

ClockBoot::ClockBoot(const char* diag, const char* pdl) : diagModule(diag ? diag : ""), pdlModule(pdl ? pdl : "") {}

bool ClockBoot::SameId(const std::string& a, const std::string& b) {
    // Empty never matches, not even another empty string, and the comparison ignores case, so
    // "ab12" matches "AB12".
    if (a.empty() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void ClockBoot::Choose(const ClockDevice& device, uint32_t storedCore, uint32_t storedMem, uint16_t currentCore,
                       uint16_t currentMem, uint16_t& core, uint16_t& mem, bool& anyInRange) {
    ClockRecord coreRange, memRange;
    device.GetClockBounds(coreRange.upper, coreRange.lower, memRange.upper, memRange.lower);
    // A stored 0 counts as absent. For example, with the stored core in range and the stored mem
    // 0, core gets the stored value, mem keeps the current one and anyInRange is true.
    const bool coreOk = storedCore != 0 && coreRange.Holds(storedCore);
    const bool memOk = storedMem != 0 && memRange.Holds(storedMem);
    core = coreOk ? static_cast<uint16_t>(storedCore) : currentCore;
    mem = memOk ? static_cast<uint16_t>(storedMem) : currentMem;
    anyInRange = coreOk || memOk;
}

ClockBoot::Outcome ClockBoot::Run() {
    Registry hklm(HKEY_LOCAL_MACHINE);
    DWORD storedCore = 0, storedMem = 0;
    std::string sid;
    if (!hklm.ReadDword(AtiClockDevice::kStartupKey, "Core", storedCore) ||
        !hklm.ReadDword(AtiClockDevice::kStartupKey, "Mem", storedMem) ||
        !hklm.ReadString(AtiClockDevice::kStartupKey, "SID", sid) || sid.empty())
        return kNoSettings;

    AtiClockDevice device(diagModule.c_str(), pdlModule.c_str());
    if (!device.IsDiagAvailable()) return kNoClockControl;
    const DeviceRecord& board = device.GetRecord();
    if (board.vendorId != "1002" || board.subsystemVendorId != "1E2D" || !SameId(board.subsystemId, sid))
        return kOtherBoard;

    uint16_t currentCore = 0, currentMem = 0;
    if (!device.GetCurrentClocks(currentCore, currentMem)) return kNoClockControl;
    uint16_t core = 0, mem = 0;
    bool anyInRange = false;
    Choose(device, storedCore, storedMem, currentCore, currentMem, core, mem, anyInRange);
    if (!anyInRange) return kOutOfRange;
    // Nothing is sent to the device when the chosen clocks are already in force.
    if (core == currentCore && mem == currentMem) return kUnchanged;
    return device.SetClocks(core, mem, true) ? kApplied : kFailed;
}
