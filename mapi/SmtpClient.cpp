#include "SmtpClient.h"

#include <cstdlib>
#include <cstring>

namespace {

const size_t kMaxReply = 64 * 1024;

std::string HostName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof(name);
    std::string out;
    if (::GetComputerNameA(name, &size)) {
        for (DWORD i = 0; i < size; ++i) {
            char c = name[i];
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            out += ok ? c : '-';
        }
    }
    return out.empty() ? "localhost" : out;
}

bool ContainsWord(const std::string& text, const char* word) {
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    size_t n = std::strlen(word);
    for (size_t pos = upper.find(word); pos != std::string::npos; pos = upper.find(word, pos + 1)) {
        bool startOk = pos == 0 || upper[pos - 1] == ' ' || upper[pos - 1] == '-' || upper[pos - 1] == '=';
        bool endOk = pos + n >= upper.size() || upper[pos + n] == ' ' || upper[pos + n] == '\r' ||
                     upper[pos + n] == '\n';
        if (startOk && endOk) return true;
    }
    return false;
}

void Wipe(std::string& s) {
    if (!s.empty()) ::SecureZeroMemory(&s[0], s.size());
    s.clear();
}

}  // namespace

std::string Base64(const std::string& data) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                     (static_cast<unsigned char>(data[i + 1]) << 8) | static_cast<unsigned char>(data[i + 2]);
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
        out += i + 1 < data.size() ? kChars[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

SmtpClient::SmtpClient(const SmtpSettings& settings)
    : m_settings(settings), m_socket(INVALID_SOCKET), m_winsock(false), m_lastCode(0) {
    WSADATA wsa;
    m_winsock = ::WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
}

SmtpClient::~SmtpClient() {
    Close();
    if (m_winsock) ::WSACleanup();
}

void SmtpClient::Close() {
    if (m_socket != INVALID_SOCKET) {
        ::closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
    m_buffer.clear();
}

bool SmtpClient::Connect() {
    if (!m_winsock || m_settings.server.empty()) return false;
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = ::htons(m_settings.port);
    unsigned long ip = ::inet_addr(m_settings.server.c_str());
    if (ip == INADDR_NONE) {
        hostent* host = ::gethostbyname(m_settings.server.c_str());
        if (!host || host->h_addrtype != AF_INET || !host->h_addr_list[0]) return false;
        std::memcpy(&ip, host->h_addr_list[0], sizeof(ip));
    }
    addr.sin_addr.s_addr = ip;

    m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_socket == INVALID_SOCKET) return false;
    u_long nonBlocking = 1;
    ::ioctlsocket(m_socket, FIONBIO, &nonBlocking);
    if (::connect(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == SOCKET_ERROR &&
        ::WSAGetLastError() != WSAEWOULDBLOCK) {
        Close();
        return false;
    }
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(m_socket, &writable);
    FD_SET(m_socket, &failed);
    timeval tv = {static_cast<long>(m_settings.timeoutMs / 1000), static_cast<long>(m_settings.timeoutMs % 1000) * 1000};
    if (::select(0, nullptr, &writable, &failed, &tv) <= 0 || !FD_ISSET(m_socket, &writable)) {
        Close();
        return false;
    }
    int error = 0;
    int len = sizeof(error);
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len) != 0 || error != 0) {
        Close();
        return false;
    }
    return true;
}

int SmtpClient::ReadReply(std::string* text) {
    m_lastCode = 0;
    if (text) text->clear();
    if (m_socket == INVALID_SOCKET) return 0;
    DWORD start = ::GetTickCount();
    std::string all;
    for (;;) {
        size_t eol = m_buffer.find('\n');
        if (eol != std::string::npos) {
            std::string line = m_buffer.substr(0, eol + 1);
            m_buffer.erase(0, eol + 1);
            all += line;
            if (all.size() > kMaxReply) return 0;
            if (line.size() < 4 || line[0] < '1' || line[0] > '5') return 0;  // not SMTP
            if (line[3] == '-') continue;
            m_lastCode = std::atoi(line.substr(0, 3).c_str());
            if (text) *text = all;
            return m_lastCode;
        }
        if (m_buffer.size() > kMaxReply) return 0;
        DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= m_settings.timeoutMs) return 0;
        DWORD left = m_settings.timeoutMs - elapsed;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        timeval tv = {static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
        if (::select(0, &readable, nullptr, nullptr, &tv) <= 0) return 0;
        char chunk[1024];
        int n = ::recv(m_socket, chunk, sizeof(chunk), 0);
        if (n <= 0) return 0;
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

bool SmtpClient::SendAll(const std::string& data) {
    if (m_socket == INVALID_SOCKET) return false;
    DWORD start = ::GetTickCount();
    size_t sent = 0;
    while (sent < data.size()) {
        DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= m_settings.timeoutMs) return false;
        DWORD left = m_settings.timeoutMs - elapsed;
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(m_socket, &writable);
        timeval tv = {static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
        if (::select(0, nullptr, &writable, nullptr, &tv) <= 0) return false;
        size_t chunk = data.size() - sent;
        if (chunk > 16384) chunk = 16384;
        int n = ::send(m_socket, data.data() + sent, static_cast<int>(chunk), 0);
        if (n == SOCKET_ERROR) {
            if (::WSAGetLastError() == WSAEWOULDBLOCK) continue;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

int SmtpClient::Command(const std::string& line, std::string* text) {
    if (!SendAll(line + "\r\n")) {
        m_lastCode = 0;
        return 0;
    }
    return ReadReply(text);
}

bool SmtpClient::Open() {
    Close();
    if (!Connect()) return false;
    if (ReadReply(nullptr) == 220) return true;
    Close();
    return false;
}

bool SmtpClient::Hello() {
    std::string host = HostName();
    std::string reply;
    if (Command("EHLO " + host, &reply) != 250) {
        if (m_lastCode == 0 || Command("HELO " + host, &reply) != 250) return false;
        reply.clear();  // no extensions known
    }
    if (m_settings.user.empty()) return true;
    return Login(reply);
}

bool SmtpClient::Login(const std::string& ehloReply) {
    std::string password;
    if (!SmtpSettings::UnprotectPassword(m_settings.protectedPassword, password)) return false;
    bool ok = false;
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
    }
    Wipe(password);
    return ok;
}

bool SmtpClient::SendMessage(const std::string& to, const std::string& data) {
    if (Command("MAIL FROM:<" + m_settings.from + ">") != 250) return false;
    int rcpt = Command("RCPT TO:<" + to + ">");
    if (rcpt != 250 && rcpt != 251) return false;
    if (Command("DATA") != 354) return false;
    if (!SendAll(data)) return false;
    return Command(".") == 250;
}

void SmtpClient::Quit() {
    if (m_socket != INVALID_SOCKET) Command("QUIT");
    Close();
}
