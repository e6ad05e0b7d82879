// Readings published for monitoring: the text page, the settings, the allow
// list, the request handling and the server over the loopback interface.
#include <doctest/doctest.h>

#include <winsock2.h>

#include <cmath>
#include <string>
#include <vector>

#include "Tacmon/metrics/MetricsPage.h"
#include "Tacmon/metrics/MetricsPublisher.h"
#include "Tacmon/metrics/MetricsRequest.h"
#include "Tacmon/metrics/MetricsServer.h"
#include "Tacmon/metrics/MetricsSettings.h"
#include "Include/base/Registry.h"
#include "Include/win/Handles.h"

namespace {

MetricsItem Item(MetricsItem::Kind kind, const char* name, double value, double hi, double lo) {
    MetricsItem m;
    m.kind = kind;
    m.name = name;
    m.hasValue = true;
    m.value = value;
    m.hiLimit = hi;
    m.lowLimit = lo;
    return m;
}

MetricsSnapshot Sample() {
    MetricsSnapshot s;
    s.valid = true;
    s.card = "0002";
    s.model = "Orvo \"X\" 9600\\Pro";
    s.status = "GPU Temperature abnormal!";
    s.hasClocks = true;
    s.coreMhz = 275;
    s.memoryMhz = 270;
    s.lastRefresh = 1765619057.25;
    MetricsItem v = Item(MetricsItem::kVoltage, "Core Voltage", 1.496, 1.65, 1.35);
    MetricsItem t = Item(MetricsItem::kTemperature, "GPU Temperature", 96, 85, 0);
    t.alarm = true;
    t.readFailures = 3;
    MetricsItem f = Item(MetricsItem::kFan, "Fan\n1", 2636, 10000, 1000);
    f.smart = true;
    f.duty = 1;
    f.zone = 1;
    s.items = {v, t, f};
    return s;
}

const char kGolden[] =
    R"(# HELP tacmon_voltage_volts Voltage reading of the board's monitor chip.
# TYPE tacmon_voltage_volts gauge
tacmon_voltage_volts{card="0002",model="Orvo \"X\" 9600\\Pro",item="Core Voltage"} 1.496
# HELP tacmon_voltage_limit_volts Warning limits of a voltage reading.
# TYPE tacmon_voltage_limit_volts gauge
tacmon_voltage_limit_volts{card="0002",model="Orvo \"X\" 9600\\Pro",item="Core Voltage",limit="high"} 1.65
tacmon_voltage_limit_volts{card="0002",model="Orvo \"X\" 9600\\Pro",item="Core Voltage",limit="low"} 1.35
# HELP tacmon_temperature_celsius Temperature reading of the board's monitor chip.
# TYPE tacmon_temperature_celsius gauge
tacmon_temperature_celsius{card="0002",model="Orvo \"X\" 9600\\Pro",item="GPU Temperature"} 96
# HELP tacmon_temperature_limit_celsius Warning limits of a temperature reading.
# TYPE tacmon_temperature_limit_celsius gauge
tacmon_temperature_limit_celsius{card="0002",model="Orvo \"X\" 9600\\Pro",item="GPU Temperature",limit="high"} 85
tacmon_temperature_limit_celsius{card="0002",model="Orvo \"X\" 9600\\Pro",item="GPU Temperature",limit="low"} 0
# HELP tacmon_fan_rpm Fan speed in revolutions per minute.
# TYPE tacmon_fan_rpm gauge
tacmon_fan_rpm{card="0002",model="Orvo \"X\" 9600\\Pro",item="Fan\n1"} 2636
# HELP tacmon_fan_limit_rpm Warning limits of a fan speed.
# TYPE tacmon_fan_limit_rpm gauge
tacmon_fan_limit_rpm{card="0002",model="Orvo \"X\" 9600\\Pro",item="Fan\n1",limit="high"} 10000
tacmon_fan_limit_rpm{card="0002",model="Orvo \"X\" 9600\\Pro",item="Fan\n1",limit="low"} 1000
# HELP tacmon_fan_duty_ratio Duty cycle of a smart-controlled fan (0 to 1).
# TYPE tacmon_fan_duty_ratio gauge
tacmon_fan_duty_ratio{card="0002",model="Orvo \"X\" 9600\\Pro",item="Fan\n1"} 1
# HELP tacmon_fan_zone Temperature zone a smart-controlled fan is in (1 for the current one).
# TYPE tacmon_fan_zone gauge
tacmon_fan_zone{card="0002",model="Orvo \"X\" 9600\\Pro",item="Fan\n1",zone="high"} 1
tacmon_fan_zone{card="0002",model="Orvo \"X\" 9600\\Pro",item="Fan\n1",zone="middle"} 0
tacmon_fan_zone{card="0002",model="Orvo \"X\" 9600\\Pro",item="Fan\n1",zone="low"} 0
# HELP tacmon_clock_mhz Graphics core and memory clock in MHz.
# TYPE tacmon_clock_mhz gauge
tacmon_clock_mhz{card="0002",model="Orvo \"X\" 9600\\Pro",clock="core"} 275
tacmon_clock_mhz{card="0002",model="Orvo \"X\" 9600\\Pro",clock="memory"} 270
# HELP tacmon_alarm 1 while the item is outside its limits with its warning on.
# TYPE tacmon_alarm gauge
tacmon_alarm{card="0002",model="Orvo \"X\" 9600\\Pro",item="Core Voltage"} 0
tacmon_alarm{card="0002",model="Orvo \"X\" 9600\\Pro",item="GPU Temperature"} 1
tacmon_alarm{card="0002",model="Orvo \"X\" 9600\\Pro",item="Fan\n1"} 0
# HELP tacmon_bus_read_failures_total Reads of the item over the bus that delivered nothing.
# TYPE tacmon_bus_read_failures_total counter
tacmon_bus_read_failures_total{card="0002",model="Orvo \"X\" 9600\\Pro",item="Core Voltage"} 0
tacmon_bus_read_failures_total{card="0002",model="Orvo \"X\" 9600\\Pro",item="GPU Temperature"} 3
tacmon_bus_read_failures_total{card="0002",model="Orvo \"X\" 9600\\Pro",item="Fan\n1"} 0
# HELP tacmon_status_info The status line's text.
# TYPE tacmon_status_info gauge
tacmon_status_info{card="0002",model="Orvo \"X\" 9600\\Pro",status="GPU Temperature abnormal!"} 1
# HELP tacmon_last_refresh_timestamp_seconds Time of the last refresh of the readings.
# TYPE tacmon_last_refresh_timestamp_seconds gauge
tacmon_last_refresh_timestamp_seconds{card="0002",model="Orvo \"X\" 9600\\Pro"} 1765619057.25
)";

}  // namespace

// Build is compared byte for byte with kGolden, so any change in family order, HELP wording,
// number format or escaping fails here and also in the server test, which reuses kGolden.
TEST_CASE("metrics page: golden page with escaped labels") { CHECK(MetricsPage::Build(Sample()) == kGolden); }

// A default MetricsSnapshot must give an empty page. Clearing hasValue drops only that item's
// value sample, not its limits. Clearing hasClocks drops the whole clock family, HELP and TYPE
// lines included, since a search for the bare family name finds nothing.
TEST_CASE("metrics page: before the first refresh it is empty; items without a reading have no sample") {
    CHECK(MetricsPage::Build(MetricsSnapshot()).empty());
    MetricsSnapshot s = Sample();
    s.items[1].hasValue = false;
    s.hasClocks = false;
    const std::string page = MetricsPage::Build(s);
    CHECK(page.find("tacmon_temperature_celsius") == std::string::npos);
    // The brace after the name matches only a sample line, never a HELP or TYPE line, so this
    // proves the limit samples are still written for an item with no reading.
    CHECK(page.find("tacmon_temperature_limit_celsius{") != std::string::npos);
    CHECK(page.find("tacmon_clock_mhz") == std::string::npos);
}

// The expected texts show how FormatValue works. Integral values get no decimal point. Fractions
// get no padding digits: 0.1 is written as 0.1, and one third is written with sixteen threes.
// Large values use an exponent, and infinities and NaN use the words +Inf, -Inf and NaN.
TEST_CASE("metrics page: values and label escapes") {
    struct {
        double v;
        const char* text;
    } values[] = {{0, "0"},
                  {96, "96"},
                  {1.496, "1.496"},
                  {-2.5, "-2.5"},
                  {0.1, "0.1"},
                  {1e300, "1e+300"},
                  {1.0 / 3, "0.3333333333333333"},
                  {HUGE_VAL, "+Inf"},
                  {-HUGE_VAL, "-Inf"},
                  {NAN, "NaN"}};
    for (const auto& c : values) CHECK(MetricsPage::FormatValue(c.v) == c.text);
    // Backslash, double quote and newline become \\, \" and \n, so a\b"c followed by a newline and
    // d turns into the expected text. Non-ASCII bytes such as the UTF-8 ü pass through unchanged.
    CHECK(MetricsPage::EscapeLabel("a\\b\"c\nd") == "a\\\\b\\\"c\\nd");
    CHECK(MetricsPage::EscapeLabel("Lüfter 1") == "Lüfter 1");
}

TEST_CASE("allow list: addresses and networks") {
    struct {
        const char* text;
        const char* peer;
        bool allowed;
    } cases[] = {
        {"", "192.168.1.20", true},
        {"192.168.1.20", "192.168.1.20", true},
        {"192.168.1.20", "192.168.1.21", false},
        {" 10.0.0.0/8 ; 192.168.1.0/24", "10.200.3.4", true},
        {"10.0.0.0/8;192.168.1.0/24", "192.168.2.1", false},
        {"192.168.1.77/24", "192.168.1.5", true},
        {"0.0.0.0/0", "8.8.8.8", true},
        {"10.0.0.0/8", "127.0.0.1", true},   // the computer itself
        {"garbage", "192.168.1.20", false},  // a list of nothing usable admits no other computer
        {";;", "192.168.1.20", true},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.peer);
        AllowList list;
        list.Parse(c.text);
        uint32_t peer = 0;
        // REQUIRE stops the case if the peer text fails to parse, rather than testing the list
        // against address 0.
        REQUIRE(AllowList::ParseAddress(c.peer, peer));
        CHECK(list.Allows(peer) == c.allowed);
    }
}

// Each bad entry follows a good one. Parse must return false, report exactly the bad text in
// rejected, and still keep 10.0.0.1. The cases cover octets over 255, too few or too many parts, a
// prefix over 32, an empty or trailing-text prefix, non-digits, an empty octet, a sign, four
// digits and a host name.
TEST_CASE("allow list: malformed entries are named and left out") {
    const char* bad[] = {"256.1.1.1", "1.2.3",      "1.2.3.4.5", "1.2.3.4/33", "1.2.3.4/",    "a.b.c.d",
                         "1..2.3",    "1.2.3.4/8x", "-1.2.3.4",  "1.2.3.0004", "host.example"};
    for (const char* entry : bad) {
        CAPTURE(entry);
        AllowList list;
        std::vector<std::string> rejected;
        CHECK_FALSE(list.Parse(std::string("10.0.0.1;") + entry, &rejected));
        CHECK(rejected == std::vector<std::string>{entry});
        uint32_t peer = 0;
        AllowList::ParseAddress("10.0.0.1", peer);
        CHECK(list.Allows(peer));
    }
    uint32_t a = 0;
    CHECK(AllowList::ParseAddress("192.168.001.2", a));
    CHECK(a == 0xC0A80102u);
}

TEST_CASE("metrics settings: registry values, defaults, wrong types absent") {
    // The trailing backslash is part of how the key is passed to Registry. RegDeleteKeyA gets the
    // key without it, via substr.
    const std::string key = "Software\\OrvoTest\\Metrics\\";
    Registry reg(HKEY_CURRENT_USER);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, key.substr(0, key.size() - 1).c_str());
    // The key has just been deleted, so Read finds no values and must return the defaults: off,
    // port 9183, local only and an empty allow list.
    MetricsSettings s = MetricsSettings::Read(reg, key);
    CHECK_FALSE(s.enable);
    CHECK(s.port == 9183);
    CHECK_FALSE(s.remote);
    CHECK(s.allow.empty());

    MetricsSettings w;
    w.enable = true;
    w.port = 9300;
    w.remote = true;
    w.allow = "10.0.0.0/8";
    REQUIRE(w.Write(reg, key));
    // The == comparison makes every field that Write stored survive the round trip through Read.
    CHECK(MetricsSettings::Read(reg, key) == w);

    // Text where a number belongs, a number where text belongs, a flag of 2
    // and a port out of range: all taken as absent.
    reg.WriteString(key.c_str(), "MetricsEnable", "1");
    // A DWORD of 2 is not a valid flag, and a DWORD where text belongs is the wrong type. Both
    // must read as absent.
    reg.WriteDword(key.c_str(), "MetricsRemote", 2);
    reg.WriteDword(key.c_str(), "MetricsAllow", 5);
    struct {
        DWORD port;
        unsigned expected;
    } ports[] = {{0, 9183}, {65536, 9183}, {65535, 65535}, {1, 1}};
    // Only the port is rewritten on each pass. The three wrong-typed values stay in place, so
    // every pass also shows that one bad value does not spoil the others.
    for (const auto& p : ports) {
        reg.WriteDword(key.c_str(), "MetricsPort", p.port);
        s = MetricsSettings::Read(reg, key);
        CHECK(s.port == p.expected);
        CHECK_FALSE(s.enable);
        CHECK_FALSE(s.remote);
        CHECK(s.allow.empty());
    }
    ::RegDeleteKeyA(HKEY_CURRENT_USER, key.substr(0, key.size() - 1).c_str());
}

// Parse works on the bytes received so far. It returns kIncomplete until the blank line, which may
// use CRLF or a bare LF. A head that is not an uppercase method, a non-empty printable target and
// an HTTP/ version gives kBad. A head past the size limit gives kTooLarge, whether or not it is
// finished. StatusOf gives 405 for DELETE /x, so the method is checked before the path, and it
// ignores a query after /metrics.
TEST_CASE("request head: states and answers") {
    using namespace MetricsRequest;
    struct {
        std::string in;
        State state;
        int status;
    } cases[] = {
        {"GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n", kComplete, 200},
        {"HEAD /metrics?x=1 HTTP/1.0\r\n\r\n", kComplete, 200},
        {"GET /metrics HTTP/1.1\n\n", kComplete, 200},
        {"GET / HTTP/1.1\r\n\r\n", kComplete, 404},
        {"GET /metrics/x HTTP/1.1\r\n\r\n", kComplete, 404},
        {"POST /metrics HTTP/1.1\r\nContent-Length: 0\r\n\r\n", kComplete, 405},
        {"DELETE /x HTTP/1.1\r\n\r\n", kComplete, 405},
        {"GET /metrics HTTP/1.1\r\nHost: x\r\n", kIncomplete, 0},
        {"G", kIncomplete, 0},
        {"", kIncomplete, 0},
        {std::string("\x16\x03\x01\x02\x00", 5), kBad, 0},
        {"get /metrics HTTP/1.1\r\n\r\n", kBad, 0},
        {"GET /metrics\r\n\r\n", kBad, 0},
        {"GET /metrics FTP/1.0\r\n\r\n", kBad, 0},
        {"GET  HTTP/1.1\r\n\r\n", kBad, 0},
        {std::string("GET /a\x01 HTTP/1.1\r\n\r\n"), kBad, 0},
        {"GET /metrics HTTP/1.1\r\nX: " + std::string(9000, 'a'), kTooLarge, 0},
        {"GET /metrics HTTP/1.1\r\nX: " + std::string(8200, 'a') + "\r\n\r\n", kTooLarge, 0},
        {"GET /metrics HTTP/1.1\r\nX: " + std::string(8000, 'a') + "\r\n\r\n", kComplete, 200},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters are captured, so the long oversized cases stay readable in
        // a failure report.
        CAPTURE(c.in.substr(0, 40));
        Head head;
        const State state = Parse(c.in, head);
        CHECK(state == c.state);
        if (state == kComplete) CHECK(StatusOf(head) == c.status);
    }
    Head head;
    head.method = "HEAD";
    head.path = "/metrics";
    // Answer is built directly. The callback supplies a four-byte body, and the lambda ignores its
    // pointer argument.
    const std::string answer = Answer(
        kComplete, head, [](void*) { return std::string("abc\n"); }, nullptr);
    CHECK(answer.find("HTTP/1.1 200 OK\r\n") == 0);
    CHECK(answer.find("Content-Type: text/plain; version=0.0.4; charset=utf-8\r\n") != std::string::npos);
    CHECK(answer.find("Content-Length: 4\r\n") != std::string::npos);
    // For HEAD, Content-Length still reports the 4 bytes the page would have, but the answer ends
    // at the blank line after the headers.
    CHECK(answer.substr(answer.size() - 4) == "\r\n\r\n");  // no body for HEAD
    head.method = "PUT";
    // A 405 answer names the allowed methods. This case passes no page callback at all.
    CHECK(Answer(kComplete, head, nullptr, nullptr).find("Allow: GET, HEAD\r\n") != std::string::npos);
}

namespace {

// Winsock starts Winsock 2.0 for the lifetime of the object and cleans it up at the end. The
// socket tests hold one for their whole body.
struct Winsock {
    Winsock() {
        WSADATA d;
        ::WSAStartup(MAKEWORD(2, 0), &d);
    }
    ~Winsock() { ::WSACleanup(); }
};

// Connect returns an empty AutoSocket when loopback refuses the connection, so callers test
// IsValid. The 10-second receive timeout makes ReadAll end even if the server never closes.
win::AutoSocket Connect(unsigned port) {
    win::AutoSocket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = ::htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) return win::AutoSocket();
    DWORD ms = 10000;
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof(ms));
    return s;
}

// Everything the server sends until it closes the connection.
std::string ReadAll(SOCKET s) {
    std::string out;
    char buf[4096];
    int n;
    while ((n = ::recv(s, buf, sizeof(buf), 0)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
}

// Fetch sends one request per connection and reads until the server closes. Its marker text keeps
// a refused connection apart from an empty answer.
std::string Fetch(unsigned port, const std::string& request) {
    const win::AutoSocket s = Connect(port);
    if (!s.IsValid()) return "(no connection)";
    ::send(s, request.data(), static_cast<int>(request.size()), 0);
    const std::string answer = ReadAll(s);
    return answer;
}

// The publisher test uses kTestPort + 1 and + 2 so its servers never share a port with this one.
const unsigned kTestPort = 19183;

}  // namespace

TEST_CASE("metrics server: serves the store, answers errors, limits connections, closes at stop") {
    Winsock winsock;
    MetricsStore store;
    store.Publish(Sample());
    MetricsServer server(store);
    int error = 0;
    // REQUIRE keeps the fetches below from running against a server that failed to start.
    REQUIRE(server.Start(kTestPort, false, AllowList(), error) == MetricsServer::kStarted);

    const std::string page = Fetch(kTestPort, "GET /metrics HTTP/1.1\r\nHost: localhost\r\n\r\n");
    CHECK(page.find("HTTP/1.1 200 OK\r\n") == 0);
    // The body after the first blank line must equal kGolden, so the server serves the store's
    // snapshot through MetricsPage.
    CHECK(page.substr(page.find("\r\n\r\n") + 4) == kGolden);
    CHECK(Fetch(kTestPort, "GET /other HTTP/1.1\r\n\r\n").find("HTTP/1.1 404 ") == 0);
    CHECK(Fetch(kTestPort, "POST /metrics HTTP/1.1\r\n\r\n").find("HTTP/1.1 405 ") == 0);
    // Nine bytes that do not form a request line must get a 400. The oversized head below never
    // ends and must get a 431 instead of a wait.
    CHECK(Fetch(kTestPort, std::string("\x16\x03\x01junk\r\n", 9)).find("HTTP/1.1 400 ") == 0);
    CHECK(Fetch(kTestPort, "GET /metrics HTTP/1.1\r\nX: " + std::string(10000, 'a')).find("HTTP/1.1 431 ") == 0);

    // A new snapshot is served at the next scrape.
    MetricsSnapshot next = Sample();
    // Index 1 is the temperature item, so the next scrape must show 51 in place of 96.
    next.items[1].value = 51;
    store.Publish(next);
    CHECK(Fetch(kTestPort, "GET /metrics HTTP/1.0\r\n\r\n").find("item=\"GPU Temperature\"} 51\n") !=
          std::string::npos);

    // 16 idle connections are held; the 17th is closed at once without an
    // answer, and once they are gone a scrape is served again.
    std::vector<win::AutoSocket> idle;
    // These connections send nothing, so the server holds each one open. The pause gives it time
    // to accept all of them before the extra connection arrives.
    for (int i = 0; i < MetricsServer::kMaxConnections; ++i) idle.push_back(Connect(kTestPort));
    ::Sleep(300);
    const win::AutoSocket extra = Connect(kTestPort);
    // If the extra connection is accepted at all, the server must close it without a byte, so
    // ReadAll returns an empty string.
    if (extra.IsValid()) {
        ::send(extra, "GET /metrics HTTP/1.0\r\n\r\n", 25, 0);
        CHECK(ReadAll(extra).empty());
    }
    // Clearing the vector closes every idle socket. The pause lets the server notice before the
    // next scrape.
    idle.clear();
    ::Sleep(300);
    CHECK(Fetch(kTestPort, "GET /metrics HTTP/1.0\r\n\r\n").find("HTTP/1.1 200 OK") == 0);

    // A second server on the same port is told the port is in use.
    MetricsServer second(store);
    // The second server shares the store but cannot bind the port, so it reports kPortInUse and
    // leaves WSAEADDRINUSE in error.
    CHECK(second.Start(kTestPort, false, AllowList(), error) == MetricsServer::kPortInUse);
    CHECK(error == WSAEADDRINUSE);

    // After Stop the listener is gone: IsRunning is false, a connection is refused, and the same
    // port can start the second server.
    server.Stop();
    CHECK_FALSE(server.IsRunning());
    CHECK_FALSE(Connect(kTestPort).IsValid());
    // and the port is free again for the next start
    CHECK(second.Start(kTestPort, false, AllowList(), error) == MetricsServer::kStarted);
}

// Apply returns true only when it has a problem to tell, which it fills in through problem. The
// first call relies on the default third argument.
TEST_CASE("metrics publisher: follows its settings, tells a port in use once") {
    Winsock winsock;
    MetricsPublisher publisher;
    MetricsPublisher::Problem problem;
    MetricsSettings on;
    on.enable = true;
    on.port = kTestPort + 1;
    // Turning publishing on raises no problem, and a connection to the configured port then
    // succeeds.
    CHECK_FALSE(publisher.Apply(on, problem));
    CHECK(publisher.IsPublishing());
    CHECK(Connect(on.port).IsValid());

    MetricsSettings off = on;
    off.enable = false;
    CHECK_FALSE(publisher.Apply(off, problem, false));
    CHECK_FALSE(publisher.IsPublishing());
    CHECK_FALSE(Connect(on.port).IsValid());

    // Another program holds the port: told once, retried at refreshes
    // without telling again, and not at all between them.
    MetricsStore store;
    MetricsServer other(store);
    int error = 0;
    REQUIRE(other.Start(kTestPort + 2, false, AllowList(), error) == MetricsServer::kStarted);
    MetricsSettings busy = on;
    busy.port = kTestPort + 2;
    // While another server holds the port, only the first Apply reports kPortInUse with the port.
    // Calls with false return false without telling again, and so does a call with true while the
    // port is still taken.
    CHECK(publisher.Apply(busy, problem, false));
    CHECK(problem.result == MetricsServer::kPortInUse);
    CHECK(problem.port == kTestPort + 2);
    CHECK_FALSE(publisher.Apply(busy, problem, false));
    CHECK_FALSE(publisher.Apply(busy, problem, true));
    CHECK_FALSE(publisher.IsPublishing());
    other.Stop();
    // Once the other server stops, a call with true starts publishing and still returns false.
    CHECK_FALSE(publisher.Apply(busy, problem, true));  // the port came free
    CHECK(publisher.IsPublishing());
}
