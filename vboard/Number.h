// Number formats shared by the board description and vboardctl.
#pragma once

#include <cstdint>
#include <string>

namespace vboard {

class Number {
public:
    // "0x1F", "1Fh" hexadecimal, else decimal; whole text, no sign.
    static bool ParseValue(const std::string& text, uint32_t& value);
    // Hexadecimal with or without "0x" (device and register numbers).
    static bool ParseHex(const std::string& text, uint32_t& value);
    // Megahertz with up to two decimals ("275", "275.49") -> 10 kHz units.
    static bool ParseMhz(const std::string& text, uint32_t& units);
    // 10 kHz units -> "275.49".
    static std::string FormatMhz(uint32_t units);
    static std::string Lower(const std::string& text);
};

}  // namespace vboard
