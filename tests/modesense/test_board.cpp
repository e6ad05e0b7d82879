// The mode notice on the virtual board that the Wine harness installs
// (tools/winerun.sh --board): identification from the prefix's device
// registry and the shipped ravn.sys beside the test program. Each suite
// expects the board of its name; e2e_board.sh installs each board and runs it.
#include <doctest/doctest.h>

#include <windows.h>

#include "ModeSenseRig.h"

namespace {

struct Outcome {
    bool shown;
    uint16_t kind;
};

Outcome RunOnInstalledBoard() {
    mstest::TestDlg dlg;
    dlg.useRealIdentify = true;
    REQUIRE(dlg.Create(nullptr));
    Outcome o = {dlg.quits == 0, dlg.Notice().kind};
    return o;
}

}  // namespace

TEST_SUITE("normal") {
    TEST_CASE("the maker's ATI board of kind 1 shows Normal Mode") {
        Outcome o = RunOnInstalledBoard();
        CHECK(o.shown);
        CHECK(o.kind == 1);
    }
}

TEST_SUITE("overdrift") {
    TEST_CASE("a board of kind 2 shows Overdrift Mode") {
        Outcome o = RunOnInstalledBoard();
        CHECK(o.shown);
        CHECK(o.kind == 2);
    }
}

TEST_SUITE("silent") {
    TEST_CASE("a board of kind 0 or 3, or of neither ATI nor the maker, shows nothing") {
        CHECK_FALSE(RunOnInstalledBoard().shown);
    }
}
