// Chip type, memory size and BIOS version as the display driver records them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct HardwareInfo {
    std::string modelName;
    std::string chipType;
    std::string memorySizeText;  // "%dMB"
    uint16_t memoryMb = 0;
    std::string biosVersion;

    // Memory size value (a little-endian byte count in its first four bytes)
    // to whole MB, truncated to 16 bits. Fewer than four bytes count as 0.
    static uint16_t MemoryMbFromBytes(const uint8_t* bytes, size_t size);
    // BIOS string as shown: a leading "Version " removed; blank when it
    // begins with "113-X" in either case.
    static std::string CleanBiosVersion(const std::string& bios);
    // A UTF-16LE registry value (up to its first NUL) in the local code page.
    static std::string Utf16ToLocal(const uint8_t* bytes, size_t size);
};
