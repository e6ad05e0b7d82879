/*
 * Reads and writes values under one root key chosen at construction or by SetRoot; until a root is
 * set every call answers false. Each call opens the subkey, does one operation and closes it
 * again, so no handle is held between calls. Reads fail rather than truncate when a value is
 * larger than the caller's buffer, and writes create missing subkeys.
 */
#include "Registry.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads value `name` of an open key into `buffer` of `size` bytes. The
// registry refuses values larger than the buffer.
bool QueryInto(HKEY key, const char* name, void* buffer, DWORD size, DWORD* read)
{
    // length goes in as the buffer size and comes back as the value's size; a value that did not
    // fit is treated as a failure.
    DWORD length = size;
    LONG rc = RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(buffer), &length);
    if (rc != ERROR_SUCCESS || length > size)
        return false;
    if (read)
        *read = length;
    return true;
}

}  // namespace

Registry::Registry() : m_rootSet(false), m_root(nullptr) {}

Registry::Registry(HKEY root) : m_rootSet(true), m_root(root) {}

Registry::~Registry() {}

void Registry::SetRoot(HKEY root)
{
    m_root = root;
    m_rootSet = true;
}

bool Registry::KeyExists(const char* subkey) const
{
    if (!m_rootSet)
        return false;
    HKEY key = nullptr;
    // Opening for reading is the test, so a key that exists but cannot be read reports false.
    if (RegOpenKeyExA(m_root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool Registry::ReadDword(const char* subkey, const char* name, DWORD& value) const
{
    DWORD read = 0;
    // Only a value of at most four bytes fits; a larger one, such as an eight-byte QWORD, fails
    // and leaves value unchanged.
    if (!ReadData(subkey, name, &read, sizeof read))
        return false;
    value = read;
    return true;
}

bool Registry::ReadData(const char* subkey, const char* name, void* buffer, DWORD size) const
{
    if (!m_rootSet || !buffer)
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    bool ok = QueryInto(key, name, buffer, size, nullptr);
    RegCloseKey(key);
    return ok;
}

bool Registry::ReadText(const char* subkey, const char* name, char* buffer, DWORD size) const
{
    if (!buffer || size == 0)
        return false;
    // Cleared before any other check so that every failing path, an unset root included, leaves an
    // empty string in buffer.
    std::memset(buffer, 0, size);
    if (!m_rootSet)
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD read = 0;
    bool ok = QueryInto(key, name, buffer, size, &read);
    RegCloseKey(key);
    // A value that fills the whole buffer without a terminating zero would
    // leave an unterminated text behind: treat it as too large.
    if (ok && read == size && buffer[size - 1] != '\0')
        ok = false;
    if (!ok)
        std::memset(buffer, 0, size);  // the registry may have left partial data
    return ok;
}

bool Registry::ReadString(const char* subkey, const char* name, std::string& text) const
{
    char buffer[1024];
    std::memset(buffer, 0, sizeof buffer);
    // At most 1023 bytes take data, so the last byte stays zero.
    bool ok = ReadData(subkey, name, buffer, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    // A failed read yields an empty text rather than whatever was partly copied.
    text = ok ? std::string(buffer) : std::string();
    return ok;
}

bool Registry::WriteDword(const char* subkey, const char* name, DWORD value)
{
    if (!m_rootSet)
        return false;
    // RegCreateKeyExA opens the subkey or creates it along with any missing parents, so writes
    // need no prior setup.
    HKEY key = nullptr;
    if (RegCreateKeyExA(m_root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG rc = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool Registry::WriteString(const char* subkey, const char* name, const char* text)
{
    if (!m_rootSet || !text)
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyExA(m_root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG rc = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             static_cast<DWORD>(std::strlen(text)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool Registry::WriteInt(const char* subkey, const char* name, int value)
{
    // Sixteen bytes hold any int: "-2147483648" is 11 characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // Stored as text, not as a DWORD, so ReadString and not ReadDword reads it back.
    return WriteString(subkey, name, text);
}

bool Registry::DeleteValue(const char* subkey, const char* name)
{
    if (!m_rootSet)
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, subkey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    LONG rc = RegDeleteValueA(key, name);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool Registry::EnumSubKey(const char* subkey, DWORD index, char* buffer, DWORD size) const
{
    if (!m_rootSet || !buffer || size == 0)
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, subkey, 0, KEY_ENUMERATE_SUB_KEYS, &key) != ERROR_SUCCESS)
        return false;
    // size counts the terminating zero and a name that does not fit makes the call fail; indexes
    // start at 0 and the call fails once index passes the last subkey.
    DWORD length = size;
    LONG rc = RegEnumKeyExA(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}
