// vboardctl's commands on a board in memory.
#include <doctest/doctest.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "vboard/BoardControl.h"
#include "vboard/BoardIni.h"
#include "vboard/I2cBus.h"
#include "vboard/TransferLog.h"
#include "VBoardFixture.h"

using namespace vboard;

namespace {

// Each Board loads a fresh State from vboard.ini in the test folder, so every case starts from the
// description's power-on values and no case sees another's changes.
struct Board {
    std::unique_ptr<State> s{new State};
    std::string out, err;
    Board() {
        std::string message;
        REQUIRE(BoardIni::Load(vbtest::TestFolder() + "vboard.ini", *s, message));
    }
    // Splits the line on whitespace and hands the words to BoardControl::Run as a command line
    // would. The token '' stands for an empty argument, which a whitespace split cannot otherwise
    // produce: "diagfail on ''" becomes {"diagfail", "on", ""}. out and err are cleared first, so
    // checks see only this command's text.
    int Run(const std::string& line) {
        std::vector<std::string> args;
        std::stringstream ss(line);
        std::string a;
        while (ss >> a) args.push_back(a == "''" ? "" : a);
        out.clear();
        err.clear();
        return BoardControl::Run(*s, args, out, err);
    }
};

}  // namespace

// Each line runs on its own fresh Board. It must return kBadArguments, write something to err and
// leave the State byte-for-byte equal to a copy taken before the run, so a rejected command may
// not apply any part of itself.
TEST_CASE("bad arguments are refused with exit code 1 and change nothing") {
    const char* lines[] = {
        "",
        "frobnicate",
        "get",
        "get 2e",
        "get 2e 20 1",
        "get zz 20",
        "get 2e 100",
        "get 77 20",
        "set 2e 20",
        "set 2e 20 256",
        "set 2e 20 -1",
        "set 2e 20 0x100",
        "set 2e 20 ten",
        "set 77 20 1",
        "nack 2e",
        "nack 2e maybe",
        "nack 2e 1ff on",
        "nack 77 20 on",
        "log everything",
        "clocks 300",
        "clocks fast 300",
        "clocks 300 2001",
        "clocks 300.123 1",
        "clocks linked",
        "diagfail",
        "diagfail maybe",
        "diagfail off now",
        "freeze",
        "freeze later",
        "stall 3 on",
        "stall 1",
        "addr 2e",
        "addr 2e 5a",
        "addr 2e 0",
        "displays config",
        "displays config 1 2 3",
        "displays config zz",
        "displays fail",
        "clockfail",
        "status now",
        "reset now",
        "dump",
        "dump 77",
    };
    for (const char* line : lines) {
        CAPTURE(line);
        Board b;
        std::unique_ptr<State> before(new State(*b.s));
        CHECK(b.Run(line) == BoardControl::kBadArguments);
        CHECK_FALSE(b.err.empty());
        CHECK(std::memcmp(before.get(), b.s.get(), sizeof(State)) == 0);
    }
}

// Device and register are hex with or without 0x, in either case. A value is decimal, 0x-prefixed
// hex or hex with a trailing h: "1Fh" is 0x1F, printed by get as "0x1F 31". The cases share one
// Board and run in order, each set followed by its get.
TEST_CASE("get and set take hex addresses and decimal or hex values") {
    Board b;
    const struct {
        const char* set;
        const char* get;
        const char* out;
    } cases[] = {
        {"set 2e 3d 200", "get 2E 3D", "0xC8 200\n"},  {"set 0x2E 0x3D 0x1f", "get 2e 3d", "0x1F 31\n"},
        {"set 2e 3d 1Fh", "get 2e 0x3d", "0x1F 31\n"}, {"set 2e 3d 0", "get 2e 3d", "0x00 0\n"},
        {"set 2e ff 255", "get 2e ff", "0xFF 255\n"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.set);
        CHECK(b.Run(c.set) == 0);
        CHECK(b.Run(c.get) == 0);
        CHECK(b.out == c.out);
    }
    // Dump rows are labelled with their first register in hex. Row 40 must show 07, a register
    // none of the sets above wrote.
    CHECK(b.Run("dump 2e") == 0);
    CHECK(b.out.find("40: 07") != std::string::npos);
}

// The steps share one Board, so each runs on the state the previous ones left.
TEST_CASE("command effects on the board") {
    Board b;
    CHECK(b.Run("freeze on") == 0);
    CHECK(b.s->model.frozen == 1);
    CHECK(b.Run("freeze off") == 0);
    CHECK(b.s->model.frozen == 0);
    CHECK(b.Run("stall 2 on") == 0);
    CHECK(b.s->model.stalled[1] == 1);
    // Clocks are given in MHz and stored in 10 kHz units: 280.5 MHz becomes 28050.
    CHECK(b.Run("clocks 300 280.5") == 0);
    CHECK(b.s->clocks.coreCurrent == 30000);
    CHECK(b.s->clocks.memCurrent == 28050);
    CHECK(b.Run("clocks default 300 275") == 0);
    CHECK(b.s->clocks.coreDefault == 30000);
    CHECK(b.Run("clocks 0 0") == 0);  // a board whose clocks read 0
    CHECK(b.s->clocks.coreCurrent == 0);
    CHECK(b.Run("clocks") == 0);
    CHECK(b.out == "core 0.00 MHz (default 300.00), memory 0.00 MHz (default 275.00), linked off\n");
    CHECK(b.Run("diagfail on Out of cheese") == 0);
    CHECK(std::string(b.s->clocks.diagMessage) == "Out of cheese");
    // The '' token clears the message while the failure flag stays on.
    CHECK(b.Run("diagfail on ''") == 0);
    CHECK(b.s->clocks.diagFail == 1);
    CHECK(b.s->clocks.diagMessage[0] == '\0');
    CHECK(b.Run("nack 2e 20 on") == 0);
    CHECK(I2cBus::Find(*b.s, 0x2E)->nack[4] == 0x01);
    CHECK(b.Run("nack 2e off") == 0);  // a whole device off clears its registers too
    CHECK(I2cBus::Find(*b.s, 0x2E)->nack[4] == 0x00);
    // Switching on NACKs for an address with no device still succeeds.
    CHECK(b.Run("nack 33 on") == 0);  // absent devices never answer anyway
    // The device at 0x40 is afterwards found only under its new address, 0x4E.
    CHECK(b.Run("addr 40 4e") == 0);
    CHECK(I2cBus::Find(*b.s, 0x4E) != nullptr);
    CHECK(b.Run("displays config 1 2") == 0);
    CHECK(b.s->displays.config[1] == 2);
    CHECK(b.Run("status") == 0);
    CHECK(b.out.find("device 2E monitor") != std::string::npos);
    CHECK(b.Run("help") == 0);
    CHECK(b.out.find("nack DEV [REG] on|off") != std::string::npos);
}

// A transfer whose index i runs past the capacity by 10 drops the first ten entries, so the oldest
// kept has seq 11. Its register is 0x0A (i = 10), since seq counts from 1. The newest has seq
// kLogCapacity + 10.
TEST_CASE("the log is a ring that keeps the newest entries, oldest first") {
    Board b;
    uint8_t v = 0;
    for (int i = 0; i < kLogCapacity + 10; ++i) I2cBus::Transfer(*b.s, 0x2E, uint8_t(i), 1, 1, &v);
    auto entries = TransferLog::Entries(*b.s);
    REQUIRE(entries.size() == size_t(kLogCapacity));
    CHECK(entries.front().seq == 11);
    CHECK(entries.back().seq == uint32_t(kLogCapacity + 10));
    CHECK(b.Run("log") == 0);
    CHECK(b.out.find("000011 read dev=2E reg=0A n=1 data=") == 0);
    // Clearing empties the entries but not the sequence counter, so the next transfer's number
    // continues from the last one.
    CHECK(b.Run("log clear") == 0);
    CHECK(TransferLog::Entries(*b.s).empty());
    v = 0x04;
    I2cBus::Transfer(*b.s, 0x2E, 0x4C, 2, 1, &v);
    CHECK(b.Run("log") == 0);
    CHECK(b.out == "004107 write dev=2E reg=4C n=1 data=04 result=0\n");
}
