// TLS 1.2 over a connected stream, client side, with BearSSL. The server's
// certificate chain is judged by the system (CertCheck): BearSSL takes the
// server's key from the first certificate only after that check passed, so a
// refused chain ends the handshake before anything is sent.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

class TlsChannel {
public:
    // Moves raw bytes: the number moved (> 0), or -1 on error or timeout.
    typedef int (*ReadFn)(void* context, unsigned char* data, size_t length);
    typedef int (*WriteFn)(void* context, const unsigned char* data, size_t length);

    TlsChannel();
    ~TlsChannel();

    // Runs the handshake with `host` (the name the certificate must carry).
    bool Handshake(const std::string& host, ReadFn read, WriteFn write, void* context);
    bool Write(const std::string& data);
    // Up to `length` bytes of application data; <= 0 when closed or failed.
    int Read(char* data, size_t length);
    // Sends the closing alert (best effort).
    void Close();

    // Why the last step failed, in English.
    std::string Error() const;
    bool CertificateRefused() const;

private:
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    struct State;
    State* m_state;
};
