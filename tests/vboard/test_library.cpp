// The replacement libraries as a caller sees them: loaded by name, entry
// points looked up by name, blocks as the driver contract lays them out.
#include <doctest/doctest.h>

#include <cstring>

#include "VBoardFixture.h"

using vbtest::BoardFixture;

namespace {

// True if any line contains part as a substring; an empty list gives false.
bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// The four members must be resolved by the fixture; the other entry points are looked up by name
// in the pdl library.
TEST_CASE("libraries load by name and export the entry points") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    CHECK(static_cast<bool>(f.getCaps));
    CHECK(static_cast<bool>(f.getConfig));
    CHECK(static_cast<bool>(f.enumDisplays));
    CHECK(static_cast<bool>(f.setConfig));
    for (const char* name : {"ATIDL_GetPowerState", "ATIDL_SetPowerState", "ATIDL_GetRotation", "ATIDL_SetRotation",
                             "ATIDL_GetConnectors"})
        CHECK(static_cast<bool>(f.pdl.Function<FARPROC>(name)));
}

// 0x4D reads 0x0F at power-on. The steps below run on one fixture in order, before each subcase.
TEST_CASE("register read and write through the I2C entry point") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    uint8_t v = 0xCC;
    CHECK(f.Read(0x2E, 0x4D, v) == 0);
    CHECK(v == 0x0F);
    CHECK(f.Write(0x2E, 0x4C, 0x04) == 0);  // LED on
    CHECK(f.Read(0x2E, 0x4C, v) == 0);
    CHECK(v == 0x04);
    CHECK(f.Write(0x2E, 0x39, 0x5A) == 0);  // a limit register keeps its value
    CHECK(f.Read(0x2E, 0x39, v) == 0);
    CHECK(v == 0x5A);

    // Freezing stops the model from changing its readings. A value that differs after the write
    // could then only come from the write itself. The bus accepts the write with result 0 but the
    // register keeps its reading.
    SUBCASE("the chip's readings cannot be written over the bus") {
        f.Ctl("freeze on");
        uint8_t before = 0;
        CHECK(f.Read(0x2E, 0x26, before) == 0);
        CHECK(f.Write(0x2E, 0x26, uint8_t(before + 10)) == 0);
        CHECK(f.Read(0x2E, 0x26, v) == 0);
        CHECK(v == before);
    }
    // A three-byte write starting at 0x2B covers 0x2B to 0x2D. A three-byte read from the same
    // start must return the same bytes.
    SUBCASE("multi-byte transfers run through consecutive registers") {
        uint8_t out[3] = {1, 2, 3};
        atilib::I2cRequest w = {sizeof(atilib::I2cRequest), 1, 0x2E, 0x2B, atilib::kWrite, 100, 3, out};
        CHECK(f.Transfer(w) == 0);
        uint8_t in[3] = {};
        atilib::I2cRequest r = {sizeof(atilib::I2cRequest), 1, 0x2E, 0x2B, atilib::kRead, 100, 3, in};
        CHECK(f.Transfer(r) == 0);
        CHECK(std::memcmp(in, out, 3) == 0);
    }
    // 0x12E, 0x14D and 0x101 reduce to 0x2E, 0x4D and 1. The result is the same one-byte read as
    // at the top, giving 0x0F, and a count of 1 keeps the transfer within the single byte v.
    SUBCASE("address, register and count use their low 8 bits") {
        atilib::I2cRequest r = {sizeof(atilib::I2cRequest), 1, 0x12E, 0x14D, atilib::kRead, 100, 0x101, &v};
        v = 0;
        CHECK(f.Transfer(r) == 0);
        CHECK(v == 0x0F);
    }
}

// Each case changes one field of a request that works. v is reset to 0xCC before every case and
// must still hold it after, so nothing was written into the buffer.
TEST_CASE("malformed requests fail without touching the bus") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    uint8_t v = 0xCC;
    atilib::I2cRequest good = {sizeof(atilib::I2cRequest), 1, 0x2E, 0x4D, atilib::kRead, 100, 1, &v};
    struct Case {
        const char* what;
        uint32_t size;
        uint32_t action;
        bool nullData;
    };
    const Case cases[] = {
        {"size 0", 0, atilib::kRead, false},
        {"size one short", sizeof(atilib::I2cRequest) - 1, atilib::kRead, false},
        {"size one long", sizeof(atilib::I2cRequest) + 1, atilib::kRead, false},
        {"x86 size on x64 or the other way", sizeof(atilib::I2cRequest) == 32 ? 40u : 32u, atilib::kRead, false},
        {"action 0", sizeof(atilib::I2cRequest), 0, false},
        {"action 3", sizeof(atilib::I2cRequest), 3, false},
        {"no buffer", sizeof(atilib::I2cRequest), atilib::kRead, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        atilib::I2cRequest r = good;
        r.size = c.size;
        r.action = c.action;
        if (c.nullData) r.data = nullptr;
        v = 0xCC;
        CHECK(f.Transfer(r) != 0);
        CHECK(v == 0xCC);
    }
    // A null request also fails.
    CHECK(f.i2c(0, nullptr) != 0);
    auto log = f.LogLines();
    // Seven bad requests plus the null call make eight log lines, so every refused call is logged
    // too.
    CHECK(log.size() == 8);
    CHECK(HasLine(log, "bad-request size=0 result=1"));
    // A refused request leaves no lasting fault.
    CHECK(f.Transfer(good) == 0);  // the board is still fine
}

// A NACK on register 0x26 fails only transfers that touch it. The two-byte read from 0x25 covers
// 0x25 and 0x26, so the whole read fails. A NACK on the whole device then fails every register,
// reads and writes alike.
TEST_CASE("NACK injection makes transfers fail and the log shows them") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    uint8_t v = 0;
    REQUIRE(f.Ctl("nack 2e 26 on").exitCode == 0);
    v = 0xCC;
    CHECK(f.Read(0x2E, 0x26, v) != 0);
    CHECK(v == 0xCC);  // a failed read leaves the buffer alone
    CHECK(f.Read(0x2E, 0x27, v) == 0);
    uint8_t two[2];
    atilib::I2cRequest r = {sizeof(atilib::I2cRequest), 1, 0x2E, 0x25, atilib::kRead, 100, 2, two};
    CHECK(f.Transfer(r) != 0);  // touches 0x26
    REQUIRE(f.Ctl("nack 2e on").exitCode == 0);
    CHECK(f.Read(0x2E, 0x27, v) != 0);
    CHECK(f.Write(0x2E, 0x4C, 4) != 0);
    REQUIRE(f.Ctl("nack 2e off").exitCode == 0);
    CHECK(f.Read(0x2E, 0x26, v) == 0);
    CHECK(f.Read(0x77, 0x00, v) != 0);  // nobody at 0x77

    // The seven entries, in order, are: read 26, read 27, read 25 (two bytes), read 27, write 4C,
    // read 26 and read 77. The Ctl commands add none. Failed reads show data=- and result=2. A
    // failed write still logs its data.
    auto log = f.LogLines();
    REQUIRE(log.size() == 7);
    CHECK(log[0].find("read dev=2E reg=26 n=1 data=- result=2") != std::string::npos);
    CHECK(log[1].find("read dev=2E reg=27 n=1 data=") != std::string::npos);
    CHECK(log[1].find("result=0") != std::string::npos);
    CHECK(log[2].find("read dev=2E reg=25 n=2 data=- result=2") != std::string::npos);
    CHECK(log[4].find("write dev=2E reg=4C n=1 data=04 result=2") != std::string::npos);
    CHECK(log[6].find("read dev=77 reg=00") != std::string::npos);
    CHECK(f.Ctl("log clear").exitCode == 0);
    CHECK(f.LogLines().empty());
}

// The board at 0x40 answers only after the two writes to 0x5A. Until then its reads fail. After
// routing, 0x4E stays silent because the board sits at 0x40.
TEST_CASE("HDTV board answers only while the bus switch is open") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    uint8_t v = 0;
    CHECK(f.Read(0x40, 0, v) != 0);  // path closed at power-on
    // Route: 0x08 to 4A, then 0x40 to 48.
    CHECK(f.Write(0x5A, 0x4A, 0x08) == 0);
    CHECK(f.Write(0x5A, 0x48, 0x40) == 0);
    v = 0;
    CHECK(f.Read(0x40, 0, v) == 0);
    CHECK(v == 0xFF);  // all pins inputs, pulled high
    CHECK(f.Read(0x4E, 0, v) != 0);
    CHECK(f.Write(0x40, 3, 0x00) == 0);  // all outputs
    CHECK(f.Write(0x40, 1, 0xD7) == 0);  // 480p and 16:9
    CHECK(f.Read(0x40, 0, v) == 0);
    CHECK(v == 0xD7);
    // Unroute: the board is out of reach again but keeps its outputs.
    CHECK(f.Write(0x5A, 0x4A, 0x08) == 0);
    CHECK(f.Write(0x5A, 0x48, 0xC0) == 0);
    CHECK(f.Read(0x40, 0, v) != 0);
    // Ctl reads the board's state directly, not over the switched bus, so it still sees the
    // outputs after the path is closed.
    CHECK(f.Ctl("get 40 1").out == "0xD7 215\n");

    // doctest runs the code above again before each subcase, so each starts unrouted with 0xD7 on
    // the outputs. After the move, the same routing write reaches the board at 0x4E and no longer
    // at 0x40.
    SUBCASE("a board strapped to 4E") {
        REQUIRE(f.Ctl("addr 40 4e").exitCode == 0);
        CHECK(f.Write(0x5A, 0x48, 0x40) == 0);
        CHECK(f.Read(0x40, 0, v) != 0);
        CHECK(f.Read(0x4E, 0, v) == 0);
        CHECK(v == 0xD7);
    }
    // 0xFF in register 3 makes every pin an input. The level set from outside through Ctl is then
    // what the bus read returns.
    SUBCASE("input pins set from outside") {
        CHECK(f.Write(0x5A, 0x48, 0x40) == 0);
        CHECK(f.Write(0x40, 3, 0xFF) == 0);
        REQUIRE(f.Ctl("set 40 0 0xEF").exitCode == 0);
        CHECK(f.Read(0x40, 0, v) == 0);
        CHECK(v == 0xEF);
    }
}

// Filling with 0xEE shows which fields the call writes: reserved1 must come back 0. The size field
// must be exactly 40: 36 fails, as does a null pointer.
TEST_CASE("clock information in 10 kHz units") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    atilib::ClockInfo info;
    std::memset(&info, 0xEE, sizeof info);
    info.size = 40;
    REQUIRE(f.clockInfo(0, &info) == 0);
    CHECK(info.size == 40);
    CHECK(info.coreDefault == 27500);
    CHECK(info.coreCurrent == 27500);
    CHECK(info.memDefault == 27000);
    CHECK(info.memCurrent == 27000);
    CHECK(info.reserved1 == 0);

    info.size = 36;
    CHECK(f.clockInfo(0, &info) != 0);
    CHECK(f.clockInfo(0, nullptr) != 0);

    // 1 MHz is 100 units of 10 kHz, so 275.49 becomes 27549 and 275.5 becomes 27550.
    REQUIRE(f.Ctl("clocks 275.49 275.5").exitCode == 0);
    info.size = 40;
    REQUIRE(f.clockInfo(0, &info) == 0);
    CHECK(info.coreCurrent == 27549);
    CHECK(info.memCurrent == 27550);

    REQUIRE(f.Ctl("clockfail on").exitCode == 0);
    CHECK(f.clockInfo(0, &info) != 0);
    REQUIRE(f.Ctl("clockfail off").exitCode == 0);
    CHECK(f.clockInfo(0, &info) == 0);
}

TEST_CASE("clock diagnostics commands") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    atilib::DiagResult res;
    struct Step {
        uint16_t command;
        float core;
        float mem;
        float wantCore;
        float wantMem;
    };
    // The steps run in order on one board, so each sees the clocks the previous one left. For
    // example, {4, 0, 290} keeps the core at 300 from the step before.
    const Step steps[] = {
        {8, 0, 0, 275, 270},                                                    // query
        {4, 300, 280, 300, 280},                                                // set both
        {4, 0, 290, 300, 290},                                                  // 0 leaves the core as it is
        {4, 310, 0, 310, 290},   {8, 0, 0, 310, 290}, {1, 285, 285, 285, 285},  // one clock for both
        {0, 0, 0, 275, 270},                                                    // defaults
    };
    for (const Step& s : steps) {
        CAPTURE(s.command);
        CAPTURE(s.core);
        CHECK(f.Diag(s.command, s.core, s.mem, res) == 0);
        CHECK(res.coreMhz == doctest::Approx(s.wantCore));
        CHECK(res.memMhz == doctest::Approx(s.wantMem));
        CHECK(res.linked == 0);
    }
    // A set changes what the clock information reports.
    CHECK(f.Diag(4, 333.33f, 301.5f, res) == 0);
    // A set through diag changes only the current values; the default core stays 27500.
    atilib::ClockInfo info = {};
    info.size = 40;
    REQUIRE(f.clockInfo(0, &info) == 0);
    CHECK(info.coreCurrent == 33333);
    CHECK(info.memCurrent == 30150);
    CHECK(info.coreDefault == 27500);

    // An unknown command, a negative clock and an oversized clock each fail with kDiagFailed. The
    // clocks keep the 333.33 set before the subcase.
    SUBCASE("bad requests fail with a message") {
        CHECK(f.Diag(7, 0, 0, res) == atilib::kDiagFailed);
        CHECK(std::string(res.message).find("command 7") != std::string::npos);
        CHECK(f.Diag(4, -5, 300, res) == atilib::kDiagFailed);
        CHECK(res.message[0] != '\0');
        CHECK(f.Diag(4, 1e9f, 300, res) == atilib::kDiagFailed);
        CHECK(f.diag(0, nullptr, &res) == atilib::kDiagFailed);
        CHECK(f.Ctl("clocks").out.find("core 333.33 MHz") != std::string::npos);  // untouched
    }
    SUBCASE("linked board") {
        REQUIRE(f.Ctl("clocks linked on").exitCode == 0);
        CHECK(f.Diag(8, 0, 0, res) == 0);
        CHECK(res.linked == 1);
        CHECK(f.Diag(4, 320, 300, res) == 0);  // the memory request drives both
        CHECK(res.coreMhz == doctest::Approx(300));
        CHECK(res.memMhz == doctest::Approx(300));
        CHECK(res.linked == 1);
    }
    SUBCASE("failure mode returns 2 with the message") {
        REQUIRE(f.Ctl("diagfail on Clock chip not responding").exitCode == 0);
        CHECK(f.Diag(8, 0, 0, res) == atilib::kDiagFailed);
        CHECK(std::string(res.message) == "Clock chip not responding");
        CHECK(f.Diag(4, 400, 400, res) == atilib::kDiagFailed);
        REQUIRE(f.Ctl("diagfail on \"\"").exitCode == 0);
        // Filling res with 'x' proves that the empty message was written by the call and was not
        // already there.
        std::memset(&res, 'x', sizeof res);
        atilib::DiagRequest req = {0, 0, 8, 0};
        CHECK(f.diag(0, &req, &res) == atilib::kDiagFailed);
        CHECK(res.message[0] == '\0');  // the caller falls back to its own text
        // With no text given, the failure still carries a non-empty message.
        REQUIRE(f.Ctl("diagfail on").exitCode == 0);
        CHECK(f.Diag(8, 0, 0, res) == atilib::kDiagFailed);
        CHECK(res.message[0] != '\0');
        REQUIRE(f.Ctl("diagfail off").exitCode == 0);
        CHECK(f.Diag(8, 0, 0, res) == 0);
        CHECK(res.coreMhz == doctest::Approx(333.33));
    }
    auto log = f.LogLines();
    CHECK(HasLine(log, "diag cmd=4 core=300.00 mem=280.00 result=0"));
    CHECK(HasLine(log, "clockinfo result=0"));
}

// getCaps reports two displays. getConfig needs exactly count × 4 bytes, one 32-bit mask per
// display, and refuses 4.
TEST_CASE("display configuration calls") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    uint32_t count = 0, second = 0;
    REQUIRE(f.getCaps(0, &count, &second) == 0);
    CHECK(count == 2);
    CHECK(second == 1);
    uint32_t masks[2] = {0xAA, 0xBB};
    REQUIRE(f.getConfig(0, count * 4, masks) == 0);
    CHECK(masks[0] == 1);
    CHECK(masks[1] == 0);
    CHECK(f.getConfig(0, 4, masks) != 0);  // not count x 4
    uint32_t tvIndex = 99, type = 0;
    // Walks indices while the call returns nonzero, capped at 16, and keeps the first index whose
    // type is 7. Index 3 already returns 0.
    for (uint32_t i = 0; f.enumDisplays(0, i, &type) != 0 && i < 16; ++i)
        if (type == 7 && tvIndex == 99) tvIndex = i;
    CHECK(tvIndex == 1);
    CHECK(f.enumDisplays(0, 3, &type) == 0);
    uint32_t set[2] = {1, 2};
    CHECK(f.setConfig(0, 8, set) == 0);
    REQUIRE(f.getConfig(0, 8, masks) == 0);
    CHECK(masks[1] == 2);
    CHECK(f.Ctl("displays").out.find("config 1 2") != std::string::npos);
    // The failure mode makes getCaps and getConfig fail; the earlier setconfig stays in the log.
    REQUIRE(f.Ctl("displays fail on").exitCode == 0);
    CHECK(f.getCaps(0, &count, &second) != 0);
    CHECK(f.getConfig(0, 8, masks) != 0);
    CHECK(HasLine(f.LogLines(), "setconfig n=2 masks=1,2 result=0"));
}
