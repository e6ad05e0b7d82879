/*
 * Judges the bytes a client has sent so far and builds the complete reply. Parse can be called
 * again as more bytes arrive, and it fills Head once the request line is whole. Answer turns the
 * state and head into a full response and asks the page callback for the metrics text only for a
 * 200.
 */
#include "Tacmon/metrics/MetricsRequest.h"

#include <cstdio>

#include "Tacmon/metrics/MetricsPage.h"

namespace MetricsRequest {

namespace {

// Only uppercase ASCII letters pass, so "get" is refused as a method.
bool IsToken(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// Refuses spaces, control bytes and anything from 0x7F up, so a target with a space or a non-ASCII
// byte is bad.
bool IsPrintable(const std::string& s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7F) return false;
    return !s.empty();
}

}  // namespace

State Parse(const std::string& received, Head& head) {
    // The request line can be judged as soon as it is there (or as soon as
    // its first bytes cannot start one), so junk is refused early.
    const size_t lineEnd = received.find('\n');
    const std::string line = received.substr(0, lineEnd == std::string::npos ? received.size() : lineEnd);
    for (unsigned char c : line)
        if (c < 0x20 && c != '\r') return kBad;
    if (!line.empty() && (line[0] < 'A' || line[0] > 'Z')) return kBad;
    if (lineEnd != std::string::npos) {
        std::string l = line;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        // The first two spaces split the line: "GET /metrics?x=1 HTTP/1.1" gives method GET,
        // target /metrics?x=1 and path /metrics.
        const size_t s1 = l.find(' ');
        const size_t s2 = s1 == std::string::npos ? s1 : l.find(' ', s1 + 1);
        if (s2 == std::string::npos) return kBad;
        const std::string method = l.substr(0, s1);
        const std::string target = l.substr(s1 + 1, s2 - s1 - 1);
        const std::string version = l.substr(s2 + 1);
        if (!IsToken(method) || !IsPrintable(target) || version.compare(0, 5, "HTTP/") != 0) return kBad;
        head.method = method;
        head.path = target.substr(0, target.find('?'));
    }
    size_t end = received.find("\r\n\r\n");
    size_t endLen = 4;
    // A blank line ended by bare line feeds also ends the head; whichever end comes first counts.
    const size_t bare = received.find("\n\n");
    if (bare != std::string::npos && (end == std::string::npos || bare < end)) {
        end = bare;
        endLen = 2;
    }
    // The head with its end must fit in kMaxHead bytes; until that many bytes arrive, a missing
    // end means waiting.
    if (end == std::string::npos || end + endLen > kMaxHead)
        return received.size() >= kMaxHead ? kTooLarge : kIncomplete;
    return lineEnd == std::string::npos ? kBad : kComplete;
}

int StatusOf(const Head& head) {
    // The method is judged before the path, so POST /other gets 405, not 404.
    if (head.method != "GET" && head.method != "HEAD") return 405;
    if (head.path != "/metrics") return 404;
    return 200;
}

namespace {

std::string Response(const char* status, const char* type, const std::string& body, bool withBody,
                     const char* extra = "") {
    char length[24];
    std::snprintf(length, sizeof(length), "%u", static_cast<unsigned>(body.size()));
    std::string out = std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type +
                      "\r\nContent-Length: " + length + "\r\nConnection: close\r\n" + extra + "\r\n";
    if (withBody) out += body;
    return out;
}

const char kText[] = "text/plain; charset=utf-8";

}  // namespace

std::string Answer(State state, const Head& head, std::string (*page)(void*), void* context) {
    switch (state) {
    case kTooLarge: return Response("431 Request Header Fields Too Large", kText, "Request too large\n", true);
    case kBad:
    case kIncomplete: return Response("400 Bad Request", kText, "Bad request\n", true);
    case kComplete: break;
    }
    // A HEAD gets the same status and headers as a GET, but without the body.
    const bool body = head.method != "HEAD";
    switch (StatusOf(head)) {
    case 405: return Response("405 Method Not Allowed", kText, "Method not allowed\n", body, "Allow: GET, HEAD\r\n");
    case 404: return Response("404 Not Found", kText, "Not found: the readings are at /metrics\n", body);
    default: return Response("200 OK", MetricsPage::kContentType, page(context), body);
    }
}

}  // namespace MetricsRequest
