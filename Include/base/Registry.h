// Thin wrapper over the registry: one root key, and every call opens or
// creates a subkey below it, does one thing and closes it again.
#pragma once

#include <windows.h>
#include <string>

class Registry {
public:
    // Test seam: when set, a write or delete for which it answers true is
    // refused as Windows refuses a user without the right to change it.
    typedef bool (*RefusalHook)(HKEY root, const char* subkey, const char* name);
    static void SetRefusalHook(RefusalHook hook);

    Registry();  // no root: every call fails until SetRoot
    explicit Registry(HKEY root);
    virtual ~Registry();

    void SetRoot(HKEY root);

    bool KeyExists(const char* subkey) const;
    // Whether the value is there, whatever its type and size.
    bool ValueExists(const char* subkey, const char* name) const;
    // `value` is left unchanged when the read fails. Only a REG_DWORD value
    // reads; one of another type counts as absent.
    bool ReadDword(const char* subkey, const char* name, DWORD& value) const;
    // Never writes past `size` bytes.
    bool ReadData(const char* subkey, const char* name, void* buffer, DWORD size) const;
    // Clears the buffer first; a failed read leaves it all zero. A successful
    // read always leaves a terminated text in the buffer.
    bool ReadText(const char* subkey, const char* name, char* buffer, DWORD size) const;
    // Values of up to 1023 bytes; `text` is empty when the read fails. Texts
    // (ReadText, ReadString) read only from REG_SZ and REG_EXPAND_SZ values.
    bool ReadString(const char* subkey, const char* name, std::string& text) const;

    bool WriteDword(const char* subkey, const char* name, DWORD value);
    // REG_SZ with the text's bytes and its terminating zero.
    bool WriteString(const char* subkey, const char* name, const char* text);
    bool WriteInt(const char* subkey, const char* name, int value);
    bool DeleteValue(const char* subkey, const char* name);
    // Name of subkey number `index` (0-based); false past the last one.
    bool EnumSubKey(const char* subkey, DWORD index, char* buffer, DWORD size) const;

private:
    bool m_rootSet;
    HKEY m_root;
};
