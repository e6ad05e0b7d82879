/*
 * Drives one SMTP session over a non-blocking Winsock socket. Open connects, first doing a TLS
 * handshake when Security is tls, and waits for the 220 greeting. Hello sends EHLO, then STARTTLS
 * and the login where settings ask for them; SendMessage runs MAIL FROM, RCPT TO and DATA, and
 * Quit ends the session. Every command goes through Command, which sends with SendAll and reads
 * the answer with ReadReply, either straight on the socket or through a TlsChannel that calls the
 * same RawRead and RawWrite. The state shared between steps is the socket, m_buffer of received
 * bytes not yet split into lines, the last code and reply, the failure text, and the refused flag
 * that Fail only ever sets. StartStep begins a new deadline for each step, and TimeLeft bounds
 * every select by it.
 */
#include "mapi/SmtpClient.h"

#include <cstdlib>
#include <cstring>

#include "mapi/TlsChannel.h"

namespace {

// Cap on the text of one reply and on buffered bytes that still hold no line end; past it
// ReadReply gives up with code 0 instead of growing further.
const size_t kMaxReply = 64 * 1024;

// Builds the EHLO/HELO name from the computer name: each character that is not a letter, digit or
// '-' becomes '-', so "PC_1" is sent as "PC-1"; an unreadable or empty name gives "localhost".
std::string HostName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof(name);
    std::string out;
    // On success size holds the length without the terminating null, so only the name's own
    // characters are copied.
    if (::GetComputerNameA(name, &size)) {
        for (DWORD i = 0; i < size; ++i) {
            char c = name[i];
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            out += ok ? c : '-';
        }
    }
    return out.empty() ? "localhost" : out;
}

// Case-insensitive search for an uppercase word as a whole token in an EHLO reply. A match must
// start the text or follow a blank, '-' (as in "250-STARTTLS") or '=' (as in "AUTH=LOGIN"), and
// must end the text or be followed by a blank, CR or LF; in "250-AUTH LOGIN PLAIN\r\n" both LOGIN
// and PLAIN are found, but "PLAINX" does not match PLAIN.
bool ContainsWord(const std::string& text, const char* word) {
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    size_t n = std::strlen(word);
    // Each occurrence is tried in turn, one character further on, so a hit inside a longer word
    // does not hide a later whole one.
    for (size_t pos = upper.find(word); pos != std::string::npos; pos = upper.find(word, pos + 1)) {
        bool startOk = pos == 0 || upper[pos - 1] == ' ' || upper[pos - 1] == '-' || upper[pos - 1] == '=';
        bool endOk =
            pos + n >= upper.size() || upper[pos + n] == ' ' || upper[pos + n] == '\r' || upper[pos + n] == '\n';
        if (startOk && endOk) return true;
    }
    return false;
}

// Zeroes the bytes through SecureZeroMemory, which the compiler may not drop as a dead store,
// before clearing the string; used for the password and every line that carried it.
void Wipe(std::string& s) {
    if (!s.empty()) ::SecureZeroMemory(&s[0], s.size());
    s.clear();
}

}  // namespace

// Base64 with '=' padding. Full 3-byte groups become four characters, and a remainder is padded:
// "ab" gives v = 0x616200, indexes 24, 22 and 8, then '=', so "YWI=".
std::string Base64(const std::string& data) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8) |
                     static_cast<unsigned char>(data[i + 2]);
        out += kChars[(v >> 18) & 63];
        out += kChars[(v >> 12) & 63];
        out += kChars[(v >> 6) & 63];
        out += kChars[v & 63];
    }
    if (i < data.size()) {
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += kChars[(v >> 18) & 63];
        out += kChars[(v >> 12) & 63];
        // With only one byte left the third character is '=' too, so "a" gives "YQ==".
        out += i + 1 < data.size() ? kChars[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// m_winsock records whether WSAStartup succeeded, so the destructor calls WSACleanup only to
// balance a successful start, and Connect will not run without it.
SmtpClient::SmtpClient(const SmtpSettings& settings)
    : m_settings(settings),
      m_winsock(false),
      m_lastCode(0),
      m_refused(false),
      m_stepStart(::GetTickCount()),
      m_tls(nullptr) {
    WSADATA wsa;
    m_winsock = ::WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
}

SmtpClient::~SmtpClient() {
    Close();
    if (m_winsock) ::WSACleanup();
}

// Deletes the TLS layer before the socket it runs over is reset, and clears m_buffer so bytes left
// from one connection are never parsed as a reply on the next.
void SmtpClient::Close() {
    delete m_tls;
    m_tls = nullptr;
    m_socket.Reset();
    m_buffer.clear();
}

// Records the text for LastReply and returns false, so callers can write "return Fail(...)". The
// refused flag is ORed in, so once set it stays until Open clears it.
bool SmtpClient::Fail(const std::string& why, bool refused) {
    m_failure = why;
    m_refused = m_refused || refused;
    return false;
}

// With no reply code, gives the failure text or a generic message. Otherwise it takes the last
// line of the last reply ("250-a\r\n250 ok\r\n" gives "250 ok"), turns control characters into
// blanks and cuts the line to 200 characters. When a failure was recorded, the failure text comes
// first with the line in parentheses.
std::string SmtpClient::LastReply() const {
    if (m_lastCode == 0) return m_failure.empty() ? "no answer from the server" : m_failure;
    std::string line = m_lastReply;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    size_t eol = line.rfind('\n');
    if (eol != std::string::npos) line.erase(0, eol + 1);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (line.size() > 200) line.resize(200);
    return m_failure.empty() ? line : m_failure + " (" + line + ")";
}

void SmtpClient::StartStep() { m_stepStart = ::GetTickCount(); }

// Milliseconds left of the current step, or 0 once it is spent; e.g. timeoutMs 5000 with 4200 ms
// elapsed leaves 800. Unsigned subtraction keeps elapsed right across the wrap of GetTickCount.
DWORD SmtpClient::TimeLeft() const {
    DWORD elapsed = ::GetTickCount() - m_stepStart;
    return elapsed >= m_settings.timeoutMs ? 0 : m_settings.timeoutMs - elapsed;
}

// The name lookup and the connect each get a full timeout because StartStep runs before each of
// them. Any failure closes the socket and records why.
bool SmtpClient::Connect() {
    if (!m_winsock || m_settings.server.empty()) return Fail("no network", false);
    StartStep();
    unsigned long ip = INADDR_NONE;
    if (!ResolveHost(m_settings.server, m_settings.timeoutMs, &ip))
        return Fail("server name " + m_settings.server + " not found", false);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = ::htons(m_settings.port);
    addr.sin_addr.s_addr = ip;

    StartStep();
    m_socket.Reset(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!m_socket.IsValid()) return Fail("no socket", false);
    u_long nonBlocking = 1;
    ::ioctlsocket(m_socket, FIONBIO, &nonBlocking);
    // A non-blocking connect normally reports WSAEWOULDBLOCK, meaning it is still in progress; any
    // other error counts as a refusal at once.
    if (::connect(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == SOCKET_ERROR &&
        ::WSAGetLastError() != WSAEWOULDBLOCK) {
        Close();
        return Fail("connection refused", false);
    }
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(m_socket, &writable);
    FD_SET(m_socket, &failed);
    DWORD left = TimeLeft();
    // Splits milliseconds into select's seconds and microseconds, e.g. 1500 ms becomes {1,
    // 500000}.
    timeval tv = {static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
    // Winsock reports a failed connect in the exception set, so the socket must come back
    // writable; a result of 0 means the deadline passed.
    if (::select(0, nullptr, &writable, &failed, &tv) <= 0 || !FD_ISSET(m_socket, &writable)) {
        Close();
        return Fail("no connection to the server", false);
    }
    int error = 0;
    int len = sizeof(error);
    // SO_ERROR confirms that the connect actually succeeded after select returned.
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len) != 0 || error != 0) {
        Close();
        return Fail("connection refused", false);
    }
    return true;
}

// Static with an untyped self so that TlsChannel can use it as a callback as well. Waits within
// the step's deadline, then does one recv of at most 16384 bytes. A timeout, a closed connection
// (recv returning 0) or an error all give -1.
int SmtpClient::RawRead(void* self, unsigned char* data, size_t length) {
    SmtpClient* client = static_cast<SmtpClient*>(self);
    DWORD left = client->TimeLeft();
    if (left == 0) return -1;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(client->m_socket, &readable);
    timeval tv = {static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
    if (::select(0, &readable, nullptr, nullptr, &tv) <= 0) return -1;
    int n =
        ::recv(client->m_socket, reinterpret_cast<char*>(data), static_cast<int>(length > 16384 ? 16384 : length), 0);
    return n > 0 ? n : -1;
}

// Loops while send reports WSAEWOULDBLOCK and time is left. It returns the count of bytes
// accepted, which may be less than length, so callers must loop for the rest.
int SmtpClient::RawWrite(void* self, const unsigned char* data, size_t length) {
    SmtpClient* client = static_cast<SmtpClient*>(self);
    for (;;) {
        DWORD left = client->TimeLeft();
        if (left == 0) return -1;
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(client->m_socket, &writable);
        timeval tv = {static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
        if (::select(0, nullptr, &writable, nullptr, &tv) <= 0) return -1;
        int n = ::send(client->m_socket, reinterpret_cast<const char*>(data),
                       static_cast<int>(length > 16384 ? 16384 : length), 0);
        if (n > 0) return n;
        if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) continue;
        return -1;
    }
}

int SmtpClient::ReceiveSome(char* data, size_t length) {
    if (m_tls) return m_tls->Read(data, length);
    return RawRead(this, reinterpret_cast<unsigned char*>(data), length);
}

// Handshakes over the raw socket callbacks, using the server name. On failure the error text and
// the certificate verdict are copied out before Close deletes the channel; a refused certificate
// marks the failure as refused.
bool SmtpClient::StartTls() {
    StartStep();
    m_buffer.clear();  // nothing sent before the handshake counts after it
    m_tls = new TlsChannel();
    if (m_tls->Handshake(m_settings.server, &SmtpClient::RawRead, &SmtpClient::RawWrite, this)) return true;
    std::string why = m_tls->Error();
    bool refused = m_tls->CertificateRefused();
    Close();
    return Fail(why, refused);
}

// Reads one reply of one or more lines and returns its code, or 0. A line whose fourth character
// is '-' continues the reply, so "250-PIPELINING\r\n250 SIZE\r\n" returns 250 with both lines as
// text. The deadline starts once, so the whole reply must arrive within one timeout.
int SmtpClient::ReadReply(std::string* text) {
    m_lastCode = 0;
    m_lastReply.clear();
    if (text) text->clear();
    if (!m_socket.IsValid()) return 0;
    StartStep();
    std::string all;
    for (;;) {
        size_t eol = m_buffer.find('\n');
        if (eol != std::string::npos) {
            std::string line = m_buffer.substr(0, eol + 1);
            m_buffer.erase(0, eol + 1);
            all += line;
            if (all.size() > kMaxReply) return 0;
            // The length check also makes line[3] below readable.
            if (line.size() < 4 || line[0] < '1' || line[0] > '5') {  // not SMTP
                Fail("the server does not speak SMTP", false);
                return 0;
            }
            if (line[3] == '-') continue;
            m_lastCode = std::atoi(line.substr(0, 3).c_str());
            m_lastReply = all;
            if (text) *text = all;
            return m_lastCode;
        }
        // A buffer past the cap with still no line end is not read any further.
        if (m_buffer.size() > kMaxReply) return 0;
        char chunk[1024];
        int n = ReceiveSome(chunk, sizeof(chunk));
        if (n <= 0) {
            // A certificate refused during a read is reported with the channel's own error rather
            // than as a timeout.
            Fail(m_tls && m_tls->CertificateRefused() ? m_tls->Error() : "no answer from the server in time", false);
            return 0;
        }
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

// Sends within one fresh deadline. Through TLS the channel's Write takes the whole string; in the
// clear RawWrite is called until every byte has gone out, advancing past each partial send.
bool SmtpClient::SendAll(const std::string& data) {
    if (!m_socket.IsValid()) return false;
    StartStep();
    if (m_tls) return m_tls->Write(data);
    size_t sent = 0;
    while (sent < data.size()) {
        int n = RawWrite(this, reinterpret_cast<const unsigned char*>(data.data() + sent), data.size() - sent);
        if (n < 0) return Fail("the server takes no data", false);
        sent += static_cast<size_t>(n);
    }
    return true;
}

// On a send failure m_lastCode becomes 0, so LastReply reports that failure instead of the
// previous reply.
int SmtpClient::Command(const std::string& line, std::string* text) {
    if (!SendAll(line + "\r\n")) {
        m_lastCode = 0;
        return 0;
    }
    return ReadReply(text);
}

// Clears the failure and the refused flag so one client can be reopened. With implicit TLS the
// handshake precedes the greeting. Only 220 counts: another code is recorded as a refusal, while
// with no reply ReadReply has already recorded why.
bool SmtpClient::Open() {
    Close();
    m_failure.clear();
    m_refused = false;
    if (!Connect()) return false;
    if (m_settings.security == SmtpSettings::kTls && !StartTls()) return false;
    if (ReadReply(nullptr) == 220) return true;
    if (m_lastCode != 0) Fail("the server refused the connection", false);
    Close();
    return false;
}

bool SmtpClient::Hello() {
    std::string host = HostName();
    std::string reply;
    if (Command("EHLO " + host, &reply) != 250) {
        // Without EHLO there is no STARTTLS and no login.
        if (m_lastCode == 0 || m_settings.security == SmtpSettings::kStartTls || !m_settings.user.empty()) return false;
        if (Command("HELO " + host, &reply) != 250) return false;
        return true;
    }
    if (m_settings.security == SmtpSettings::kStartTls) {
        if (!ContainsWord(reply, "STARTTLS")) return Fail("the server offers no STARTTLS", true);
        if (Command("STARTTLS") != 220) return Fail("the server refused STARTTLS", true);
        if (!StartTls()) return false;
        // EHLO is repeated inside TLS and its reply replaces the first one, so Login picks its
        // method from the capabilities announced after the handshake.
        if (Command("EHLO " + host, &reply) != 250) return false;
    }
    if (m_settings.user.empty()) return true;
    if (!m_tls && !m_settings.allowPlainLogin) return Fail("login refused without TLS", true);
    return Login(reply);
}

// Decrypts the stored password just for the login and wipes it afterwards, with every line that
// carried it. AUTH PLAIN is preferred and sends "\0user\0password" in Base64 in one line. AUTH
// LOGIN sends the user, then the password, each after a 334 challenge. 235 means success.
bool SmtpClient::Login(const std::string& ehloReply) {
    std::string password;
    if (!SmtpSettings::UnprotectPassword(m_settings.protectedPassword, password))
        return Fail("the stored password cannot be read by this user", true);
    bool ok = false;
    bool offered = true;
    if (ContainsWord(ehloReply, "PLAIN")) {
        std::string token = std::string(1, '\0') + m_settings.user + std::string(1, '\0') + password;
        std::string line = "AUTH PLAIN " + Base64(token);
        ok = Command(line) == 235;
        Wipe(token);
        Wipe(line);
    } else if (ContainsWord(ehloReply, "LOGIN")) {
        if (Command("AUTH LOGIN") == 334 && Command(Base64(m_settings.user)) == 334) {
            std::string line = Base64(password);
            ok = Command(line) == 235;
            Wipe(line);
        }
    } else {
        offered = false;
    }
    Wipe(password);
    if (!offered) return Fail("the server offers no login (AUTH PLAIN or LOGIN)", true);
    // A failed login that got a reply code is reported as refused; with code 0 the failure
    // recorded while sending or reading stays the reason.
    if (!ok && m_lastCode != 0) return Fail("login refused", true);
    return ok;
}

// MAIL FROM needs 250, RCPT TO 250 or 251, DATA 354. data must already have its leading dots
// doubled and end in CRLF, because the lone "." sent next ends it; 250 then means the message was
// accepted.
bool SmtpClient::SendMessage(const std::string& to, const std::string& data) {
    m_failure.clear();
    if (Command("MAIL FROM:<" + m_settings.from + ">") != 250) return false;
    int rcpt = Command("RCPT TO:<" + to + ">");
    if (rcpt != 250 && rcpt != 251) return false;
    if (Command("DATA") != 354) return false;
    if (!SendAll(data)) return false;
    return Command(".") == 250;
}

bool SmtpClient::Reset() { return m_socket.IsValid() && Command("RSET") == 250; }

// The QUIT answer is read, then the previous code and reply are put back, so callers still see the
// answer to the last real command. The TLS channel is closed before Close resets the socket.
void SmtpClient::Quit() {
    if (m_socket.IsValid()) {
        int code = m_lastCode;
        std::string reply = m_lastReply;
        Command("QUIT");
        m_lastCode = code;
        m_lastReply = reply;
        if (m_tls) m_tls->Close();
    }
    Close();
}
