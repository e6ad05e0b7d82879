// Small text helpers shared by the programs and libraries (header only, so
// the libraries that link nothing of the suite can use them too).
#pragma once

#include <string>

namespace str {

// Blanks at the ends of a line of a settings file or a typed field.
constexpr const char kBlanks[] = " \t\r\n";

// `value` without the characters of `blanks` at either end; empty when it
// has nothing else.
inline std::string Trim(const std::string& value, const char* blanks = kBlanks) {
    const size_t first = value.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

}  // namespace str
