#include "Include/base/Registry.h"

#include <cstdio>
#include <cstring>

#include "Include/win/Handles.h"

namespace {

// Which stored types a read accepts: a number only from REG_DWORD, a text
// only from REG_SZ or REG_EXPAND_SZ; raw data from any type. A value of
// another type counts as absent, so "0" stored as text never reads as a
// number and a number never shows as text.
enum class Kind { Any, Number, Text };

bool TypeFits(Kind kind, DWORD type) {
    switch (kind) {
    case Kind::Number: return type == REG_DWORD;
    case Kind::Text: return type == REG_SZ || type == REG_EXPAND_SZ;
    default: return true;
    }
}

// Reads value `name` of an open key into `buffer` of `size` bytes. The
// registry refuses values larger than the buffer.
// The key `subkey` of `root` opened with `access`; empty when it cannot be.
win::AutoKey OpenKey(HKEY root, const char* subkey, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, access, &key) != ERROR_SUCCESS) return win::AutoKey();
    return win::AutoKey(key);
}

// The key `subkey` of `root`, made when missing, open for setting values.
win::AutoKey CreateKey(HKEY root, const char* subkey) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return win::AutoKey();
    return win::AutoKey(key);
}

bool QueryInto(HKEY key, const char* name, Kind kind, void* buffer, DWORD size, DWORD* read) {
    DWORD type = REG_NONE;
    DWORD length = 0;
    // The type first, so a value of the wrong type never reaches the buffer.
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &length) != ERROR_SUCCESS || !TypeFits(kind, type))
        return false;
    length = size;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, static_cast<BYTE*>(buffer), &length);
    if (rc != ERROR_SUCCESS || length > size || !TypeFits(kind, type)) return false;
    if (read) *read = length;
    return true;
}

bool ReadValue(bool rootSet, HKEY root, const char* subkey, const char* name, Kind kind, void* buffer, DWORD size,
               DWORD* read) {
    if (!rootSet || !buffer) return false;
    const win::AutoKey key = OpenKey(root, subkey, KEY_READ);
    if (!key.IsValid()) return false;
    bool ok = QueryInto(key, name, kind, buffer, size, read);
    return ok;
}

Registry::RefusalHook g_refusal = nullptr;

bool Refused(HKEY root, const char* subkey, const char* name) {
    if (!g_refusal || !g_refusal(root, subkey, name)) return false;
    SetLastError(ERROR_ACCESS_DENIED);
    return true;
}

}  // namespace

void Registry::SetRefusalHook(RefusalHook hook) { g_refusal = hook; }

Registry::Registry() : m_rootSet(false), m_root(nullptr) {}

Registry::Registry(HKEY root) : m_rootSet(true), m_root(root) {}

Registry::~Registry() {}

void Registry::SetRoot(HKEY root) {
    m_root = root;
    m_rootSet = true;
}

bool Registry::KeyExists(const char* subkey) const {
    if (!m_rootSet) return false;
    const win::AutoKey key = OpenKey(m_root, subkey, KEY_READ);
    if (!key.IsValid()) return false;
    return true;
}

bool Registry::ValueExists(const char* subkey, const char* name) const {
    if (!m_rootSet) return false;
    const win::AutoKey key = OpenKey(m_root, subkey, KEY_READ);
    if (!key.IsValid()) return false;
    const bool there = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    return there;
}

bool Registry::ReadDword(const char* subkey, const char* name, DWORD& value) const {
    DWORD number = 0, read = 0;
    if (!ReadValue(m_rootSet, m_root, subkey, name, Kind::Number, &number, sizeof number, &read) ||
        read != sizeof number)
        return false;
    value = number;
    return true;
}

bool Registry::ReadData(const char* subkey, const char* name, void* buffer, DWORD size) const {
    return ReadValue(m_rootSet, m_root, subkey, name, Kind::Any, buffer, size, nullptr);
}

bool Registry::ReadText(const char* subkey, const char* name, char* buffer, DWORD size) const {
    if (!buffer || size == 0) return false;
    std::memset(buffer, 0, size);
    DWORD read = 0;
    bool ok = ReadValue(m_rootSet, m_root, subkey, name, Kind::Text, buffer, size, &read);
    // A value that fills the whole buffer without a terminating zero would
    // leave an unterminated text behind: treat it as too large.
    if (ok && read == size && buffer[size - 1] != '\0') ok = false;
    if (!ok) std::memset(buffer, 0, size);  // the registry may have left partial data
    return ok;
}

bool Registry::ReadString(const char* subkey, const char* name, std::string& text) const {
    char buffer[1024];
    std::memset(buffer, 0, sizeof buffer);
    // At most 1023 bytes take data, so the last byte stays zero.
    bool ok = ReadValue(m_rootSet, m_root, subkey, name, Kind::Text, buffer, sizeof buffer - 1, nullptr);
    buffer[sizeof buffer - 1] = '\0';
    text = ok ? std::string(buffer) : std::string();
    return ok;
}

bool Registry::WriteDword(const char* subkey, const char* name, DWORD value) {
    if (!m_rootSet) return false;
    if (Refused(m_root, subkey, name)) return false;
    const win::AutoKey key = CreateKey(m_root, subkey);
    if (!key.IsValid()) return false;
    LONG rc = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    return rc == ERROR_SUCCESS;
}

bool Registry::WriteString(const char* subkey, const char* name, const char* text) {
    if (!m_rootSet || !text) return false;
    if (Refused(m_root, subkey, name)) return false;
    const win::AutoKey key = CreateKey(m_root, subkey);
    if (!key.IsValid()) return false;
    // With the terminating zero: Windows itself reads some of these values
    // (the Run key's), and expects it.
    LONG rc = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             static_cast<DWORD>(std::strlen(text) + 1));
    return rc == ERROR_SUCCESS;
}

bool Registry::WriteInt(const char* subkey, const char* name, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WriteString(subkey, name, text);
}

bool Registry::DeleteValue(const char* subkey, const char* name) {
    if (!m_rootSet) return false;
    if (Refused(m_root, subkey, name)) return false;
    const win::AutoKey key = OpenKey(m_root, subkey, KEY_ALL_ACCESS);
    if (!key.IsValid()) return false;
    LONG rc = RegDeleteValueA(key, name);
    return rc == ERROR_SUCCESS;
}

bool Registry::EnumSubKey(const char* subkey, DWORD index, char* buffer, DWORD size) const {
    if (!m_rootSet || !buffer || size == 0) return false;
    const win::AutoKey key = OpenKey(m_root, subkey, KEY_ENUMERATE_SUB_KEYS);
    if (!key.IsValid()) return false;
    DWORD length = size;
    LONG rc = RegEnumKeyExA(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    return rc == ERROR_SUCCESS;
}
