// Base of the adapter classes: finds the display device in the system's
// device registry and reads the display driver's hardware information. It
// holds the classification of the system it runs on, which decides the walk.
#pragma once

#include <string>

#include "adapter/DeviceRecord.h"
#include "adapter/HardwareInfo.h"
#include "Include/base/OS.h"

class DisplayAdapter {
public:
    DisplayAdapter();
    // Classifies as the given system instead of the running one (tests use
    // this to take the Windows 9x walk).
    explicit DisplayAdapter(const OS& os);
    virtual ~DisplayAdapter();

    // Finds the display device and fills the record and the model name;
    // false when no display device was found.
    bool Detect();
    // Reads chip type, memory size and BIOS version from the driver's key.
    HardwareInfo& ReadHardwareInfo();

    // While one lives, the first Detect's answer serves every later Detect
    // of any adapter object, so one start walks the device list once (the
    // facade, the clock device and the display modes each detect).
    class SharedDetection {
    public:
        SharedDetection();
        ~SharedDetection();
        SharedDetection(const SharedDetection&) = delete;
        SharedDetection& operator=(const SharedDetection&) = delete;
        // Walks of the device list since the process started.
        static unsigned Walks();
    };

    const DeviceRecord& GetRecord() const { return record; }
    const OS& GetOS() const { return os; }
    const std::string& GetModelName() const { return modelName; }

protected:
    // The device key of the first display device: Windows 9x registry walk
    // and device-setup walk of the NT family.
    static bool FindDeviceKey9x(std::string& deviceKey);
    static bool FindDeviceKeyNt(std::string& deviceKey);

    OS os;
    DeviceRecord record;
    std::string modelName;
    HardwareInfo info;
};
