/*
 * Thin typed layer over one IniFile: every string comes from GetExpandedString with an empty
 * default, integers default to 0, and Element gathers a display-button section key by key.
 */
#include "Tacmon/skin/SkinReader.h"

#include "Tacmon/skin/SkinRect.h"

SkinReader::SkinReader(const std::string& path) : m_ini(path) {}

SkinReader::~SkinReader() {}

std::string SkinReader::String(const char* section, const char* key) const {
    return m_ini.GetExpandedString(section, key, "");
}

int SkinReader::Int(const char* section, const char* key) const { return m_ini.GetInt(section, key, 0); }

bool SkinReader::Rect(const char* section, const char* key, RECT& rect) const {
    return ParseRect(String(section, key), rect);
}

SkinElement SkinReader::Element(const std::string& section) const {
    SkinElement e;
    const char* s = section.c_str();
    e.section = section;
    // Each key is read on its own, so a section that is missing entirely gives both positions
    // unparsed and all images empty.
    e.hasButtonPos = Rect(s, "BtnPos", e.buttonPos);
    e.buttonNormal = Bitmap(s, "BtnNormal");
    e.buttonDown = Bitmap(s, "BtnDown");
    e.buttonOver = Bitmap(s, "BtnOver");
    e.buttonDisable = Bitmap(s, "BtnDisable");
    e.buttonFocus = Bitmap(s, "BtnFocus");
    e.buttonMask = Bitmap(s, "BtnMask");
    e.hasAlertPos = Rect(s, "AlertPos", e.alertPos);
    e.alertOn = Bitmap(s, "AlertOn");
    e.alertNormal = Bitmap(s, "AlertNormal");
    e.alertDisable = Bitmap(s, "AlertDisable");
    e.alertMask = Bitmap(s, "AlertMask");
    return e;
}

std::string SkinReader::RootValue(const std::string& rootIniPath, const char* key) {
    // Opens the root file separately from any skin file.
    return IniFile(rootIniPath).GetExpandedString("IniInfo", key, "");
}
