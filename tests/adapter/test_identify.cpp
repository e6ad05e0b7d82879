// Parsing of hardware identifiers and of the driver's hardware information.
#include <doctest/doctest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "adapter/DeviceRecord.h"
#include "adapter/HardwareInfo.h"

TEST_CASE("hardware identifier fields") {
    struct Case {
        const char* id;
        const char* vendor;
        const char* device;
        const char* subVendor;
        const char* subsystem;
    };
    // Each marker is found only in upper case and takes exactly the digits it needs: VEN_ and DEV_
    // four each, SUBSYS_ eight, split into subsystem (first four) and subsystem vendor (last
    // four); "SUBSYS_0002" and "SUBSYS_00021E" give the subsystem alone, "SUBSYS_000" neither.
    const Case cases[] = {
        {"PCI\\VEN_1002&DEV_4E48&SUBSYS_00021E2D&REV_00", "1002", "4E48", "1E2D", "0002"},
        {"PCI\\VEN_10DE&DEV_0322&SUBSYS_00A11E2D", "10DE", "0322", "1E2D", "00A1"},
        {"PCI\\ven_1002&dev_4e48&subsys_00021e2d", "", "", "", ""},                  // markers are upper case
        {"PCI\\VEN_1002&DEV_4e48&SUBSYS_00021e2d", "1002", "4e48", "1e2d", "0002"},  // case kept
        {"PCI\\DEV_4E48&SUBSYS_00021E2D&REV_00", "", "4E48", "1E2D", "0002"},
        {"PCI\\VEN_1002&SUBSYS_00021E2D&REV_00", "1002", "", "1E2D", "0002"},
        {"PCI\\VEN_1002&DEV_4E48&REV_00", "1002", "4E48", "", ""},
        {"PCI\\VEN_1002&DEV_4E48&SUBSYS_0002", "1002", "4E48", "", "0002"},
        {"PCI\\VEN_1002&DEV_4E48&SUBSYS_00021E", "1002", "4E48", "", "0002"},
        {"PCI\\VEN_1002&DEV_4E48&SUBSYS_000", "1002", "4E48", "", ""},
        {"PCI\\VEN_10", "", "", "", ""},
        {"VEN_", "", "", "", ""},
        {"SUBSYS_", "", "", "", ""},
        {"", "", "", "", ""},
        {"ROOT\\*PNP0A03", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        DeviceRecord record;
        // A stale value must not survive, so each field is cleared when its marker is absent or
        // too short.
        record.subsystemId = "stale";
        record.ParseHardwareId(c.id);
        CHECK(record.vendorId == c.vendor);
        CHECK(record.deviceId == c.device);
        CHECK(record.subsystemVendorId == c.subVendor);
        CHECK(record.subsystemId == c.subsystem);
    }
}

TEST_CASE("hardware identifier part of a device key") {
    // The identifier is everything before the second backslash; with fewer backslashes the whole
    // key is returned.
    CHECK(DeviceRecord::HardwareIdOf("PCI\\VEN_1002&DEV_4E48&SUBSYS_00021E2D&REV_00\\4&1&0&0008") ==
          "PCI\\VEN_1002&DEV_4E48&SUBSYS_00021E2D&REV_00");
    CHECK(DeviceRecord::HardwareIdOf("PCI\\VEN_1002&DEV_4E48") == "PCI\\VEN_1002&DEV_4E48");
    CHECK(DeviceRecord::HardwareIdOf("VEN_1002") == "VEN_1002");
    CHECK(DeviceRecord::HardwareIdOf("") == "");

    // Markers in the instance part are not taken for the identifier's.
    DeviceRecord record;
    // The instance part carries DEV_00; cutting it off first keeps deviceId empty instead of 00.
    record.ParseHardwareId(DeviceRecord::HardwareIdOf("PCI\\VEN_1002&SUBSYS_00021E2D\\BUS_01&DEV_00&FUNC_00"));
    CHECK(record.vendorId == "1002");
    CHECK(record.deviceId == "");
    CHECK(record.subsystemId == "0002");
}

TEST_CASE("memory size in MB") {
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t mb;
    };
    // The first four bytes form a little-endian byte count divided by 1 MB and truncated: 00 00 00
    // 08 is 0x08000000, 134217728 bytes, 128 MB; 00 00 80 0C is 0x0C800000, 200 MB; FF FF FF FF is
    // 4095.99 MB, shown as 4095.
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x08}, 128},
        {{0x00, 0x00, 0x80, 0x0C}, 200},
        {{0x00, 0x00, 0x00, 0x10, 0xFF, 0xFF}, 256},  // bytes after the first four ignored
        {{0xFF, 0xFF, 0x0F, 0x00}, 0},                // under 1 MB
        {{0xFF, 0xFF, 0xFF, 0xFF}, 4095},
        {{0x00, 0x00, 0x00}, 0},  // too short
        {{}, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.mb);
        CHECK(HardwareInfo::MemoryMbFromBytes(c.bytes.data(), c.bytes.size()) == c.mb);
    }
    // A null pointer counts as no bytes even when a length is given.
    CHECK(HardwareInfo::MemoryMbFromBytes(nullptr, 4) == 0);
}

TEST_CASE("BIOS version as shown") {
    struct Case {
        const char* bios;
        const char* shown;
    };
    // A leading "Version " (case as written) is dropped; a remaining text starting with "113-X" or
    // "113-x" is shown as nothing, and "113-Y" is kept; "Version" with nothing after it is kept.
    const Case cases[] = {
        {"Version 113-XC1234", ""}, {"Version V1.02", "V1.02"},
        {"113-xc1234", ""},         {"113-X", ""},
        {"113-Y1234", "113-Y1234"}, {"BIOS Version 2.1", "BIOS Version 2.1"},
        {"Version", "Version"},     {"version 1.0", "version 1.0"},
        {"Version ", ""},           {"", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.bios);
        CHECK(HardwareInfo::CleanBiosVersion(c.bios) == c.shown);
    }
}

TEST_CASE("UTF-16 registry text to the local code page") {
    const uint8_t abc[] = {'A', 0, 'B', 0, 'C', 0, 0, 0, 'Z', 0};
    // The text stops at the first zero character; the 'Z' after it is not read.
    CHECK(HardwareInfo::Utf16ToLocal(abc, sizeof(abc)) == "ABC");
    // No terminator within the value: the text ends with the value.
    const uint8_t full[] = {'R', 0, '9', 0};
    CHECK(HardwareInfo::Utf16ToLocal(full, sizeof(full)) == "R9");
    // An odd last byte is not half a character.
    const uint8_t odd[] = {'R', 0, '9'};
    CHECK(HardwareInfo::Utf16ToLocal(odd, sizeof(odd)) == "R");
    CHECK(HardwareInfo::Utf16ToLocal(abc, 0) == "");
    CHECK(HardwareInfo::Utf16ToLocal(nullptr, 8) == "");
}
