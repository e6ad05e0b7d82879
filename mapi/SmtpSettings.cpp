/*
 * Reads the [SMTP] section from a list of INI files, taking each key from the first file that
 * holds it, and turns the text into checked SmtpSettings. Numbers are clamped or defaulted, and
 * each value not taken as written is added to replaced with its file, key, text and reason.
 * Security and port decide each other when only one is given. Passwords are protected per Windows
 * user through CryptProtectData, looked up in crypt32 at run time, and stored as uppercase hex.
 */
#include "mapi/SmtpSettings.h"

#include <windows.h>
#include <shlobj.h>
#include <wincrypt.h>

#include <vector>

#include "Include/base/IniDocument.h"
#include "Include/base/IniReader.h"
#include "Include/win/Handles.h"
#include "Include/win/SystemImport.h"
#include "mapi/SmtpMessage.h"

namespace {

// The data protection calls exist from Windows 2000 on; without them no
// password can be stored or read.
using ProtectFn = BOOL(WINAPI*)(DATA_BLOB*, LPCWSTR, DATA_BLOB*, PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD, DATA_BLOB*);
using UnprotectFn = BOOL(WINAPI*)(DATA_BLOB*, LPWSTR*, DATA_BLOB*, PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD,
                                  DATA_BLOB*);

const char kSection[] = "SMTP";

// The longest value taken: room for the protected form of the longest
// password, and more.
const size_t kMaxValue = 4095;

// The first file that holds the key, or null.
const IniDocument* Holder(const std::vector<IniDocument>& files, const char* key) {
    for (const IniDocument& file : files)
        if (file.Find(kSection, key)) return &file;
    return nullptr;
}

// Each key from the first file that has it.
std::string ReadString(const std::vector<IniDocument>& files, const char* key) {
    const IniDocument* file = Holder(files, key);
    // The value is cut to kMaxValue, then the blanks and tabs at its ends are trimmed.
    return file ? smtpmessage::Trim(file->Find(kSection, key)->substr(0, kMaxValue)) : std::string();
}

// A whole number of at most a million either way, or `fallback` for an empty
// or missing key. Anything else is reported and gives `fallback` too.
int ReadInt(const std::vector<IniDocument>& files, const char* key, int fallback, std::vector<IniProblem>& replaced) {
    const std::string text = ReadString(files, key);
    if (text.empty()) return fallback;
    int value = 0;
    // An empty result means a number within ±1000000 now held in value; otherwise the reason is
    // recorded with the file that held the key.
    const std::string problem = IniReader::WholeProblem(&text, -1000000, 1000000, value);
    if (problem.empty()) return value;
    replaced.push_back({Holder(files, key)->Path(), kSection, key, text, problem + ", the default taken"});
    return fallback;
}

// Reports a number that was read but not taken as it stood.
void Report(const std::vector<IniDocument>& files, const char* key, const std::string& problem,
            std::vector<IniProblem>& replaced) {
    // Nothing is recorded when no file holds the key.
    const IniDocument* file = Holder(files, key);
    if (file) replaced.push_back({file->Path(), kSection, key, ReadString(files, key), problem});
}

bool SameText(const std::string& a, const char* b) { return ::lstrcmpiA(a.c_str(), b) == 0; }

const char kHex[] = "0123456789ABCDEF";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

SmtpSettings SmtpSettings::Load(const std::string& iniPath) { return Load(std::vector<std::string>{iniPath}); }

// Each IniDocument is parsed once and reused for every key; empty paths are skipped, so a missing
// user folder just drops that file.
SmtpSettings SmtpSettings::Load(const std::vector<std::string>& files) {
    // Each file is read once.
    std::vector<IniDocument> paths;
    for (const std::string& path : files) {
        if (!path.empty()) paths.emplace_back(path);
    }
    SmtpSettings s;
    s.server = ReadString(paths, "Server");
    s.from = ReadString(paths, "From");
    s.user = ReadString(paths, "User");
    s.protectedPassword = ReadString(paths, "Password");
    int port = ReadInt(paths, "Port", 0, s.replaced);
    // port is 0 for an empty or unreadable key; values outside 1..65535 are not taken.
    bool portSet = port > 0 && port < 65536;
    std::string security = ReadString(paths, "Security");
    // An explicit Security name wins. An unknown one clears securityValid and leaves the member's
    // default, which Problem then reports. Without a name, port 465 means tls and 25 means none.
    if (SameText(security, "starttls")) s.security = kStartTls;
    else if (SameText(security, "tls")) s.security = kTls;
    else if (SameText(security, "none")) s.security = kNone;
    else if (!security.empty()) s.securityValid = false;
    else if (port == 465) s.security = kTls;
    else if (port == 25) s.security = kNone;
    // Without a usable port, security picks one: tls 465, none 25, otherwise 587. Security=tls
    // with no Port gives 465; Port=70000 is reported along with the port taken instead.
    s.port = portSet ? static_cast<unsigned short>(port) : s.security == kTls ? 465 : s.security == kNone ? 25 : 587;
    if (!portSet && port != 0)
        Report(paths, "Port", "not within 1..65535, " + std::to_string(s.port) + " taken", s.replaced);
    // Plain login is allowed only for exactly 1.
    s.allowPlainLogin = ReadInt(paths, "AllowPlainLogin", 0, s.replaced) == 1;
    int interval = ReadInt(paths, "MinInterval", 600, s.replaced);
    // A negative interval falls back to 600 seconds; one longer than a day is cut to 86400.
    s.minIntervalSeconds = interval < 0 ? 600u : interval > 86400 ? 86400u : static_cast<unsigned>(interval);
    if (interval < 0 || interval > 86400)
        Report(paths, "MinInterval", "not within 0..86400, " + std::to_string(s.minIntervalSeconds) + " taken",
               s.replaced);
    const int timeout = ReadInt(paths, "Timeout", 5, s.replaced);
    // Timeout=0 gives 1 and 120 gives 60 seconds, both reported; the result is kept in
    // milliseconds.
    const int seconds = timeout < 1 ? 1 : timeout > 60 ? 60 : timeout;
    if (seconds != timeout)
        Report(paths, "Timeout", "not within 1..60, " + std::to_string(seconds) + " taken", s.replaced);
    s.timeoutMs = static_cast<unsigned>(seconds) * 1000u;
    return s;
}

SmtpSettings SmtpSettings::LoadFor(const std::string& besideLibrary) {
    // The user's file comes first, so its keys override those beside the library.
    return Load(std::vector<std::string>{UserSettingsPath(), besideLibrary});
}

bool SmtpSettings::IsConfigured() const { return !server.empty() && smtpmessage::IsValidAddress(from); }

// Returns the first problem found, in this order, or empty text when the settings are usable.
std::string SmtpSettings::Problem() const {
    if (server.empty()) return "no Server set";
    if (!smtpmessage::IsValidAddress(from)) return "no valid From address set";
    if (!securityValid) return "Security must be starttls, tls or none";
    if (security == kNone && !user.empty() && !allowPlainLogin)
        return "a login needs TLS (Security=starttls or tls), or AllowPlainLogin=1";
    return std::string();
}

// Empty when the application data folder is not found; a backslash is added only when missing.
std::string SmtpSettings::UserSettingsPath() {
    char folder[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathA(nullptr, folder, CSIDL_APPDATA, FALSE) || !folder[0]) return std::string();
    std::string path = folder;
    if (path[path.size() - 1] != '\\') path += '\\';
    return path + "Orvo\\VGA Clokra\\MAPI32.ini";
}

// Any value other than kTls or kNone is named starttls.
const char* SecurityName(SmtpSettings::Security security) {
    return security == SmtpSettings::kTls ? "tls" : security == SmtpSettings::kNone ? "none" : "starttls";
}

// CRYPTPROTECT_UI_FORBIDDEN keeps the call from prompting. The protected bytes, freed through
// AutoLocal, become two uppercase hex digits each, e.g. 0x3C as "3C". Fails when crypt32 lacks the
// function.
bool SmtpSettings::ProtectPassword(const std::string& clear, std::string& hex) {
    hex.clear();
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(clear.data()));
    in.cbData = static_cast<DWORD>(clear.size());
    DATA_BLOB out = {};
    auto protect = win::SystemFunction<ProtectFn>("crypt32.dll", "CryptProtectData");
    if (!protect || !protect(&in, L"SMTP", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
    const win::AutoLocal<BYTE> owned(out.pbData);
    hex.reserve(out.cbData * 2);
    for (DWORD i = 0; i < out.cbData; ++i) {
        hex += kHex[out.pbData[i] >> 4];
        hex += kHex[out.pbData[i] & 15];
    }
    return true;
}

bool SmtpSettings::UnprotectPassword(const std::string& hex, std::string& clear) {
    clear.clear();
    // Empty or odd-length text, or any character that is not a hex digit, fails before decryption
    // is tried.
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
    auto unprotect = win::SystemFunction<UnprotectFn>("crypt32.dll", "CryptUnprotectData");
    if (!unprotect || !unprotect(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    const win::AutoLocal<BYTE> owned(out.pbData);
    // The clear text is copied out and the system buffer zeroed before AutoLocal frees it.
    clear.assign(reinterpret_cast<char*>(out.pbData), out.cbData);
    ::SecureZeroMemory(out.pbData, out.cbData);
    return true;
}

// A password longer than kMaxPassword is refused before anything is written. An empty one passes a
// null value, which deletes the Password key. Only the key's write decides the result.
bool SmtpSettings::StorePassword(const std::string& iniPath, const std::string& clear) {
    if (clear.size() > kMaxPassword) return false;
    std::string hex;
    if (!clear.empty() && !ProtectPassword(clear, hex)) return false;
    const bool ok = ::WritePrivateProfileStringA(kSection, "Password", clear.empty() ? nullptr : hex.c_str(),
                                                 iniPath.c_str()) != FALSE;
    // The settings are read from the file itself: the profile cache of the
    // 9x family is written out.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, iniPath.c_str());
    return ok;
}
