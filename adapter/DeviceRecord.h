// The texts that identify the display device: PCI identifiers parsed from the
// hardware identifier, and the values of the device's enumeration key.
#pragma once

#include <string>

struct DeviceRecord {
    std::string vendorId;           // 4 characters after "VEN_"
    std::string deviceId;           // 4 characters after "DEV_"
    std::string subsystemVendorId;  // characters 5 to 8 after "SUBSYS_"
    std::string subsystemId;        // characters 1 to 4 after "SUBSYS_"
    std::string className;          // "Class"
    std::string classGuid;          // "ClassGUID"
    std::string deviceDesc;         // "DeviceDesc"
    std::string driverKey;          // "Driver"
    std::string hwRevision;         // "HWRevision"
    std::string manufacturer;       // "Mfg"
    std::string service;            // "Service"
    std::string deviceKey;          // hardware identifier + "\" + instance subkey

    // Fills the four identifier fields from a hardware identifier such as
    // PCI\VEN_1002&DEV_4E48&SUBSYS_00021E2D&REV_00. A marker that is absent, or
    // followed by fewer characters than its field needs, leaves that field empty.
    void ParseHardwareId(const std::string& hardwareId);
    // The hardware identifier part of a device key: the key without its last
    // component when it has more than two ("PCI\\VEN_..\\4&1&0&0008" ->
    // "PCI\\VEN_..").
    static std::string HardwareIdOf(const std::string& deviceKey);
};
