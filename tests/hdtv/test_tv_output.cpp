// The TV output switch: the configuration change for one and two slots, and
// what the virtual board's display library receives.
#include <doctest/doctest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "adapter/AtiPdl.h"
#include "HdtvBoardRig.h"
#include "hdtv/TvOutput.h"

namespace {

// A board description with only the display library's side.
std::string Displays(const char* types, const char* slots, const char* second, const char* config) {
    // Builds a [Displays] section with one key per line, and the rig takes it as the whole board
    // description; e.g. Displays("1,7,2", "1", "1", "1") gives Types=1,7,2, Slots=1, Second=1,
    // Config=1.
    return std::string("[Displays]\nTypes=") + types + "\nSlots=" + slots + "\nSecond=" + second +
           "\nConfig=" + config + "\n";
}

// The configuration line of "vboardctl displays", e.g. "slots 2, second 1, config 1 2".
std::string ConfigLine(HdtvBoardRig& rig) {
    // If the output has no "slots " line, the whole text is returned so that a failing CHECK
    // prints what the board reported; otherwise the text runs up to the next newline or to the
    // end.
    std::string text = rig.Ctl("displays");
    size_t at = text.find("slots ");
    if (at == std::string::npos) return text;
    size_t end = text.find('\n', at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Opens the display library for one test, and REQUIRE stops the test when opening fails; pdl is
// constructed before the constructor body runs, so SetSpeed and Open act on it.
struct Library {
    Library() {
        pdl.SetSpeed(15);
        REQUIRE(pdl.Open());
    }
    AtiPdl pdl;
};

}  // namespace

TEST_CASE("configuration change, one and two slots") {
    struct Case {
        const char* what;
        // count is the slot count, other the board's second value and tv the TV mask; before and
        // after hold the two configuration slots around one Apply.
        uint32_t count, other, tv;
        bool enable, startup;
        uint32_t before[2], after[2];
    };
    // E.g. the first case: two slots with 1 in slot 0, so enabling writes the TV mask 2 into slot
    // 1 and gives {1, 2}; with start-up set, the same call writes 1 instead of 2.
    const Case cases[] = {
        // Two slots, the primary slot drives another display: the TV goes into the last slot.
        {"2 slots, monitor in slot 0, enable", 2, 1, 2, true, false, {1, 0}, {1, 2}},
        {"2 slots, monitor in slot 0, disable", 2, 1, 2, false, false, {1, 2}, {1, 0}},
        {"2 slots, at start-up the TV mask 2 in slot 1 becomes 1", 2, 1, 2, true, true, {1, 0}, {1, 1}},
        {"2 slots, nothing elsewhere, enable: TV into slot 0", 2, 1, 2, true, false, {0, 0}, {2, 0}},
        {"2 slots, at start-up slot 0 = 2 becomes 1", 2, 1, 2, true, true, {0, 0}, {1, 0}},
        {"2 slots, slot 0 already holds the TV, disable clears the last", 2, 1, 2, false, false, {3, 4}, {3, 0}},
        {"2 slots, second value 0: TV into slot 0", 2, 0, 2, true, false, {1, 0}, {2, 0}},
        {"2 slots, TV bit 4", 2, 1, 4, true, true, {1, 0}, {1, 4}},
        // One slot: the TV replaces slot 0, or slot 0 is cleared.
        {"1 slot, enable", 1, 1, 2, true, false, {1, 9}, {2, 9}},
        {"1 slot, disable", 1, 1, 2, false, false, {3, 9}, {0, 9}},
        {"1 slot, at start-up", 1, 1, 2, true, true, {1, 9}, {1, 9}},
        {"1 slot, start-up leaves the unused slot alone", 1, 1, 1, true, true, {2, 2}, {1, 2}},
        // Counts this program cannot hold are left alone.
        {"0 slots", 0, 1, 2, true, false, {1, 0}, {1, 0}},
        {"3 slots", 3, 1, 2, true, false, {1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // Apply changes the array in place, so each case works on a fresh copy of before.
        uint32_t config[2] = {c.before[0], c.before[1]};
        TvOutput::Apply(c.count, c.other, c.tv, c.enable, c.startup, config);
        CHECK(config[0] == c.after[0]);
        CHECK(config[1] == c.after[1]);
    }
}

TEST_CASE("switching the TV output on the virtual board") {
    SUBCASE("two slots: enable, disable, start-up") {
        HdtvBoardRig rig;  // default board: monitor, TV, panel; slots 2, second 1, config 1,0
        Library lib;
        TvOutput tv(lib.pdl.Library());
        // The default board's TV display gives mask 2.
        CHECK(tv.FindTvBit(true) == 2);
        rig.ClearLog();
        CHECK(tv.SetTvOutput(true));
        CHECK(ConfigLine(rig) == "slots 2, second 1, config 1 2");
        // One enable reads the capabilities, then reads the configuration, then writes it back
        // once; each call is logged with its result.
        const std::vector<std::string> calls = {"getcaps result=0", "getconfig result=0",
                                                "setconfig n=2 masks=1,2 result=0"};
        CHECK(rig.Log() == calls);
        CHECK(tv.SetTvOutput(false));
        CHECK(ConfigLine(rig) == "slots 2, second 1, config 1 0");
        CHECK(tv.SetTvOutputAtStartup(true));
        CHECK(ConfigLine(rig) == "slots 2, second 1, config 1 1");
        // Sets both slots to 0 from outside; start-up then writes 1 into slot 0, as in the table's
        // start-up case with nothing elsewhere.
        rig.Ctl("displays config 0 0");
        CHECK(tv.SetTvOutputAtStartup(true));
        CHECK(ConfigLine(rig) == "slots 2, second 1, config 1 0");
    }
    SUBCASE("one slot") {
        HdtvBoardRig rig(Displays("1,7,2", "1", "1", "1"));
        Library lib;
        TvOutput tv(lib.pdl.Library());
        CHECK(tv.SetTvOutput(true));
        CHECK(ConfigLine(rig) == "slots 1, second 1, config 2");
        CHECK(tv.SetTvOutput(false));
        CHECK(ConfigLine(rig) == "slots 1, second 1, config 0");
        CHECK(tv.SetTvOutputAtStartup(true));
        CHECK(ConfigLine(rig) == "slots 1, second 1, config 1");
    }
    SUBCASE("no TV display: bit 1 when enabling, bit 0 when disabling") {
        // Types 1,2 with second value 0: with no TV type the enabling bit is 2 and the disabling
        // bit is 1, and second 0 sends the TV into slot 0.
        HdtvBoardRig rig(Displays("1,2", "2", "0", "0,0"));
        Library lib;
        TvOutput tv(lib.pdl.Library());
        CHECK(tv.FindTvBit(true) == 2);
        CHECK(tv.FindTvBit(false) == 1);
        CHECK(tv.SetTvOutput(true));
        CHECK(ConfigLine(rig) == "slots 2, second 0, config 2 0");
    }
    SUBCASE("failing configuration calls: nothing is written") {
        HdtvBoardRig rig;
        rig.Ctl("displays fail on");
        rig.ClearLog();
        Library lib;
        TvOutput tv(lib.pdl.Library());
        CHECK_FALSE(tv.SetTvOutput(true));
        // A failing capability query ends the switch, so no configuration is read or written.
        const std::vector<std::string> calls = {"getcaps result=1"};
        CHECK(rig.Log() == calls);
    }
    SUBCASE("more slots than the program holds: nothing is read or written") {
        HdtvBoardRig rig(Displays("1,7", "4", "1", "1,0,0,0"));
        rig.ClearLog();
        Library lib;
        TvOutput tv(lib.pdl.Library());
        CHECK_FALSE(tv.SetTvOutput(true));
        // Four slots exceed the two the program holds, so the switch stops after the capability
        // query and the board keeps 1 0 0 0.
        const std::vector<std::string> calls = {"getcaps result=0"};
        CHECK(rig.Log() == calls);
        CHECK(ConfigLine(rig) == "slots 4, second 1, config 1 0 0 0");
    }
}

TEST_CASE("without the library the TV switch does nothing") {
    AtiPdl missing("no-such-library.dll");
    // The result of the failed open is not checked; with no library both switches return false,
    // and FindTvBit still returns 2.
    missing.Open();
    TvOutput tv(missing.Library());
    CHECK_FALSE(tv.SetTvOutput(true));
    CHECK_FALSE(tv.SetTvOutputAtStartup(false));
    CHECK(tv.FindTvBit(true) == 2);
}
