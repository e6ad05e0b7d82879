// One SMTP conversation over Winsock, in the clear or inside TLS (implicit,
// or after STARTTLS). Every network step (the name lookup, connect, the TLS
// handshake, each reply, each send) is bounded by the timeout; a reply is read
// within one deadline however slowly its bytes arrive.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "mapi/SmtpSettings.h"
#include "Include/win/Handles.h"

class TlsChannel;

class SmtpClient {
public:
    explicit SmtpClient(const SmtpSettings& settings);
    virtual ~SmtpClient();  // closes the connection

    // Connects (with Security=tls, the handshake first) and reads a 220 greeting.
    bool Open();
    // EHLO (HELO when refused and no TLS is wanted), STARTTLS where asked for,
    // and with a user set, the login, which never goes out in the clear
    // unless AllowPlainLogin=1.
    bool Hello();
    // One message to one recipient; both addresses must be checked before.
    bool SendMessage(const std::string& to, const std::string& data);
    // RSET after a refused message, so the next one can start.
    bool Reset();
    // QUIT, then close.
    void Quit();

    // Reply code of the last reply; 0 when none arrived.
    int LastCode() const { return m_lastCode; }
    // The last reply's last line (or what went wrong when there was none),
    // without line breaks.
    std::string LastReply() const;
    // The failure is one that trying again will not mend (a refused
    // certificate, TLS or a login the server does not offer).
    bool Refused() const { return m_refused; }
    bool Encrypted() const { return m_tls != nullptr; }

private:
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    bool Connect();
    bool StartTls();
    int ReadReply(std::string* text);
    bool SendAll(const std::string& data);
    int ReceiveSome(char* data, size_t length);
    int Command(const std::string& line, std::string* text = nullptr);
    bool Login(const std::string& ehloReply);
    bool Fail(const std::string& why, bool refused);
    void Close();
    void StartStep();

    // Raw socket I/O under the current step's deadline (for TLS too).
    static int RawRead(void* self, unsigned char* data, size_t length);
    static int RawWrite(void* self, const unsigned char* data, size_t length);
    DWORD TimeLeft() const;

    SmtpSettings m_settings;
    win::AutoSocket m_socket;
    bool m_winsock;
    std::string m_buffer;  // received bytes not yet taken as reply lines
    int m_lastCode;
    std::string m_lastReply;
    std::string m_failure;
    bool m_refused;
    DWORD m_stepStart;
    TlsChannel* m_tls;
};

// Base64 of `data` (for the login).
std::string Base64(const std::string& data);
// The IPv4 address of `host` (dotted or a name), looked up within `timeoutMs`.
bool ResolveHost(const std::string& host, unsigned timeoutMs, unsigned long* address);
