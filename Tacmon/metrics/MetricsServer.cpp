/*
 * Serves the readings over HTTP. Start opens Winsock and the listening socket on the caller's
 * thread and hands the rest to a worker, which loops on select over the listener and its clients.
 * Each client is read until Parse decides, then switched to sending the answer. It is dropped once
 * the answer is sent, when it fails or when it passes kClientMs. Start calls Stop first, so
 * Winsock setup and cleanup stay paired across restarts.
 */
#include "Tacmon/metrics/MetricsServer.h"

#include <string>
#include <utility>
#include <vector>

#include "Tacmon/metrics/MetricsPage.h"
#include "Tacmon/metrics/MetricsRequest.h"

namespace {

// How often the worker looks for a stop request while nothing happens.
const long kPollMs = 100;

// One connection: it reads into `in` until Parse decides, then `answering` switches it to sending
// `out` from offset `sent`. `started` is the accept time its deadline counts from.
struct Client {
    win::AutoSocket socket;
    DWORD started;
    std::string in, out;
    size_t sent = 0;
    bool answering = false;
};

// The store travels as void*. The snapshot is copied under the store's lock, and the page is built
// outside it.
std::string PageOf(void* store) { return MetricsPage::Build(static_cast<const MetricsStore*>(store)->Copy()); }

void SetNonBlocking(SOCKET s) {
    u_long on = 1;
    ::ioctlsocket(s, FIONBIO, &on);
}

}  // namespace

MetricsServer::MetricsServer(const MetricsStore& store) : m_store(store) {}

MetricsServer::~MetricsServer() { Stop(); }

MetricsServer::Result MetricsServer::Start(unsigned port, bool remote, const AllowList& allow, int& error) {
    Stop();
    error = 0;
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 0), &data) != 0) {
        error = ::WSAGetLastError();
        return kNoNetwork;
    }
    // Set at once so that every failure path below can call Stop to undo the WSAStartup.
    m_winsock = true;
    m_allow = allow;
    m_listen.Reset(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!m_listen.IsValid()) {
        error = ::WSAGetLastError();
        Stop();
        return kNoNetwork;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = ::htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = ::htonl(remote ? INADDR_ANY : INADDR_LOOPBACK);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listen, kMaxConnections) != 0) {
        error = ::WSAGetLastError();
        Stop();
        // Both codes are reported to the user as a port in use.
        return error == WSAEADDRINUSE || error == WSAEACCES ? kPortInUse : kFailed;
    }
    // Non-blocking, so the accept loop in Serve ends on an invalid socket when no connection is
    // waiting, instead of blocking.
    SetNonBlocking(m_listen);
    if (!m_thread.Start(&MetricsServer::Run, this)) {
        error = static_cast<int>(::GetLastError());
        Stop();
        return kFailed;
    }
    return kStarted;
}

void MetricsServer::Stop() {
    // The worker closes its connections as it ends, within one poll.
    if (m_thread.IsRunning() && !m_thread.Stop(win::WorkerThread::kDestructorWaitMs)) m_thread.Terminate();
    m_listen.Reset();
    if (m_winsock) ::WSACleanup();
    m_winsock = false;
}

DWORD MetricsServer::Run(win::WorkerThread& self, void* param) {
    static_cast<MetricsServer*>(param)->Serve(self);
    return 0;
}

void MetricsServer::Serve(win::WorkerThread& self) {
    std::vector<Client> clients;
    char buffer[2048];
    while (!self.ShouldStop()) {
        fd_set readable, writable;
        FD_ZERO(&readable);
        FD_ZERO(&writable);
        FD_SET(m_listen, &readable);
        for (const Client& c : clients) {
            // A client is watched for reading or for writing, never both. With the listener, at
            // most 17 sockets go into a set.
            if (c.answering) FD_SET(c.socket, &writable);
            else FD_SET(c.socket, &readable);
        }
        timeval wait{0, kPollMs * 1000};
        // Winsock ignores the first argument. The 100 ms timeout bounds how long a stop request
        // waits.
        const int ready = ::select(0, &readable, &writable, nullptr, &wait);
        if (ready == SOCKET_ERROR) {
            if (self.WaitForStop(kPollMs)) break;
            continue;
        }

        if (FD_ISSET(m_listen, &readable)) {
            for (;;) {
                sockaddr_in peer{};
                int size = sizeof(peer);
                win::AutoSocket s(::accept(m_listen, reinterpret_cast<sockaddr*>(&peer), &size));
                if (!s.IsValid()) break;
                // Beyond the limit, or from a peer not on the list: cut off
                // (the socket closes as it goes).
                if (static_cast<int>(clients.size()) >= kMaxConnections ||
                    !m_allow.Allows(::ntohl(peer.sin_addr.s_addr)))
                    continue;
                SetNonBlocking(s);
                Client c;
                c.socket = std::move(s);
                c.started = ::GetTickCount();
                clients.push_back(std::move(c));
            }
        }

        const DWORD now = ::GetTickCount();
        for (size_t i = 0; i < clients.size();) {
            Client& c = clients[i];
            bool done = false;
            if (!c.answering && FD_ISSET(c.socket, &readable)) {
                const int n = ::recv(c.socket, buffer, sizeof(buffer), 0);
                if (n <= 0) {
                    // n == 0 is an orderly close by the peer; WSAEWOULDBLOCK only means there is
                    // nothing to read yet.
                    done = n == 0 || ::WSAGetLastError() != WSAEWOULDBLOCK;
                } else {
                    c.in.append(buffer, static_cast<size_t>(n));
                    MetricsRequest::Head head;
                    // The whole of `in` is parsed again with each chunk, so a head split over many
                    // reads is still handled.
                    const MetricsRequest::State state = MetricsRequest::Parse(c.in, head);
                    if (state != MetricsRequest::kIncomplete) {
                        c.out = MetricsRequest::Answer(state, head, &PageOf, const_cast<MetricsStore*>(&m_store));
                        c.answering = true;
                    }
                }
            } else if (c.answering && FD_ISSET(c.socket, &writable)) {
                const int n = ::send(c.socket, c.out.data() + c.sent, static_cast<int>(c.out.size() - c.sent), 0);
                if (n > 0) c.sent += static_cast<size_t>(n);
                else if (::WSAGetLastError() != WSAEWOULDBLOCK) done = true;
                // Once everything is sent, the send side is shut down, and the erase below closes
                // the socket.
                if (c.sent >= c.out.size()) {
                    ::shutdown(c.socket, SD_SEND);
                    done = true;
                }
            }
            // Unsigned DWORD subtraction stays right across GetTickCount's wrap. The deadline
            // covers reading and writing alike.
            if (!done && now - c.started >= kClientMs) done = true;  // too slow
            if (done) {
                // i is not advanced after an erase, since the next client has moved into slot i.
                clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    clients.clear();  // closes the connections
}
