/*
 * Parses and formats the numbers used in board text. ParseDigits is the shared core: it needs the
 * whole string to be digits of its base, at most 10 characters, within 32 bits. ParseMhz and
 * FormatMhz convert between megahertz text and hundredths of a megahertz.
 */
#include "vboard/Number.h"

#include <cstdio>

namespace vboard {

namespace {

bool ParseDigits(const std::string& text, uint32_t base, uint32_t& value) {
    // Ten characters is enough for 4294967295. Hexadecimal values are limited by the overflow
    // check instead.
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        uint32_t d;
        if (c >= '0' && c <= '9') d = uint32_t(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') d = uint32_t(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') d = uint32_t(c - 'A' + 10);
        else return false;
        v = v * base + d;
        // Checking after each digit keeps v within 32 bits before the next multiply, so the 64-bit
        // sum cannot overflow.
        if (v > 0xFFFFFFFFull) return false;
    }
    value = uint32_t(v);
    return true;
}

}  // namespace

bool Number::ParseValue(const std::string& text, uint32_t& value) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseDigits(text.substr(2), 16, value);
    // A lone "h" is too short for the suffix form, so it falls through to decimal and fails.
    if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H'))
        return ParseDigits(text.substr(0, text.size() - 1), 16, value);
    return ParseDigits(text, 10, value);
}

bool Number::ParseHex(const std::string& text, uint32_t& value) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseDigits(text.substr(2), 16, value);
    return ParseDigits(text, 16, value);
}

bool Number::ParseMhz(const std::string& text, uint32_t& units) {
    size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
    // Rejects "275." and "275.123".
    if (dot != std::string::npos && (frac.empty() || frac.size() > 2)) return false;
    uint32_t w = 0, f = 0;
    // The limit keeps w*100+99 within 32 bits.
    if (!ParseDigits(whole, 10, w) || w > 100000) return false;
    if (!frac.empty()) {
        if (!ParseDigits(frac, 10, f)) return false;
        // A single decimal means tenths: "275.4" becomes 27540 and "275.49" becomes 27549.
        if (frac.size() == 1) f *= 10;
    }
    units = w * 100 + f;
    return true;
}

std::string Number::FormatMhz(uint32_t units) {
    char buf[32];
    // 27540 prints as "275.40".
    std::snprintf(buf, sizeof buf, "%u.%02u", units / 100, units % 100);
    return buf;
}

std::string Number::Lower(const std::string& text) {
    std::string r = text;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

}  // namespace vboard
