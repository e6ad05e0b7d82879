// One INI file read into memory once: its sections and keys in file order,
// looked up as the profile functions look them up.
//
// The rules the profile functions follow, kept here:
//   - lines end at CR, LF or CR LF; a leading UTF-8 byte-order mark is
//     skipped; a NUL ends its line;
//   - blanks around a line, a section name, a key and a value do not count;
//   - "[name]" starts a section (text after the ']' is ignored); keys before
//     the first section belong to the section "";
//   - a line starting with ';' is a comment, a line without '=' is no key;
//   - a value enclosed in a pair of the same quote (" or ') loses them;
//   - section and key names compare without regard to case; of two sections
//     of one name only the first is seen, of two keys the first wins.
// A missing or unreadable file reads as an empty document.
#pragma once

#include <string>
#include <vector>

class IniDocument {
public:
    // An empty document (no file).
    IniDocument() = default;
    // The file at path, read once.
    explicit IniDocument(const std::string& path);

    // The document that `text` describes (path names it in messages).
    static IniDocument FromText(const std::string& text, const std::string& path = std::string());

    const std::string& Path() const { return m_path; }
    // Whether something by that name exists (a folder or a file that
    // cannot be read is an empty document that exists).
    bool Exists() const { return m_exists; }

    // The section has at least one key.
    bool HasSection(const char* section) const;
    bool HasKey(const char* section, const char* key) const;
    // The value, or null when the key is missing.
    const std::string* Find(const char* section, const char* key) const;
    // The value, or def (trailing blanks removed; null as "") when missing.
    std::string GetString(const char* section, const char* key, const char* def) const;
    // A profile integer: def when missing or empty; else an optional sign
    // and decimal digits, or "0x" and hex digits, up to the first other
    // character, wrapping at 32 bits ("12abc" is 12, "abc" is 0).
    int GetInt(const char* section, const char* key, int def) const;
    // The keys of a section in file order (duplicates included).
    std::vector<std::string> Keys(const char* section) const;

    // The profile integer of a text, as GetInt reads a value.
    static int ProfileInt(const std::string& text);

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    void Parse(const std::string& text);
    const Section* FindSection(const char* section) const;

    std::string m_path;
    bool m_exists = false;
    std::vector<Section> m_sections;
};
