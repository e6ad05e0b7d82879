// The second line of a message about a damaged file: the file, then the
// section and key at fault and the text found there (none for a missing key).
#pragma once

#include <string>

inline std::string FileCause(const std::string& file, const std::string& section = std::string(),
                             const std::string& key = std::string(), const std::string& value = std::string()) {
    std::string cause = file;
    if (!section.empty()) cause += " [" + section + "]";
    if (!key.empty()) cause += " " + key;
    if (!value.empty()) cause += "=" + value;
    return cause;
}
