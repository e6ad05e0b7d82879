// The board outlives the processes that use it, until reset.
#include <doctest/doctest.h>

#include "VBoardFixture.h"

using vbtest::BoardFixture;

TEST_CASE("what one process writes, the next one sees") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    REQUIRE(f.Write(0x2E, 0x4B, 0x80) == 0);
    REQUIRE(f.Write(0x2E, 0x3D, 0x33) == 0);
    atilib::DiagResult res;
    REQUIRE(f.Diag(4, 310, 290, res) == 0);

    // Another process, while this one still has the libraries loaded.
    CHECK(f.Ctl("get 2e 4b").out == "0x80 128\n");
    CHECK(f.Ctl("get 0x2E 0x3D").out == "0x33 51\n");
    CHECK(f.Ctl("clocks").out.find("core 310.00 MHz (default 275.00), memory 290.00 MHz") != std::string::npos);

    // And the other way round.
    REQUIRE(f.Ctl("set 2e 3e 0x44").exitCode == 0);
    uint8_t v = 0;
    CHECK(f.Read(0x2E, 0x3E, v) == 0);
    CHECK(v == 0x44);

    // The libraries unloaded and loaded again, as by a program that ended.
    f.Reload();
    REQUIRE(f.Loaded());
    CHECK(f.Read(0x2E, 0x4B, v) == 0);
    CHECK(v == 0x80);
    REQUIRE(f.Diag(8, 0, 0, res) == 0);
    CHECK(res.coreMhz == doctest::Approx(310));
    CHECK(f.LogLines().size() >= 5);

    // Reset: power-on state from the description; log and faults cleared.
    REQUIRE(f.Ctl("nack 2e on").exitCode == 0);
    REQUIRE(f.Ctl("diagfail on").exitCode == 0);
    vbtest::CtlResult r = f.Ctl("reset");
    CHECK(r.exitCode == 0);
    CHECK(r.out.find("board reset from") != std::string::npos);
    CHECK(f.Read(0x2E, 0x4B, v) == 0);
    CHECK(v == 0xFF);
    CHECK(f.Read(0x2E, 0x3E, v) == 0);
    CHECK(v == 0xFF);
    REQUIRE(f.Diag(8, 0, 0, res) == 0);
    CHECK(res.coreMhz == doctest::Approx(275));
    CHECK(f.LogLines().size() == 3);  // the calls since the reset
}

TEST_CASE("freeze keeps values set from outside exactly") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    REQUIRE(f.Ctl("freeze on").exitCode == 0);
    const struct {
        const char* reg;
        uint8_t value;
    } sets[] = {{"20", 150}, {"21", 0x9C}, {"26", 65}, {"27", 204}, {"28", 135}, {"29", 255}};
    for (const auto& s : sets) {
        CAPTURE(s.reg);
        REQUIRE(f.Ctl(std::string("set 2e ") + s.reg + " " + std::to_string(s.value)).exitCode == 0);
    }
    Sleep(1200);
    for (const auto& s : sets) {
        CAPTURE(s.reg);
        uint8_t v = 0;
        CHECK(f.Read(0x2E, uint8_t(std::stoul(s.reg, nullptr, 16)), v) == 0);
        CHECK(v == s.value);
    }
}

TEST_CASE("a damaged state file is re-initialised, and vboardctl says so") {
    BoardFixture f;
    REQUIRE(f.Loaded());
    REQUIRE(f.Write(0x2E, 0x4C, 0x04) == 0);
    const char* damage[] = {"short", "garbage of the right length", "empty"};
    for (const char* what : damage) {
        CAPTURE(what);
        std::string data = vbtest::ReadFile(f.statePath);
        REQUIRE(data.size() > 1000);
        if (std::string(what) == "short") data.resize(100);
        else if (std::string(what) == "empty") data.clear();
        else
            for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7 + 3);
        f.Unload();  // as a program that ended: its mapping of the file is gone
        REQUIRE(vbtest::WriteFile(f.statePath, data));
        vbtest::CtlResult r = f.Ctl("get 2e 4c");
        CHECK(r.exitCode == 0);
        CHECK(r.out == "0x00 0\n");  // power-on value again
        if (!data.empty()) CHECK(r.err.find("damaged") != std::string::npos);
        f.Load();
        REQUIRE(f.Loaded());
        uint8_t v = 0xCC;
        CHECK(f.Read(0x2E, 0x4D, v) == 0);
        CHECK(v == 0x0F);
        REQUIRE(f.Write(0x2E, 0x4C, 0x04) == 0);
    }
}

TEST_CASE("a faulty description gives a clear message and a board without devices") {
    BoardFixture f;
    std::string ini = vbtest::TestFolder() + "vboard-bad-" + std::to_string(GetCurrentProcessId()) + ".ini";
    REQUIRE(vbtest::WriteFile(ini, "[Device 2E]\nKind=monitor\nR20=999\n"));
    SetEnvironmentVariableA("VBOARD_INI", ini.c_str());
    vbtest::CtlResult r = f.Ctl("reset");
    CHECK(r.exitCode == 3);
    CHECK(r.err.find("line 3") != std::string::npos);
    CHECK(r.err.find("R20") != std::string::npos);
    CHECK(r.err.find("no devices") != std::string::npos);
    uint8_t v = 0xCC;
    CHECK(f.Read(0x2E, 0x20, v) != 0);
    CHECK(v == 0xCC);
    r = f.Ctl("status");
    CHECK(r.exitCode == 0);
    CHECK(r.out.find("no devices") != std::string::npos);
    CHECK(r.err.find("faulty board description") != std::string::npos);
    // Clocks still answer, so the clock tests are not blocked by a device fault.
    atilib::DiagResult res;
    CHECK(f.Diag(8, 0, 0, res) == 0);

    // Description fixed: reset brings the devices back.
    SetEnvironmentVariableA("VBOARD_INI", nullptr);
    r = f.Ctl("reset");
    CHECK(r.exitCode == 0);
    CHECK(r.err.empty());
    CHECK(f.Read(0x2E, 0x20, v) == 0);
    DeleteFileA(ini.c_str());
}

TEST_CASE("a missing description on first use") {
    BoardFixture f;
    SetEnvironmentVariableA("VBOARD_INI", (vbtest::TestFolder() + "missing-board.ini").c_str());
    f.Reload();
    uint8_t v;
    CHECK(f.Read(0x2E, 0x20, v) != 0);  // first use: no devices, no crash
    vbtest::CtlResult r = f.Ctl("status");
    CHECK(r.err.find("missing-board.ini") != std::string::npos);
    SetEnvironmentVariableA("VBOARD_INI", nullptr);
}
