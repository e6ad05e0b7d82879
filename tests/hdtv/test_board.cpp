// The HDTV board over the bus switch on the virtual board: the bus sequences
// in the board's call log, the port values read and written, and the two
// strapping addresses of the board.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "adapter/AtiPdl.h"
#include "hdtv/HdtvBoard.h"
#include "HdtvBoardRig.h"
#include "hdtv/HdtvFlags.h"

namespace {

typedef std::vector<std::string> Lines;

// Opening the route writes 08 to register 4A and then 40 to register 48 of device 5A. Closing
// writes the same 08 and then C0, so only the second byte tells open from close.
const char kRouteOpen1[] = "write dev=5A reg=4A n=1 data=08 result=0";
const char kRouteOpen2[] = "write dev=5A reg=48 n=1 data=40 result=0";
const char kRouteClose1[] = "write dev=5A reg=4A n=1 data=08 result=0";
const char kRouteClose2[] = "write dev=5A reg=48 n=1 data=C0 result=0";
// Matched with EndsWith, since the rest of a failed line is not compared.
const char kNoAnswer[] = "result=2";  // the board's "no acknowledge"

// The port, bound to the virtual board's library the way the program binds it.
struct Port {
    Port() {
        pdl.SetSpeed(HdtvBoard::kBusSpeed);
        REQUIRE(pdl.Open());
    }
    AtiPdl pdl;
};

// Sets the pins the board port reads back (every pin an input).
void SetPins(HdtvBoardRig& rig, const char* device, const char* value) {
    // The direction register (3) is written before the input register (0) that the port read
    // returns.
    rig.Ctl(std::string("set ") + device + " 3 0xFF");
    rig.Ctl(std::string("set ") + device + " 0 " + value);
}

bool EndsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    // The length check comes first, so s.size() - t.size() cannot wrap around for a string shorter
    // than the tail.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

// Each chosen option clears one bit: 480i bit 4 (0xEF), 480p with 16:9 bits 3 and 5 (0xD7), 720p
// bit 1 and 1080i bit 0. All five together clear 0x3B, leaving 0xC4 with bits 7, 6 and 2 still on.
TEST_CASE("flags built from the options are active low") {
    struct Case {
        HdtvOptions options;
        HdtvFlags flags;
    };
    HdtvOptions none, p480wide, all, i480;
    p480wide.p480 = p480wide.wide = true;
    all.i480 = all.p480 = all.p720 = all.i1080 = all.wide = true;
    i480.i480 = true;
    const Case cases[] = {{none, 0xFF}, {p480wide, 0xD7}, {all, 0xC4}, {i480, 0xEF}};
    for (const Case& c : cases) {
        CAPTURE(int(c.flags));
        CHECK(HdtvFlagBits::Build(c.options) == c.flags);
        // Options is checked as the inverse of Build for every case.
        HdtvOptions back = HdtvFlagBits::Options(c.flags);
        CHECK(back.i480 == c.options.i480);
        CHECK(back.p480 == c.options.p480);
        CHECK(back.p720 == c.options.p720);
        CHECK(back.i1080 == c.options.i1080);
        CHECK(back.wide == c.options.wide);
    }
    // A port reading of 0xEF is 480i alone.
    HdtvOptions read = HdtvFlagBits::Options(0xEF);
    CHECK(read.i480);
    CHECK_FALSE((read.p480 || read.p720 || read.i1080 || read.wide));
}

TEST_CASE("minimum desktop size follows 720p and 1080i, 1080i first") {
    struct Case {
        HdtvFlags flags;
        int width, height;
    };
    // 1080i wins whenever its bit is clear, so 0xFE and 0xFC both give 1920x1080. 720p alone
    // (0xFD) gives 1080x720. Anything else, 480i and 480p with 16:9 included, stays at 640x480.
    const Case cases[] = {
        {0xFF, 640, 480}, {0xEF, 640, 480}, {0xD7, 640, 480}, {0xFD, 1080, 720}, {0xFE, 1920, 1080}, {0xFC, 1920, 1080},
    };
    for (const Case& c : cases) {
        CAPTURE(int(c.flags));
        DesktopSize size = HdtvFlagBits::MinimumDesktopSize(c.flags);
        CHECK(size.width == c.width);
        CHECK(size.height == c.height);
    }
}

TEST_CASE("reading the board routes, reads 0x40 and unroutes") {
    HdtvBoardRig rig;
    Port port;
    HdtvBoard board(port.pdl, &PauseRecorder::Record);
    SUBCASE("480p and 16:9") {
        SetPins(rig, "40", "0xD7");
        rig.ClearLog();
        HdtvFlags flags = 0;
        REQUIRE(board.ReadBoardState(flags));
        CHECK(flags == 0xD7);
        // Five transfers: two open the route, one reads register 0, two close it, with a pause of
        // 50 after each.
        const Lines expected = {kRouteOpen1, kRouteOpen2, "read dev=40 reg=00 n=1 data=D7 result=0", kRouteClose1,
                                kRouteClose2};
        CHECK(rig.Log() == expected);
        CHECK(PauseRecorder::pauses == std::vector<unsigned>(5, 50u));
    }
    SUBCASE("0xEF reads as 480i alone") {
        SetPins(rig, "40", "0xEF");
        HdtvFlags flags = 0;
        REQUIRE(board.ReadBoardState(flags));
        CHECK(flags == 0xEF);
        HdtvOptions o = HdtvFlagBits::Options(flags);
        CHECK(o.i480);
        CHECK_FALSE((o.p480 || o.p720 || o.i1080 || o.wide));
    }
    // The switch is left closed: the port no longer answers.
    CHECK(rig.Get("5A", "48") == 0xC0);
    uint8_t value = 0;
    CHECK_FALSE(port.pdl.Read(0x40, 0, 1, &value));
}

TEST_CASE("a board strapped at 0x4E is read there after 0x40 fails") {
    HdtvBoardRig rig;
    // addr 40 4E moves the virtual board, so 0x40 gets no acknowledge.
    rig.Ctl("addr 40 4E");
    SetPins(rig, "4E", "0xFD");
    rig.ClearLog();
    Port port;
    HdtvBoard board(port.pdl, &PauseRecorder::Record);
    HdtvFlags flags = 0;
    REQUIRE(board.ReadBoardState(flags));
    CHECK(flags == 0xFD);
    Lines log = rig.Log();
    REQUIRE(log.size() == 6);
    CHECK(log[1] == kRouteOpen2);
    CHECK(log[2].find("read dev=40 reg=00") == 0);
    CHECK(EndsWith(log[2], kNoAnswer));
    CHECK(log[3] == "read dev=4E reg=00 n=1 data=FD result=0");
    CHECK(log[5] == kRouteClose2);
    // The failed read at 0x40 still takes a pause: six transfers, six pauses.
    CHECK(PauseRecorder::pauses.size() == 6);
}

TEST_CASE("an absent board: reading fails, flags stay all off, nothing reaches the port") {
    HdtvBoardRig rig;
    const int output = rig.Get("40", "1"), direction = rig.Get("40", "3");
    rig.Ctl("nack 40 on");
    rig.ClearLog();
    Port port;
    HdtvBoard board(port.pdl, &PauseRecorder::Record);
    // Seeded with 0x12, so the check shows the failed read overwrites flags with kAllOff instead
    // of leaving them.
    HdtvFlags flags = 0x12;
    CHECK_FALSE(board.ReadBoardState(flags));
    CHECK(flags == HdtvFlagBits::kAllOff);
    Lines log = rig.Log();
    REQUIRE(log.size() == 6);
    CHECK(log[0] == kRouteOpen1);
    CHECK(log[2].find("read dev=40 reg=00") == 0);
    CHECK(log[3].find("read dev=4E reg=00") == 0);
    CHECK(EndsWith(log[3], kNoAnswer));
    CHECK(log[5] == kRouteClose2);
    // No transfer reaches register 1 at 0x40. Once the nack is lifted, output and direction still
    // hold their earlier values.
    for (const std::string& line : log) CHECK(line.find("dev=40 reg=01") == std::string::npos);
    rig.Ctl("nack 40 off");
    CHECK(rig.Get("40", "1") == output);
    CHECK(rig.Get("40", "3") == direction);
}

TEST_CASE("writing the board sets direction and output at both addresses") {
    HdtvBoardRig rig;
    SUBCASE("board at 0x40") {
        // At power-on every pin is an input: the direction write shows.
        REQUIRE(rig.Get("40", "3") == 0xFF);
        rig.ClearLog();
        Port port;
        HdtvBoard board(port.pdl, &PauseRecorder::Record);
        // The write sends direction 0 (every pin an output) and then the value, at 0x40 and again
        // at 0x4E, between the route's open and close: eight transfers.
        board.WriteBoardState(0xD7);
        Lines log = rig.Log();
        REQUIRE(log.size() == 8);
        CHECK(log[0] == kRouteOpen1);
        CHECK(log[1] == kRouteOpen2);
        CHECK(log[2] == "write dev=40 reg=03 n=1 data=00 result=0");
        CHECK(log[3] == "write dev=40 reg=01 n=1 data=D7 result=0");
        // The 0x4E writes are compared up to the data only; their result is not checked in this
        // subcase.
        CHECK(log[4].find("write dev=4E reg=03 n=1 data=00") == 0);
        CHECK(log[5].find("write dev=4E reg=01 n=1 data=D7") == 0);
        CHECK(log[6] == kRouteClose1);
        CHECK(log[7] == kRouteClose2);
        CHECK(PauseRecorder::pauses == std::vector<unsigned>(8, 50u));
        CHECK(rig.Get("40", "1") == 0xD7);
        CHECK(rig.Get("40", "3") == 0);
        // The pins now drive the value written: reading the board gives it back.
        HdtvFlags flags = 0;
        REQUIRE(board.ReadBoardState(flags));
        CHECK(flags == 0xD7);
    }
    SUBCASE("board at 0x4E") {
        rig.Ctl("addr 40 4E");
        rig.ClearLog();
        Port port;
        HdtvBoard board(port.pdl, &PauseRecorder::Record);
        board.WriteBoardState(0xEF);
        Lines log = rig.Log();
        REQUIRE(log.size() == 8);
        // With the board moved, the 0x40 writes fail without stopping the sequence, which goes on
        // to 0x4E.
        CHECK(log[2].find("write dev=40 reg=03") == 0);
        CHECK(EndsWith(log[2], kNoAnswer));
        CHECK(log[4] == "write dev=4E reg=03 n=1 data=00 result=0");
        CHECK(log[5] == "write dev=4E reg=01 n=1 data=EF result=0");
        CHECK(rig.Get("4E", "1") == 0xEF);
    }
}

TEST_CASE("without the library bound the board is silent and nothing is called") {
    HdtvBoardRig rig;
    rig.ClearLog();
    AtiPdl missing("no-such-library.dll");
    missing.SetSpeed(HdtvBoard::kBusSpeed);
    // Open fails for a library that is not there. The board then fails its read with flags at
    // 0xFF, and its write makes no bus call at all.
    CHECK_FALSE(missing.Open());
    HdtvBoard board(missing, &PauseRecorder::Record);
    HdtvFlags flags = 0;
    CHECK_FALSE(board.ReadBoardState(flags));
    CHECK(flags == 0xFF);
    board.WriteBoardState(0x00);
    CHECK(rig.Log().empty());
}
