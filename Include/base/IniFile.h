// One INI file bound by path. Reads come from the file read once into memory
// (at the first read, and again after a write); writes go key by key through
// the profile functions.
#pragma once

#include <memory>
#include <string>

class IniDocument;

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
    // The file as read (read now when it was not yet).
    const IniDocument& Document() const;

private:
    std::string m_path;
    mutable std::shared_ptr<const IniDocument> m_document;
};
