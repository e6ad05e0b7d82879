/*
 * Checks values read from an IniDocument and gathers each failure as an IniProblem instead of
 * stopping. Whole looks the key up, WholeProblem parses it with ParseWhole and tests the range,
 * and Report records the path, section, key, text and problem. Callers read Problems afterwards.
 */
#include "Include/base/IniReader.h"

#include <climits>

std::string IniProblem::Text() const {
    std::string text = file;
    if (!section.empty()) text += " [" + section + "]";
    if (!key.empty()) text += " " + key;
    return text + ": " + problem;
}

bool IniReader::File() {
    if (m_ini.Exists()) return true;
    Report("", "", "", "file missing");
    return false;
}

bool IniReader::Whole(const char* section, const char* key, int lo, int hi, bool required, int& value) {
    const std::string* text = m_ini.Find(section, key);
    // An optional key that is absent reports nothing and leaves value unchanged.
    if (!text && !required) return true;
    const std::string problem = WholeProblem(text, lo, hi, value);
    if (problem.empty()) return true;
    Report(section, key, text ? *text : std::string(), problem);
    return false;
}

void IniReader::Report(const char* section, const char* key, const std::string& value, const std::string& problem) {
    m_problems.push_back({m_ini.Path(), section ? section : "", key ? key : "", value, problem});
}

std::string IniReader::WholeProblem(const std::string* text, int lo, int hi, int& value) {
    if (!text) return "missing";
    int n = 0;
    if (!ParseWhole(text->c_str(), n)) return "\"" + *text + "\" is not a whole number";
    if (n < lo || n > hi) return "\"" + *text + "\" is not within " + std::to_string(lo) + ".." + std::to_string(hi);
    value = n;
    return std::string();
}

bool IniReader::ParseWhole(const char* text, int& value) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    if (*text < '0' || *text > '9') return false;
    long long n = 0;
    while (*text >= '0' && *text <= '9') {
        n = n * 10 + (*text++ - '0');
        // Stopping past 2147483648, the size of INT_MIN, keeps long digit runs from overflowing.
        // That value itself passes here and survives only when negative, so "-2147483648" gives
        // INT_MIN and "2147483648" fails.
        if (n > 2147483648LL) return false;
    }
    while (*text == ' ' || *text == '\t') ++text;
    // Anything after the trailing blanks, as in "12abc", makes the text no whole number.
    if (*text) return false;
    if (negative) n = -n;
    if (n > INT_MAX || n < INT_MIN) return false;
    value = static_cast<int>(n);
    return true;
}
