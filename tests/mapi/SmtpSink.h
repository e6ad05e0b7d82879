// A small SMTP server on 127.0.0.1 for the mail tests. It listens on a free
// port, serves one connection at a time on a thread of its own and records
// every message it accepts. Stop (or the destructor) ends it.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "Include/win/Handles.h"
#include "Include/win/Lock.h"

class SmtpSink {
public:
    enum Mode {
        kAccept,      // a well-behaved server
        kRefuse,      // greets with 554 and closes
        kSilent,      // accepts connections and never answers
        kRejectRcpt,  // refuses every recipient with 550
    };

    struct Mail {
        std::string helo;
        std::string auth;  // the AUTH command line, if any
        std::string from;  // MAIL FROM path, without brackets
        std::vector<std::string> rcpts;
        std::string data;                                   // as sent, dot-stuffing undone, CRLF line ends
        std::string Header(const std::string& name) const;  // first field `name`
        std::string Body() const;                           // after the blank line
    };

    explicit SmtpSink(Mode mode = kAccept, bool offerAuth = false);
    ~SmtpSink();

    bool Start();
    void Stop();
    unsigned short Port() const { return m_port; }

    std::vector<Mail> Mails() const;
    std::vector<std::string> Lines() const;  // every command line received
    int Connections() const;
    // Waits until `count` connections have ended (or `ms` passed).
    bool WaitForSessions(int count, DWORD ms) const;

private:
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    static DWORD WINAPI ThreadMain(LPVOID self);
    void Run();
    void Serve(SOCKET s);
    bool ReadLine(SOCKET s, std::string& buffer, std::string& line);

    Mode m_mode;
    bool m_offerAuth;
    win::AutoSocket m_listen;
    unsigned short m_port;
    win::AutoHandle m_thread;
    win::AutoHandle m_stop;
    mutable win::CriticalSection m_lock;
    std::vector<Mail> m_mails;
    std::vector<std::string> m_lines;
    std::vector<win::AutoSocket> m_held;
    int m_connections;
    int m_ended;
};
