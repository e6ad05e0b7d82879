/*
 * Reads a profile-format settings file into sections of key/value entries kept in file order.
 * Names compare without regard to ASCII case, the first matching section and key win, and missing
 * values fall back to the caller's default. A file that exists but cannot be read, or is larger
 * than kMaxFileSize, gives an empty document; FromText parses given text without touching the
 * disk.
 */
#include "Include/base/IniDocument.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "Include/base/Text.h"
#include "Include/win/Handles.h"

namespace {

// The size a profile file may have; a larger one is not a settings file.
const DWORD kMaxFileSize = 16 * 1024 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The text between `begin` and `end` without the blanks of IsBlank.
std::string Trim(const char* begin, const char* end) { return str::Trim(std::string(begin, end), " \t\v\f"); }

// ASCII only: bytes outside A to Z, accented letters included, compare exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    // Shared for writing too, so a file another program holds open can still be read.
    win::AutoHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    DWORD high = 0;
    const DWORD size = ::GetFileSize(file.Get(), &high);
    // A size needing the high DWORD is 4 GiB or more and is refused along with anything over
    // kMaxFileSize.
    if (size == INVALID_FILE_SIZE || high != 0 || size > kMaxFileSize) return false;
    text.resize(size);
    DWORD read = 0;
    if (size && !::ReadFile(file.Get(), &text[0], size, &read, nullptr)) return false;
    // An empty file skips ReadFile and yields empty text; a short read keeps only the bytes
    // received.
    text.resize(read);
    return true;
}

}  // namespace

IniDocument::IniDocument(const std::string& path) : m_path(path) {
    std::string text;
    if (ReadWholeFile(path, text)) {
        m_exists = true;
        Parse(text);
    } else {
        // Something by that name that cannot be read (a folder, a locked
        // file) reads as empty, as the profile functions read it.
        m_exists = ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
}

IniDocument IniDocument::FromText(const std::string& text, const std::string& path) {
    IniDocument doc;
    doc.m_path = path;
    doc.m_exists = true;
    doc.Parse(text);
    return doc;
}

void IniDocument::Parse(const std::string& text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    // A UTF-8 byte-order mark is skipped; the rest is used byte for byte.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) p += 3;
    Section* current = nullptr;
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n') ++lineEnd;
        const char* next = lineEnd;
        if (next < end && *next == '\r') ++next;
        // A CR LF pair ends one line; a lone CR or LF also ends a line, so LF CR counts as two
        // line ends.
        if (next < end && *next == '\n' && (next == lineEnd || next[-1] == '\r')) ++next;
        // A NUL ends the line's text.
        const char* stop = static_cast<const char*>(std::memchr(p, '\0', lineEnd - p));
        if (!stop) stop = lineEnd;
        while (p < stop && IsBlank(*p)) ++p;
        if (p < stop && *p == '[') {
            const char* close = static_cast<const char*>(std::memchr(p, ']', stop - p));
            // A line with [ but no ] is ignored, neither header nor entry; a repeated header adds
            // a further section, but lookups only find the first.
            if (close) {
                m_sections.push_back(Section{Trim(p + 1, close), {}});
                current = &m_sections.back();
            }
        } else if (p < stop && *p != ';') {
            const char* eq = static_cast<const char*>(std::memchr(p, '=', stop - p));
            if (eq) {
                // Keys before any header go into a section with an empty name, created by the
                // first such key.
                if (!current) {
                    m_sections.push_back(Section{std::string(), {}});
                    current = &m_sections.back();
                }
                std::string value = Trim(eq + 1, stop);
                // One pair of matching quotes around the whole value is removed: "a b" in double
                // quotes gives a b, while a value opened by " and closed by ' keeps both marks.
                if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
                    value = value.substr(1, value.size() - 2);
                // The key is the text before the first =, so values may contain further = signs.
                current->entries.push_back(Entry{Trim(p, eq), value});
            }
        }
        p = next;
    }
}

const IniDocument::Section* IniDocument::FindSection(const char* section) const {
    if (!section) section = "";
    for (const Section& s : m_sections) {
        if (SameName(s.name, section)) return &s;
    }
    return nullptr;
}

bool IniDocument::HasSection(const char* section) const {
    const Section* s = FindSection(section);
    // A header with no entries counts as missing.
    return s && !s->entries.empty();
}

bool IniDocument::HasKey(const char* section, const char* key) const { return Find(section, key) != nullptr; }

const std::string* IniDocument::Find(const char* section, const char* key) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    if (!key) key = "";
    for (const Entry& e : s->entries) {
        if (SameName(e.key, key)) return &e.value;
    }
    return nullptr;
}

std::string IniDocument::GetString(const char* section, const char* key, const char* def) const {
    if (const std::string* value = Find(section, key)) return *value;
    std::string text = def ? def : "";
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    return text;
}

int IniDocument::GetInt(const char* section, const char* key, int def) const {
    const std::string* value = Find(section, key);
    // An empty value gives the default, but non-numeric text gives 0 from ProfileInt.
    if (!value || value->empty()) return def;
    return ProfileInt(*value);
}

int IniDocument::ProfileInt(const std::string& text) {
    const char* p = text.c_str();
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    uint32_t n = 0;
    // Only a lower-case x selects hex: "0x1F" is 31, while "0X1F" stops at the X and gives 0.
    if (p[0] == '0' && p[1] == 'x') {
        for (p += 2;; ++p) {
            int digit;
            if (*p >= '0' && *p <= '9') digit = *p - '0';
            else if (*p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
            else if (*p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
            else break;
            n = n * 16 + static_cast<uint32_t>(digit);
        }
    } else {
        for (; *p >= '0' && *p <= '9'; ++p) n = n * 10 + static_cast<uint32_t>(*p - '0');
    }
    // Negation and overflow wrap modulo 2^32: "-0x10" gives 0xFFFFFFF0, which is -16.
    if (negative) n = 0u - n;
    return static_cast<int>(n);
}

std::vector<std::string> IniDocument::Keys(const char* section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section)) {
        // Keys come in file order, duplicates included, from the first matching section only.
        for (const Entry& e : s->entries) keys.push_back(e.key);
    }
    return keys;
}
