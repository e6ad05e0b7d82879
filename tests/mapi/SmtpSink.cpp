#include "SmtpSink.h"

#include <utility>

namespace {

void SendText(SOCKET s, const std::string& text) { ::send(s, text.data(), static_cast<int>(text.size()), 0); }

std::string Path(const std::string& arg) {
    size_t lt = arg.find('<');
    size_t gt = arg.rfind('>');
    if (lt == std::string::npos || gt == std::string::npos || gt < lt) return arg;
    return arg.substr(lt + 1, gt - lt - 1);
}

// Only the line's characters are upper-cased, so the prefix must be written in capitals: "ehlo pc"
// matches "EHLO". A line shorter than the prefix never matches.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size() || ::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

// Scans header lines only up to the first empty line, so body text never matches. The name is
// compared case-sensitively with the colon directly after it, and one leading blank is dropped:
// "Subject: Hi" gives "Hi". Only the first line of a field is returned, and a missing field gives
// an empty string.
std::string SmtpSink::Mail::Header(const std::string& name) const {
    std::string want = name + ":";
    size_t pos = 0;
    while (pos < data.size()) {
        size_t eol = data.find("\r\n", pos);
        if (eol == std::string::npos) eol = data.size();
        std::string line = data.substr(pos, eol - pos);
        if (line.empty()) break;
        if (line.compare(0, want.size(), want) == 0) {
            std::string v = line.substr(want.size());
            if (!v.empty() && v[0] == ' ') v.erase(0, 1);
            return v;
        }
        pos = eol + 2;
    }
    return std::string();
}

std::string SmtpSink::Mail::Body() const {
    // Everything after the first CRLF CRLF; a mail without a blank line has an empty body.
    size_t blank = data.find("\r\n\r\n");
    return blank == std::string::npos ? std::string() : data.substr(blank + 4);
}

// The stop event is manual-reset and starts unset, so once Stop sets it, every later poll in Run
// and in ReadLine sees it. Each instance starts Winsock here and cleans it up in the destructor.
SmtpSink::SmtpSink(Mode mode, bool offerAuth)
    : m_mode(mode),
      m_offerAuth(offerAuth),
      m_port(0),
      m_stop(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_connections(0),
      m_ended(0) {
    WSADATA wsa;
    ::WSAStartup(MAKEWORD(2, 2), &wsa);
}

SmtpSink::~SmtpSink() {
    // Stop comes first, so the thread has finished with its sockets before Winsock is cleaned up.
    Stop();
    m_stop.Reset();
    ::WSACleanup();
}

bool SmtpSink::Start() {
    m_listen.Reset(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!m_listen.IsValid()) return false;
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = ::inet_addr("127.0.0.1");
    // Port 0 lets the system choose a free port. getsockname then reads the chosen port back in
    // network byte order, which is why ntohs is applied.
    addr.sin_port = 0;
    // With a backlog of 8, clients that connect while one session is being served wait in the
    // queue until Run accepts them.
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_listen, 8) != 0)
        return false;
    int len = sizeof(addr);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ::ntohs(addr.sin_port);
    DWORD id;
    // The thread gets this object's address, so Stop must join it before the object goes away. The
    // destructor does this.
    m_thread.Reset(::CreateThread(nullptr, 0, &SmtpSink::ThreadMain, this, 0, &id));
    return m_thread.IsValid();
}

void SmtpSink::Stop() {
    if (m_thread.IsValid()) {
        ::SetEvent(m_stop);
        ::WaitForSingleObject(m_thread, 10000);
        m_thread.Reset();
    }
    // The listening socket and the held silent connections are closed only after the thread has
    // ended, so Run never uses them while they close. Closing the held sockets is the point where
    // silent-mode clients see their connection end.
    m_listen.Reset();
    m_held.clear();
}

std::vector<SmtpSink::Mail> SmtpSink::Mails() const {
    // Returns a copy taken under the lock, so the caller can go through it while the server thread
    // keeps appending.
    const win::Guard lock(m_lock);
    return m_mails;
}

std::vector<std::string> SmtpSink::Lines() const {
    const win::Guard lock(m_lock);
    return m_lines;
}

int SmtpSink::Connections() const {
    const win::Guard lock(m_lock);
    return m_connections;
}

// Counts ended sessions, not accepted ones. In kSilent a connection counts as ended as soon as it
// is held.
bool SmtpSink::WaitForSessions(int count, DWORD ms) const {
    DWORD start = ::GetTickCount();
    for (;;) {
        {
            const win::Guard lock(m_lock);
            if (m_ended >= count) return true;
        }
        // Unsigned subtraction of tick counts still gives the right elapsed time when GetTickCount
        // wraps around.
        if (::GetTickCount() - start > ms) return false;
        ::Sleep(20);
    }
}

DWORD WINAPI SmtpSink::ThreadMain(LPVOID self) {
    static_cast<SmtpSink*>(self)->Run();
    return 0;
}

void SmtpSink::Run() {
    while (::WaitForSingleObject(m_stop, 0) != WAIT_OBJECT_0) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_listen, &readable);
        timeval tv = {0, 50 * 1000};
        // The 50 ms timeout brings the loop back to check the stop event even when no client
        // connects. Winsock ignores the first argument.
        if (::select(0, &readable, nullptr, nullptr, &tv) <= 0) continue;
        win::AutoSocket s(::accept(m_listen, nullptr, nullptr));
        if (!s.IsValid()) continue;
        {
            const win::Guard lock(m_lock);
            ++m_connections;
        }
        if (m_mode == kSilent) {
            // The socket stays open and is never read, so the client waits for a greeting that
            // never comes.
            m_held.push_back(std::move(s));  // answered never; closed by Stop
            const win::Guard lock(m_lock);
            ++m_ended;
            continue;
        }
        Serve(s);
        // The socket is closed before the session counts as ended, so a test returning from
        // WaitForSessions finds the connection already closed.
        s.Reset();
        const win::Guard lock(m_lock);
        ++m_ended;
    }
}

// buffer keeps any bytes after the returned line across calls, so several commands or data lines
// that arrive in one packet are handed out one at a time. Returns false on stop, on a select
// error, or when the peer closes or recv fails. Any partial line without CRLF is then left unused.
bool SmtpSink::ReadLine(SOCKET s, std::string& buffer, std::string& line) {
    for (;;) {
        size_t eol = buffer.find("\r\n");
        if (eol != std::string::npos) {
            line = buffer.substr(0, eol);
            buffer.erase(0, eol + 2);
            return true;
        }
        if (::WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0) return false;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval tv = {0, 50 * 1000};
        int r = ::select(0, &readable, nullptr, nullptr, &tv);
        if (r < 0) return false;
        if (r == 0) continue;
        char chunk[1024];
        int n = ::recv(s, chunk, sizeof(chunk), 0);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

void SmtpSink::Serve(SOCKET s) {
    // kRefuse sends 554 in place of the greeting and ends the session at once, so no lines are
    // recorded.
    if (m_mode == kRefuse) {
        SendText(s, "554 sink.test no service\r\n");
        return;
    }
    SendText(s, "220 sink.test ESMTP ready\r\n");
    std::string buffer, line;
    Mail mail;
    while (ReadLine(s, buffer, line)) {
        {
            const win::Guard lock(m_lock);
            m_lines.push_back(line);
        }
        if (StartsWithNoCase(line, "EHLO")) {
            // helo keeps everything after the keyword, including the separating blank.
            mail.helo = line.substr(4);
            SendText(s,
                     m_offerAuth ? "250-sink.test\r\n250 AUTH PLAIN LOGIN\r\n" : "250-sink.test\r\n250 8BITMIME\r\n");
        } else if (StartsWithNoCase(line, "HELO")) {
            mail.helo = line.substr(4);
            SendText(s, "250 sink.test\r\n");
        } else if (StartsWithNoCase(line, "AUTH")) {
            mail.auth = line;
            // Every AUTH line is accepted in one step and its credentials are not checked.
            SendText(s, "235 accepted\r\n");
        } else if (StartsWithNoCase(line, "MAIL FROM:")) {
            mail.from = Path(line.substr(10));
            // MAIL FROM starts a new transaction and clears the recipients. The same Mail object
            // serves every transaction of the session, so helo and auth carry over to later mails.
            mail.rcpts.clear();
            SendText(s, "250 ok\r\n");
        } else if (StartsWithNoCase(line, "RCPT TO:")) {
            // In kRejectRcpt, refused recipients are not recorded in the mail.
            if (m_mode == kRejectRcpt) {
                SendText(s, "550 no such user\r\n");
            } else {
                mail.rcpts.push_back(Path(line.substr(8)));
                SendText(s, "250 ok\r\n");
            }
        } else if (StartsWithNoCase(line, "DATA")) {
            SendText(s, "354 go ahead\r\n");
            std::string data;
            bool complete = false;
            // Data lines go into the mail only and are not added to m_lines, which holds commands
            // alone.
            while (ReadLine(s, buffer, line)) {
                if (line == ".") {
                    complete = true;
                    break;
                }
                // Undoes dot-stuffing: the line "..x" is stored as ".x".
                if (!line.empty() && line[0] == '.') line.erase(0, 1);
                data += line + "\r\n";
            }
            // If the connection ends before the lone ".", the mail is dropped and the session ends
            // without a reply.
            if (!complete) return;
            mail.data = data;
            {
                const win::Guard lock(m_lock);
                // The mail is stored before 250 is sent, so once the client has the reply, Mails()
                // already holds it.
                m_mails.push_back(mail);
            }
            SendText(s, "250 queued\r\n");
        } else if (StartsWithNoCase(line, "QUIT")) {
            SendText(s, "221 bye\r\n");
            return;
        } else if (StartsWithNoCase(line, "RSET") || StartsWithNoCase(line, "NOOP")) {
            SendText(s, "250 ok\r\n");
        } else {
            SendText(s, "500 unknown command\r\n");
        }
    }
}
