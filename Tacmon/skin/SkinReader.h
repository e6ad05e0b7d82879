// Typed reads of a skin file: every string goes through the token expander,
// integers are read like profile integers (0 when missing).
#pragma once

#include "Include/base/IniFile.h"
#include "Tacmon/skin/SkinElement.h"

#include <windows.h>

#include <string>

class SkinReader {
public:
    explicit SkinReader(const std::string& path);
    virtual ~SkinReader();

    // Expanded string value, empty when missing.
    std::string String(const char* section, const char* key) const;
    // A bitmap file path (expanded); empty means no image.
    std::string Bitmap(const char* section, const char* key) const { return String(section, key); }
    int Int(const char* section, const char* key) const;
    // ParseRect of the expanded value; `rect` is left as described there.
    bool Rect(const char* section, const char* key, RECT& rect) const;
    // The display-button keys of one section (missing keys read as empty).
    SkinElement Element(const std::string& section) const;

    const std::string& Path() const { return m_ini.Path(); }
    const IniFile& Ini() const { return m_ini; }

    // The skin file named by `key` in section "IniInfo" of the root file
    // (expanded; empty when missing).
    static std::string RootValue(const std::string& rootIniPath, const char* key);

private:
    IniFile m_ini;
};
