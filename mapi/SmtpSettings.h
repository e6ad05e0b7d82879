// Mail settings of the SMTP mail library, kept in "MAPI32.ini" beside it:
//
//   [SMTP]
//   Server=mail.example.com     host name or dotted address (required)
//   Port=25                     default 25
//   From=alerts@example.com     sender address (required)
//   User=name                   optional login
//   Password=...                the login password, protected for the current
//                               user with CryptProtectData, as hexadecimal text
//   Timeout=5                   seconds per network step, 1 to 60, default 5
#pragma once

#include <string>

struct SmtpSettings {
    std::string server;
    unsigned short port = 25;
    std::string from;
    std::string user;
    std::string protectedPassword;  // hexadecimal CryptProtectData blob
    unsigned timeoutMs = 5000;

    // Reads the settings; missing keys keep their defaults.
    static SmtpSettings Load(const std::string& iniPath);
    // A server and a usable sender address are set.
    bool IsConfigured() const;

    // CryptProtectData for the current user, as hexadecimal text.
    static bool ProtectPassword(const std::string& clear, std::string& hex);
    // The reverse; false for text that is not a blob of this user.
    static bool UnprotectPassword(const std::string& hex, std::string& clear);
    // Writes a protected password (an empty one removes the key).
    static bool StorePassword(const std::string& iniPath, const std::string& clear);
};
