#include "SmtpSettings.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstdlib>
#include <vector>

#include "SmtpMessage.h"

namespace {

const char kSection[] = "SMTP";

std::string ReadString(const std::string& path, const char* key) {
    char buf[512] = {};
    DWORD n = ::GetPrivateProfileStringA(kSection, key, "", buf, sizeof(buf), path.c_str());
    return std::string(buf, n);
}

const char kHex[] = "0123456789ABCDEF";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

SmtpSettings SmtpSettings::Load(const std::string& iniPath) {
    SmtpSettings s;
    s.server = ReadString(iniPath, "Server");
    s.from = ReadString(iniPath, "From");
    s.user = ReadString(iniPath, "User");
    s.protectedPassword = ReadString(iniPath, "Password");
    int port = static_cast<int>(::GetPrivateProfileIntA(kSection, "Port", 25, iniPath.c_str()));
    if (port > 0 && port < 65536) s.port = static_cast<unsigned short>(port);
    int timeout = static_cast<int>(::GetPrivateProfileIntA(kSection, "Timeout", 5, iniPath.c_str()));
    if (timeout < 1) timeout = 1;
    if (timeout > 60) timeout = 60;
    s.timeoutMs = static_cast<unsigned>(timeout) * 1000u;
    return s;
}

bool SmtpSettings::IsConfigured() const {
    return !server.empty() && smtpmessage::IsValidAddress(from);
}

bool SmtpSettings::ProtectPassword(const std::string& clear, std::string& hex) {
    hex.clear();
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(clear.data()));
    in.cbData = static_cast<DWORD>(clear.size());
    DATA_BLOB out = {};
    if (!::CryptProtectData(&in, L"SMTP", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    hex.reserve(out.cbData * 2);
    for (DWORD i = 0; i < out.cbData; ++i) {
        hex += kHex[out.pbData[i] >> 4];
        hex += kHex[out.pbData[i] & 15];
    }
    ::LocalFree(out.pbData);
    return true;
}

bool SmtpSettings::UnprotectPassword(const std::string& hex, std::string& clear) {
    clear.clear();
    if (hex.empty() || hex.size() % 2) return false;
    std::vector<BYTE> blob(hex.size() / 2);
    for (size_t i = 0; i < blob.size(); ++i) {
        int hi = HexDigit(hex[2 * i]);
        int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        blob[i] = static_cast<BYTE>(hi * 16 + lo);
    }
    DATA_BLOB in;
    in.pbData = blob.data();
    in.cbData = static_cast<DWORD>(blob.size());
    DATA_BLOB out = {};
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    clear.assign(reinterpret_cast<char*>(out.pbData), out.cbData);
    ::SecureZeroMemory(out.pbData, out.cbData);
    ::LocalFree(out.pbData);
    return true;
}

bool SmtpSettings::StorePassword(const std::string& iniPath, const std::string& clear) {
    if (clear.empty())
        return ::WritePrivateProfileStringA(kSection, "Password", nullptr, iniPath.c_str()) != FALSE;
    std::string hex;
    if (!ProtectPassword(clear, hex)) return false;
    return ::WritePrivateProfileStringA(kSection, "Password", hex.c_str(), iniPath.c_str()) != FALSE;
}
