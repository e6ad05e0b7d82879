#include "adapter/DeviceRecord.h"

#include <cstring>

namespace {

// `length` characters that start `skip` characters after the first
// occurrence of `marker`; empty when the marker is absent or the text ends
// too early.
std::string FieldAfter(const std::string& id, const char* marker, size_t skip, size_t length) {
    const size_t at = id.find(marker);
    if (at == std::string::npos) return std::string();
    const size_t start = at + std::strlen(marker) + skip;
    if (start > id.size() || id.size() - start < length) return std::string();
    return id.substr(start, length);
}

}  // namespace

void DeviceRecord::ParseHardwareId(const std::string& hardwareId) {
    vendorId = FieldAfter(hardwareId, "VEN_", 0, 4);
    deviceId = FieldAfter(hardwareId, "DEV_", 0, 4);
    subsystemId = FieldAfter(hardwareId, "SUBSYS_", 0, 4);
    subsystemVendorId = FieldAfter(hardwareId, "SUBSYS_", 4, 4);
}

std::string DeviceRecord::HardwareIdOf(const std::string& deviceKey) {
    const size_t first = deviceKey.find('\\');
    const size_t last = deviceKey.rfind('\\');
    if (first == std::string::npos || first == last) return deviceKey;
    return deviceKey.substr(0, last);
}
