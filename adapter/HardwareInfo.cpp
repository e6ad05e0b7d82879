/*
 * Decodes the raw values a display driver stores: a little-endian byte count, a UTF-16LE string
 * and a BIOS version text.
 */
#include "adapter/HardwareInfo.h"

#include <windows.h>

#include <cctype>
#include <vector>

uint16_t HardwareInfo::MemoryMbFromBytes(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < 4) return 0;
    const uint32_t count =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    // Shifting by 20 divides by 1 MiB and drops any remainder: 0x10000000 bytes gives 256.
    return uint16_t(count >> 20);
}

std::string HardwareInfo::CleanBiosVersion(const std::string& bios) {
    static const char kPrefix[] = "Version ";
    std::string version = bios;
    if (version.compare(0, sizeof(kPrefix) - 1, kPrefix) == 0) version.erase(0, sizeof(kPrefix) - 1);
    std::string upper = version.substr(0, 5);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Only the first five characters are compared, after the prefix is removed.
    if (upper == "113-X") version.clear();
    return version;
}

std::string HardwareInfo::Utf16ToLocal(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr) return std::string();
    std::vector<wchar_t> wide;
    // An odd trailing byte is ignored, and the loop stops at the first NUL character.
    for (size_t i = 0; i + 1 < size; i += 2) {
        const wchar_t c = wchar_t(bytes[i] | bytes[i + 1] << 8);
        if (c == 0) break;
        wide.push_back(c);
    }
    if (wide.empty()) return std::string();
    // The first call measures the converted length; the second writes into a string of exactly
    // that size.
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string text(size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), &text[0], n, nullptr, nullptr);
    return text;
}
