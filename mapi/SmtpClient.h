// One SMTP conversation over Winsock. Every network step (connect, each
// reply, each send) is bounded by the timeout; a reply is read within one
// deadline however slowly its bytes arrive.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "SmtpSettings.h"

class SmtpClient {
public:
    explicit SmtpClient(const SmtpSettings& settings);
    virtual ~SmtpClient();  // closes the connection

    // Connects and reads a 220 greeting.
    bool Open();
    // EHLO (HELO when refused) and, with a user set, the login.
    bool Hello();
    // One message to one recipient; both addresses must be checked before.
    bool SendMessage(const std::string& to, const std::string& data);
    // QUIT, then close.
    void Quit();

    // Reply code of the last reply; 0 when none arrived.
    int LastCode() const { return m_lastCode; }

private:
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    bool Connect();
    int ReadReply(std::string* text);
    bool SendAll(const std::string& data);
    int Command(const std::string& line, std::string* text = nullptr);
    bool Login(const std::string& ehloReply);
    void Close();

    SmtpSettings m_settings;
    SOCKET m_socket;
    bool m_winsock;
    std::string m_buffer;  // received bytes not yet taken as reply lines
    int m_lastCode;
};

// Base64 of `data` (for the login).
std::string Base64(const std::string& data);
