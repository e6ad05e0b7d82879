/*
 * Builds the facade in its constructor. A base clock device detects the adapter, the subsystem
 * vendor is checked when asked, and display modes are detected. For one vendor id the clock device
 * is replaced by an AtiClockDevice; for any other it is dropped. Later calls forward to the clock
 * device only while the card is supported and a clock device remains.
 */
#include "adapter/GraphicsCard.h"

#include "adapter/AdapterStrings.h"
#include "adapter/AtiClockDevice.h"
#include "Include/base/StartupMarks.h"

GraphicsCard::GraphicsCard(bool checkMakerFlag) : checkMaker(checkMakerFlag) {
    // This base device serves only for detection and drives no clocks.
    clock.reset(new ClockDevice());
    if (!clock->Detect()) {
        failure = LayerResult(LayerResult::kNoDisplayDevice, IDS_VGA_DETECT_ERROR);
        return;
    }
    startup::MarkNow("identify.walk");
    const DeviceRecord record = clock->GetRecord();
    // After a failed check the card stays unsupported, so card info, clocks and modes are all
    // refused.
    if (checkMaker && record.subsystemVendorId != "1E2D") {
        failure = LayerResult(LayerResult::kNotMakersBoard, IDS_CARD_NOT_FOUND);
        return;
    }
    supported = true;
    // The display-mode object reads the driver's hardware information.
    modes.Detect();
    startup::MarkNow("identify.modes");

    if (record.vendorId == "1002") {
        clock.reset(new AtiClockDevice());
        // The new device detects again; inside a SharedDetection scope this reuses the first walk.
        clock->Detect();
        // Only this branch fills the identifier fields of the card info; other vendors leave them
        // empty.
        info.subsystemId = clock->GetRecord().subsystemId;
        info.deviceId = clock->GetRecord().deviceId;
        info.driverKey = clock->GetRecord().driverKey;
    } else {
        clock.reset();
    }
}

GraphicsCard::~GraphicsCard() = default;

LayerResult GraphicsCard::TakeFailure() {
    // An identification failure is reported first, and the clock device's failure waits for a
    // later call.
    if (failure.Failed()) {
        LayerResult taken = failure;
        failure = LayerResult();
        return taken;
    }
    return clock ? clock->TakeFailure() : LayerResult();
}

CardInfo* GraphicsCard::GetCardInfo() {
    if (!supported) return nullptr;
    // Every call rereads the registry and the current mode into the same CardInfo, whose address
    // stays valid as long as the object.
    const HardwareInfo& hardware = modes.ReadHardwareInfo();
    info.modelName = hardware.modelName;
    info.chipType = hardware.chipType;
    info.memoryMb = hardware.memoryMb;
    info.memorySizeText = hardware.memorySizeText;
    info.biosVersion = hardware.biosVersion;
    const DisplayMode mode = modes.GetCurrentMode();
    info.width = mode.width;
    info.height = mode.height;
    info.bitsPerPixel = mode.bitsPerPixel;
    info.refreshRate = mode.refreshRate;
    return &info;
}

bool GraphicsCard::GetCurrentClocks(uint16_t& core, uint16_t& mem) {
    // Outputs are zeroed first, so a refusal by the facade leaves 0.
    core = mem = 0;
    return ClockAllowed() && clock->GetCurrentClocks(core, mem);
}

bool GraphicsCard::GetDefaultClocks(uint16_t& core, uint16_t& mem) {
    core = mem = 0;
    return ClockAllowed() && clock->GetDefaultClocks(core, mem);
}

bool GraphicsCard::GetClockBounds(uint16_t& coreUpper, uint16_t& coreLower, uint16_t& memUpper, uint16_t& memLower) {
    coreUpper = coreLower = memUpper = memLower = 0;
    if (!ClockAllowed()) return false;
    clock->GetClockBounds(coreUpper, coreLower, memUpper, memLower);
    return true;
}

bool GraphicsCard::SetClocks(uint16_t core, uint16_t mem, bool changed) {
    return ClockAllowed() && clock->SetClocks(core, mem, changed);
}

bool GraphicsCard::SetLoadOnStartup(bool enable) { return ClockAllowed() && clock->SetLoadOnStartup(enable); }

bool GraphicsCard::GetLoadOnStartup() { return ClockAllowed() && clock->GetLoadOnStartup(); }

DisplayModeSettings* GraphicsCard::GetModes() { return supported || !checkMaker ? &modes : nullptr; }
