// What the metrics server makes of the bytes a client sent: the request's
// head (request line and header lines up to the blank line) and the answer
// it gets. Only GET and HEAD of "/metrics" are served.
#pragma once

#include <string>

namespace MetricsRequest {

// A head larger than this is cut off.
const size_t kMaxHead = 8192;

enum State {
    kIncomplete,  // wait for more bytes
    kTooLarge,    // no end of head within kMaxHead bytes
    kBad,         // not an HTTP request line
    kComplete,
};

struct Head {
    std::string method, path;  // the path without its query
};

// Looks at everything received so far.
State Parse(const std::string& received, Head& head);

// The whole answer for a state that is not kIncomplete; `page` is the
// metrics page (only asked for when it is served).
std::string Answer(State state, const Head& head, std::string (*page)(void*), void* context);

// The status a complete head gets: 200, 404 or 405.
int StatusOf(const Head& head);

}  // namespace MetricsRequest
