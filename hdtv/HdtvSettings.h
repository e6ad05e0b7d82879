// The saved choice of the HDTV program: "HDTV.cfg" beside the program, holding
// exactly one byte, the port flags, in binary.
#pragma once

#include <string>

#include "hdtv/HdtvFlags.h"

class HdtvSettings {
public:
    static constexpr const char* kFileName = "HDTV.cfg";

    // The file in the program's folder.
    HdtvSettings();
    // The file in another folder (ending in a backslash).
    explicit HdtvSettings(const std::string& folder);

    // False when the file cannot be opened or does not hold exactly one
    // byte; flags is then unchanged. The unused bits come back set whatever
    // the file holds.
    bool LoadSettings(HdtvFlags& flags) const;
    // Creates or truncates the file and writes the one byte. On failure,
    // error (when given) receives the system's error code.
    bool SaveSettings(HdtvFlags flags, unsigned long* error = nullptr) const;

    const std::string& Path() const { return path; }

private:
    std::string path;
};
