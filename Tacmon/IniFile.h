// One INI file bound by path, read and written key by key through the
// profile functions.
#pragma once

#include <string>

class IniFile {
public:
    explicit IniFile(const std::string& path);
    virtual ~IniFile();

    // At most 255 characters; `def` when the key is missing.
    std::string GetString(const char* section, const char* key, const char* def) const;
    // GetString, then token expansion (see Token).
    std::string GetExpandedString(const char* section, const char* key, const char* def) const;
    int GetInt(const char* section, const char* key, int def) const;
    // A null value deletes the key, a null key the whole section. Always true.
    bool WriteString(const char* section, const char* key, const char* value);

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
