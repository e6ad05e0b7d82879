/*
 * Parses skin rectangles field by field: ParseRect splits the text at commas and hands each field
 * to ParseSkinInt.
 */
#include "Tacmon/skin/SkinRect.h"

#include <climits>

int ParseSkinInt(const std::string& text) {
    size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    long long value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        // Digits stop counting once the value passes INT_MAX + 1, which keeps the long long from
        // overflowing; "99999999999" still saturates to INT_MAX below.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[p] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool ParseRect(const std::string& text, RECT& rect) {
    LONG* fields[3] = {&rect.left, &rect.top, &rect.right};
    std::string rest = text;
    for (LONG* field : fields) {
        const size_t comma = rest.find(',');
        if (comma == std::string::npos) return false;
        *field = ParseSkinInt(rest.substr(0, comma));
        rest.erase(0, comma + 1);
    }
    // Everything after the third comma goes to bottom.
    rect.bottom = ParseSkinInt(rest);
    return true;
}
