#include "Include/base/IniFile.h"

#include "Include/base/IniDocument.h"
#include "Include/base/Token.h"

#include <windows.h>

namespace {

// The longest value a read gives.
const size_t kMaxValue = 255;

}  // namespace

IniFile::IniFile(const std::string& path) : m_path(path) {}

IniFile::~IniFile() {}

const IniDocument& IniFile::Document() const {
    if (!m_document) m_document = std::make_shared<const IniDocument>(m_path);
    return *m_document;
}

std::string IniFile::GetString(const char* section, const char* key, const char* def) const {
    std::string value = Document().GetString(section, key, def);
    if (value.size() > kMaxValue) value.resize(kMaxValue);
    return value;
}

std::string IniFile::GetExpandedString(const char* section, const char* key, const char* def) const {
    return Token().Expand(GetString(section, key, def));
}

int IniFile::GetInt(const char* section, const char* key, int def) const {
    return Document().GetInt(section, key, def);
}

bool IniFile::WriteString(const char* section, const char* key, const char* value) {
    WritePrivateProfileStringA(section, key, value, m_path.c_str());
    // The profile functions of the 9x family keep writes in a cache: the file
    // is brought up to date before it is read again.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());
    m_document.reset();
    return true;
}
