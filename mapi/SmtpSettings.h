// Mail settings of the SMTP mail library, "MAPI32.ini". Each key is read from
// the user's own copy in the application-data folder (in "Orvo\VGA Clokra")
// first, then from the one beside the library:
//
//   [SMTP]
//   Server=mail.example.com     host name or dotted address (required)
//   Port=587                    default by Security: 587, 465 or 25
//   Security=starttls           starttls, tls (implicit, port 465) or none;
//                               without it port 465 means tls, 25 none, any
//                               other port starttls
//   AllowPlainLogin=0           1 lets a login go out with Security=none
//   From=alerts@example.com     sender address (required)
//   User=name                   optional login
//   Password=...                the login password, protected for the current
//                               user with CryptProtectData, as hexadecimal text
//   Timeout=5                   seconds per network step, 1 to 60, default 5
//   MinInterval=600             seconds between two mails of one subject to one
//                               recipient (more are sent as a digest); 0 sends
//                               each one
#pragma once

#include <string>
#include <vector>

#include "Include/base/IniReader.h"

struct SmtpSettings {
    enum Security { kNone, kStartTls, kTls };

    std::string server;
    unsigned short port = 587;
    Security security = kStartTls;
    bool securityValid = true;  // false for a Security value that is none of the three
    bool allowPlainLogin = false;
    std::string from;
    std::string user;
    std::string protectedPassword;  // hexadecimal CryptProtectData blob
    unsigned timeoutMs = 5000;
    unsigned minIntervalSeconds = 600;
    // Numbers that were not taken as they stood (not a whole number, or out
    // of range), each with the value used instead.
    std::vector<IniProblem> replaced;

    // Longest password the library stores and sends.
    static const size_t kMaxPassword = 255;

    // Reads the settings; missing keys keep their defaults, numbers that
    // cannot be taken are listed in `replaced`.
    static SmtpSettings Load(const std::string& iniPath);
    // Each key from the first of `paths` that holds it.
    static SmtpSettings Load(const std::vector<std::string>& paths);
    // The user's settings first, then `besideLibrary`.
    static SmtpSettings LoadFor(const std::string& besideLibrary);
    // A server and a usable sender address are set.
    bool IsConfigured() const;
    // What stops a delivery before any connection (empty when nothing does):
    // no server or sender, an unknown Security value, a login without TLS.
    std::string Problem() const;

    // "Orvo\VGA Clokra\MAPI32.ini" in the user's application-data folder;
    // empty when the system has no such folder.
    static std::string UserSettingsPath();

    // CryptProtectData for the current user, as hexadecimal text.
    static bool ProtectPassword(const std::string& clear, std::string& hex);
    // The reverse; false for text that is not a blob of this user.
    static bool UnprotectPassword(const std::string& hex, std::string& clear);
    // Writes a protected password (an empty one removes the key); false for
    // one longer than kMaxPassword.
    static bool StorePassword(const std::string& iniPath, const std::string& clear);
};

// "starttls", "tls" or "none".
const char* SecurityName(SmtpSettings::Security security);
