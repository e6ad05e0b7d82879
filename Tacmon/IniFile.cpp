/*
 * Wraps the Win32 private-profile functions for one file path; each call goes to the file, and
 * nothing is cached.
 */
#include "IniFile.h"

#include "Token.h"

#include <windows.h>

IniFile::IniFile(const std::string& path) : m_path(path) {}

IniFile::~IniFile() {}

std::string IniFile::GetString(const char* section, const char* key, const char* def) const
{
    char buffer[256];
    buffer[0] = '\0';
    DWORD n = GetPrivateProfileStringA(section, key, def ? def : "", buffer, sizeof buffer,
                                       m_path.c_str());
    // A missing key with a null or empty default yields an empty string, as does a stored empty
    // value.
    if (n == 0)
        return std::string();
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer);
}

std::string IniFile::GetExpandedString(const char* section, const char* key, const char* def) const
{
    return Token().Expand(GetString(section, key, def));
}

int IniFile::GetInt(const char* section, const char* key, int def) const
{
    return static_cast<int>(GetPrivateProfileIntA(section, key, def, m_path.c_str()));
}

bool IniFile::WriteString(const char* section, const char* key, const char* value)
{
    WritePrivateProfileStringA(section, key, value, m_path.c_str());
    return true;
}
