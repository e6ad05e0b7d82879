// The mode table: filter, sort, grouping, texts and capacity.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "display/DisplayModeSettings.h"
#include "FakeDisplay.h"
#include "display/ModeTable.h"

namespace {

// Maps each depth of one resolution to its display name, in table order.
std::vector<std::string> DepthNames(const ModeTable::Resolution& r) {
    std::vector<std::string> names;
    for (const ModeTable::Depth& d : r.depths) names.push_back(DisplayModeSettings::DepthName(d.bitsPerPixel));
    return names;
}

std::vector<std::string> RateTexts(const ModeTable::Depth& d) {
    std::vector<std::string> texts;
    for (int32_t rate : d.rates) texts.push_back(DisplayModeSettings::RateText(rate));
    return texts;
}

// Adds all modes and then groups them. Rejected modes never count in `Modes()`, as the filter test
// shows.
ModeTable Build(const std::vector<DisplayMode>& modes, bool win9x = false) {
    ModeTable table;
    for (const DisplayMode& m : modes) table.Add(m);
    table.Build(win9x);
    return table;
}

}  // namespace

TEST_SUITE("mode table") {
    TEST_CASE("800x600 with two depths, listed out of order") {
        ModeTable t =
            Build({Mode(800, 600, 32, 85), Mode(800, 600, 16, 60), Mode(800, 600, 32, 60), Mode(800, 600, 32, 75)});
        REQUIRE(t.Resolutions().size() == 1);
        const ModeTable::Resolution& r = t.Resolutions()[0];
        CHECK(DisplayModeSettings::ResolutionText(r.width, r.height) == "800x600");
        CHECK(DepthNames(r) == std::vector<std::string>{"High Color(16 bit)", "True Color(32 bit)"});
        CHECK(RateTexts(r.depths[0]) == std::vector<std::string>{"60Hz"});
        CHECK(RateTexts(r.depths[1]) == std::vector<std::string>{"60Hz", "75Hz", "85Hz"});
        REQUIRE(t.Triples().size() == 2);
        CHECK(t.Triples()[0].bitsPerPixel == 16);
        CHECK(t.Triples()[1].bitsPerPixel == 32);
    }

    TEST_CASE("refresh 1 is the adapter default and is listed once") {
        // Rates 1 and 0 both end as a single "Adapter Default" entry, so three inputs leave one
        // mode.
        ModeTable t = Build({Mode(640, 480, 8, 1), Mode(640, 480, 8, 1), Mode(640, 480, 8, 0)});
        CHECK(t.Modes().size() == 1);
        REQUIRE(t.Resolutions().size() == 1);
        CHECK(RateTexts(t.Resolutions()[0].depths[0]) == std::vector<std::string>{"Adapter Default"});
    }

    TEST_CASE("the filter drops narrow, 4-bit and slow modes") {
        // Dropped in turn: width 600, 320x200, 4 bits, and rates 2, 59 and 56. A 56 Hz mode is
        // filtered from the lists here, yet `SwitchMode` still accepts 56 directly.
        const DisplayMode dropped[] = {Mode(600, 480, 32, 60), Mode(320, 200, 8, 0),    Mode(800, 600, 4, 60),
                                       Mode(1024, 768, 16, 2), Mode(1024, 768, 16, 59), Mode(1024, 768, 16, 56)};
        for (const DisplayMode& m : dropped) {
            CAPTURE(m.width);
            CAPTURE(m.bitsPerPixel);
            CAPTURE(m.refreshRate);
            CHECK_FALSE(ModeTable::Accepts(m));
        }
        ModeTable t =
            Build({dropped[0], dropped[1], dropped[2], dropped[3], dropped[4], dropped[5], Mode(640, 480, 8, 60)});
        CHECK(t.Modes().size() == 1);
        CHECK(t.Resolutions().size() == 1);
    }

    TEST_CASE("sorted by width, height, depth and rate") {
        ModeTable t = Build({Mode(1280, 1024, 32, 60), Mode(1024, 768, 16, 75), Mode(1280, 960, 32, 60),
                             Mode(1024, 768, 16, 60), Mode(640, 480, 32, 60), Mode(1024, 768, 8, 60)});
        std::vector<std::string> names;
        for (const ModeTable::Resolution& r : t.Resolutions())
            names.push_back(DisplayModeSettings::ResolutionText(r.width, r.height));
        CHECK(names == std::vector<std::string>{"640x480", "1024x768", "1280x960", "1280x1024"});
        // 1024x768 is the second resolution. Its depths are 8 then 16 bits, and the 16-bit rates
        // are 60 then 75.
        CHECK(DepthNames(t.Resolutions()[1]) == std::vector<std::string>{"256 Colors", "High Color(16 bit)"});
        CHECK(RateTexts(t.Resolutions()[1].depths[1]) == std::vector<std::string>{"60Hz", "75Hz"});
    }

    TEST_CASE("Windows 9x: every mode is a triple; rates come later") {
        // 800x600x32 at rates 0 and 60 stays as two triples. Its one depth has no rates until
        // `SetRates` fills them from the registry.
        ModeTable t = Build({Mode(800, 600, 32, 0), Mode(800, 600, 32, 60), Mode(640, 480, 8, 0)}, true);
        CHECK(t.Triples().size() == 3);
        REQUIRE(t.Resolutions().size() == 2);
        CHECK(t.Resolutions()[1].depths.size() == 1);
        CHECK(t.Resolutions()[1].depths[0].rates.empty());
    }

    TEST_CASE("names and texts") {
        const struct {
            int bits;
            const char* name;
        } depths[] = {{4, "16 Colors"},
                      {8, "256 Colors"},
                      {16, "High Color(16 bit)"},
                      {24, "True Color(24 bit)"},
                      {32, "True Color(32 bit)"},
                      {15, ""},
                      {0, ""}};
        // 15 and 0 bits have no name and give an empty string.
        for (const auto& d : depths) CHECK(DisplayModeSettings::DepthName(uint16_t(d.bits)) == d.name);
        CHECK(DisplayModeSettings::RateText(0) == "Adapter Default");
        CHECK(DisplayModeSettings::RateText(-1) == "Optimal");
        CHECK(DisplayModeSettings::RateText(75) == "75Hz");
        CHECK(DisplayModeSettings::ResolutionText(1600, 1200) == "1600x1200");
    }

    TEST_CASE("capacity: extra resolutions, depths, rates and triples are dropped") {
        std::vector<DisplayMode> modes;
        // Widths 640 to 699 arrive. The first `kMaxResolutions` in sort order are kept, and the
        // last one kept is 689.
        for (int i = 0; i < 60; ++i) modes.push_back(Mode(640 + i, 480, 8, 60));
        ModeTable wide = Build(modes);
        CHECK(wide.Resolutions().size() == ModeTable::kMaxResolutions);
        CHECK(wide.Resolutions().back().width == 640 + 49);

        modes.clear();
        // Sorted, the depths are 8, 12, 15, 16, 24, 32 and 48. The cut leaves 24 as the last one
        // kept.
        for (int bits : {8, 12, 15, 16, 24, 32, 48}) modes.push_back(Mode(800, 600, bits, 60));
        ModeTable deep = Build(modes);
        REQUIRE(deep.Resolutions().size() == 1);
        CHECK(deep.Resolutions()[0].depths.size() == ModeTable::kMaxDepths);
        CHECK(deep.Resolutions()[0].depths.back().bitsPerPixel == 24);

        modes.clear();
        // Rates 60 to 119 arrive, and the last rate kept is 109.
        for (int rate = 60; rate < 120; ++rate) modes.push_back(Mode(800, 600, 32, rate));
        ModeTable fast = Build(modes);
        CHECK(fast.Resolutions()[0].depths[0].rates.size() == ModeTable::kMaxRates);
        CHECK(fast.Resolutions()[0].depths[0].rates.back() == 109);

        // 9x keeps every mode as a triple: 450 modes, 400 triples.
        modes.clear();
        // Rates 60 to 509 give 450 distinct triples, which are cut at `kMaxTriples`.
        for (int i = 0; i < 450; ++i) modes.push_back(Mode(800, 600, 32, 60 + i));
        ModeTable many = Build(modes, true);
        CHECK(many.Triples().size() == ModeTable::kMaxTriples);
        CHECK(many.Resolutions().size() == 1);
        std::vector<int32_t> rates(70, 60);
        // A list longer than `kMaxRates` is cut to `kMaxRates`.
        many.SetRates(0, 0, rates);
        CHECK(many.Resolutions()[0].depths[0].rates.size() == ModeTable::kMaxRates);
        many.SetRates(3, 0, rates);  // out of range: ignored
    }

    TEST_CASE("a driver's repeated mode gives one rate") {
        // The repeated 60 Hz mode collapses into a single rate.
        ModeTable t = Build({Mode(800, 600, 32, 60), Mode(800, 600, 32, 60), Mode(800, 600, 32, 75)});
        CHECK(RateTexts(t.Resolutions()[0].depths[0]) == std::vector<std::string>{"60Hz", "75Hz"});
    }

    TEST_CASE("the driver's list is read up to the mode limit") {
        FakeDisplay driver;
        // On NT all 300 modes are read. On 9x reading stops at `kModeLimit9x`.
        for (int i = 0; i < 300; ++i) driver.modes.push_back(Mode(800, 600, 32, 60 + i));
        DisplayModeSettings nt(kWinXp, &driver);
        CHECK(nt.Table().Modes().size() == 300);
        DisplayModeSettings win98(kWin98, &driver);
        CHECK(win98.Table().Modes().size() == DisplayModeSettings::kModeLimit9x);
    }
}
