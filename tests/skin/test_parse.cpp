/*
 * Tests reading a skin description from INI text. It covers ParseRect on four comma-separated
 * numbers, SkinDescription::Load on a complete skin and on broken ones, loading through a root
 * file that names the skin, and SkinReader's typed reads. Each file is written with
 * skintest::WriteFile and then loaded back. Values written with <Path> come back prefixed with the
 * program folder from Token; other names come back exactly as written.
 */
#include "Tacmon/skin/SkinDescription.h"
#include "Tacmon/skin/SkinReader.h"
#include "Tacmon/skin/SkinRect.h"
#include "SkinTestUtil.h"
#include "Include/base/Token.h"

#include <doctest/doctest.h>

#include <climits>

namespace {

// Compares field by field, since RECT has no equality operator.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The expansion of the <Path> token, used to build expected paths.
std::string ProgramFolder() { return Token().Lookup("Path"); }

}  // namespace

TEST_CASE("ParseRect reads four fields and keeps untouched ones on failure") {
    struct Case {
        const char* text;
        bool ok;
        RECT expected;  // starting from (77, 77, 77, 77)
    };
    // A field is stored only when a comma follows it, while the fourth field needs none: "1,2,3"
    // writes 1 and 2, and "1,2" writes only 1. Four fields give true. Each field accepts leading
    // spaces and a sign and stops at the first non-digit, so "x9" gives 0 and "12abc" gives 12.
    // Values out of range are clamped to INT_MAX or INT_MIN.
    const Case cases[] = {
        {"10,20,110,60", true, {10, 20, 110, 60}},
        {"5,6,7,8,9", true, {5, 6, 7, 8}},
        {"a,b,c,d", true, {0, 0, 0, 0}},
        {" -5, +7,x9,12abc", true, {-5, 7, 0, 12}},
        {"1,2,3,", true, {1, 2, 3, 0}},
        {",,,", true, {0, 0, 0, 0}},
        {"1,2,3", false, {1, 2, 77, 77}},
        {"1,2", false, {1, 77, 77, 77}},
        {"4", false, {77, 77, 77, 77}},
        {"", false, {77, 77, 77, 77}},
        {"99999999999,-99999999999,1,2", true, {INT_MAX, INT_MIN, 1, 2}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        RECT r{77, 77, 77, 77};
        CHECK(ParseRect(c.text, r) == c.ok);
        CHECK(Same(r, c.expected));
    }
}

namespace {

// A complete, good skin: every section the main window uses.
const char kGoodSkin[] =
    "[IniInfo]\n"
    "Background=<Path>\\skin\\bg.bmp\n"
    "HtmlViewPos=180,44,626,386\n"
    "DialogBmp=<Path>\\skin\\dialog.bmp\n"
    "LeftDoorPos=10,40,320,390\n"
    "LeftDoorBmp=<Path>\\skin\\left.bmp\n"
    "RightDoorPos=320,40,630,390\n"
    "RightDoorBmp=<Path>\\skin\\right.bmp\n"
    "Volt_Num=2\n"
    "Temp_Num=1\n"
    "Fan_Num=1\n"
    "Other_Num=0\n"
    "[status]\n"
    "BtnPos=160,10,364,30\n"
    "[WebLink]\n"
    "BtnPos=372,6,404,34\n"
    "BtnNormal=<Path>\\skin\\web.bmp\n"
    "BtnDown=web_down.bmp\n"
    "BtnOver=web_over.bmp\n"
    "BtnFocus=web_focus.bmp\n"
    "BtnMask=web_mask.bmp\n"
    "[Exit]\n"
    "BtnPos=602,8,626,32\n"
    "[Volt1]\n"
    "BtnPos=12,394,70,464\n"
    "BtnNormal=v1.bmp\n"
    "BtnDisable=v1_dis.bmp\n"
    "AlertPos=12,467,70,473\n"
    "AlertNormal=ok.bmp\n"
    "AlertOn=alarm.bmp\n"
    "AlertDisable=off.bmp\n"
    "AlertMask=alert_mask.bmp\n"
    "[Volt2]\n"
    "BtnPos=74,394,132,464\n"
    "[Temp1]\n"
    "BtnPos=136,394,194,464\n";

}  // namespace

TEST_CASE("A good skin file reads into the description") {
    const std::string path = skintest::WriteFile("good.ini", kGoodSkin);
    SkinDescription skin;
    REQUIRE(skin.Load(path) == SkinDescription::kOk);
    const std::string folder = ProgramFolder();
    // Values written with <Path> come back expanded, while plain names such as web_down.bmp stay
    // as written.
    CHECK(skin.background == folder + "\\skin\\bg.bmp");
    CHECK(skin.dialogBmp == folder + "\\skin\\dialog.bmp");
    CHECK(Same(skin.htmlViewPos, RECT{180, 44, 626, 386}));
    CHECK(skin.leftDoor.hasPos);
    CHECK(Same(skin.leftDoor.pos, RECT{10, 40, 320, 390}));
    CHECK(skin.leftDoor.bitmap == folder + "\\skin\\left.bmp");
    CHECK(Same(skin.rightDoor.pos, RECT{320, 40, 630, 390}));
    CHECK(Same(skin.statusPos, RECT{160, 10, 364, 30}));

    // CommandButton finds an element by section name and returns a pointer into commandButtons,
    // where WebLink comes first.
    const SkinElement* web = skin.CommandButton("WebLink");
    REQUIRE(web != nullptr);
    CHECK(web == &skin.commandButtons[0]);
    CHECK(web->hasButtonPos);
    CHECK(Same(web->buttonPos, RECT{372, 6, 404, 34}));
    CHECK(web->buttonNormal == folder + "\\skin\\web.bmp");
    CHECK(web->buttonDown == "web_down.bmp");
    CHECK(web->buttonOver == "web_over.bmp");
    CHECK(web->buttonFocus == "web_focus.bmp");
    CHECK(web->buttonMask == "web_mask.bmp");
    // Keys absent from a section read as empty strings.
    CHECK(web->buttonDisable.empty());
    CHECK_FALSE(web->hasAlertPos);

    // A section without images: position only.
    const SkinElement* exitButton = skin.CommandButton("Exit");
    REQUIRE(exitButton != nullptr);
    CHECK(exitButton->hasButtonPos);
    CHECK(exitButton->buttonNormal.empty());
    // A command button the file does not name at all.
    const SkinElement* logo = skin.CommandButton("Logo");
    REQUIRE(logo != nullptr);
    CHECK_FALSE(logo->hasButtonPos);
    CHECK(skin.CommandButton("Nothing") == nullptr);

    // Readout lists are filled by count, with sections named Volt1, Volt2 and so on. Fan_Num=1
    // therefore creates Fan1 even without a [Fan1] section.
    CHECK(skin.voltCount == 2);
    REQUIRE(skin.volts.size() == 2);
    CHECK(skin.volts[0].section == "Volt1");
    CHECK(skin.volts[0].buttonDisable == "v1_dis.bmp");
    CHECK(skin.volts[0].hasAlertPos);
    CHECK(Same(skin.volts[0].alertPos, RECT{12, 467, 70, 473}));
    CHECK(skin.volts[0].alertNormal == "ok.bmp");
    CHECK(skin.volts[0].alertOn == "alarm.bmp");
    CHECK(skin.volts[0].alertDisable == "off.bmp");
    CHECK(skin.volts[0].alertMask == "alert_mask.bmp");
    CHECK(skin.volts[1].section == "Volt2");
    CHECK(skin.temps.size() == 1);
    CHECK(skin.fans.size() == 1);
    CHECK(skin.fans[0].section == "Fan1");
    CHECK_FALSE(skin.fans[0].hasButtonPos);  // counted but missing section
    CHECK(skin.others.empty());
}

TEST_CASE("Malformed skins: what each gives") {
    struct Case {
        const char* name;
        const char* text;
        SkinDescription::Result result;
        int volts, temps, fans, others;  // readouts kept (when read)
    };
    // A missing or short HtmlViewPos is the only failure here; "a,b,c,d" still parses as four
    // zeros and is accepted. Counts are capped at 5 volts and 3 each of temps, fans and others.
    // Negative and non-numeric counts give 0, " 2" gives 2 and "3x" gives 3.
    const Case cases[] = {
        {"no HtmlViewPos", "[IniInfo]\nVolt_Num=1\n", SkinDescription::kBadHtmlViewPos, 0, 0, 0, 0},
        {"HtmlViewPos 1,2,3", "[IniInfo]\nHtmlViewPos=1,2,3\n", SkinDescription::kBadHtmlViewPos, 0, 0, 0, 0},
        {"empty file", "", SkinDescription::kBadHtmlViewPos, 0, 0, 0, 0},
        {"counts above the room", "[IniInfo]\nHtmlViewPos=0,0,1,1\nVolt_Num=9\nTemp_Num=4\nFan_Num=70\nOther_Num=5\n",
         SkinDescription::kOk, 5, 3, 3, 3},
        {"negative and non-numeric counts",
         "[IniInfo]\nHtmlViewPos=0,0,1,1\nVolt_Num=-2\nTemp_Num=abc\nFan_Num= 2\nOther_Num=3x\n", SkinDescription::kOk,
         0, 0, 2, 3},
        {"no counts", "[IniInfo]\nHtmlViewPos=a,b,c,d\n", SkinDescription::kOk, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const std::string path = skintest::WriteFile("malformed.ini", c.text);
        SkinDescription skin;
        const SkinDescription::Result r = skin.Load(path);
        CHECK(r == c.result);
        // For a failed load only the message is compared; the lists are not checked.
        if (r != SkinDescription::kOk) {
            CHECK(std::string(SkinDescription::ErrorText(r)) == "Cannot get Html View Window position!");
            continue;
        }
        CHECK(skin.volts.size() == static_cast<size_t>(c.volts));
        CHECK(skin.temps.size() == static_cast<size_t>(c.temps));
        CHECK(skin.fans.size() == static_cast<size_t>(c.fans));
        CHECK(skin.others.size() == static_cast<size_t>(c.others));
    }
}

TEST_CASE("Counts above the room keep the skin's number and the first sections") {
    const std::string path = skintest::WriteFile(
        "counts.ini", "[IniInfo]\nHtmlViewPos=0,0,1,1\nVolt_Num=7\nOther_Num=4\n[Volt5]\nBtnPos=1,2,3,4\n");
    SkinDescription skin;
    REQUIRE(skin.Load(path) == SkinDescription::kOk);
    // The stored count stays as written, while the list holds only the first five sections, Volt1
    // to Volt5. Four others are cut to Other1..Other3.
    CHECK(skin.voltCount == 7);
    REQUIRE(skin.volts.size() == 5);
    CHECK(skin.volts[4].section == "Volt5");
    CHECK(skin.volts[4].hasButtonPos);
    CHECK(skin.otherCount == 4);
    CHECK(skin.others.back().section == "Other3");
}

TEST_CASE("Status line, doors and readout rectangles that do not parse") {
    const std::string path =
        skintest::WriteFile("partial.ini",
                            "[IniInfo]\nHtmlViewPos=0,0,1,1\nLeftDoorPos=10,20\nRightDoorBmp=r.bmp\nVolt_Num=1\n"
                            "[status]\nBtnPos=3,4\n[Volt1]\nBtnPos=1;2;3;4\nAlertPos=5,6,7,8\n");
    SkinDescription skin;
    REQUIRE(skin.Load(path) == SkinDescription::kOk);
    // The status line takes what ParseRect leaves of (0,0,0,0).
    CHECK(Same(skin.statusPos, RECT{3, 0, 0, 0}));
    // "10,20" fails to parse, so the left door has no position. With no LeftDoorBmp key, its
    // bitmap is empty too.
    CHECK_FALSE(skin.leftDoor.hasPos);
    CHECK(skin.leftDoor.bitmap.empty());
    CHECK_FALSE(skin.rightDoor.hasPos);
    // The right door's bitmap is read even though its position is missing.
    CHECK(skin.rightDoor.bitmap == "r.bmp");
    REQUIRE(skin.volts.size() == 1);
    // "1;2;3;4" has no comma, so ParseRect fails and the button position stays unset. The valid
    // AlertPos still counts.
    CHECK_FALSE(skin.volts[0].hasButtonPos);
    CHECK(skin.volts[0].hasAlertPos);
}

TEST_CASE("The root file names the skin file") {
    const std::string skinPath = skintest::WriteFile("rooted.ini", kGoodSkin);
    const std::string root = skintest::WriteFile("Root.ini", "[IniInfo]\nTacmon=" + skinPath + "\nOther=x\n");
    // RootValue reads the key from the root file's IniInfo section, and a missing key gives an
    // empty string.
    CHECK(SkinReader::RootValue(root, "Tacmon") == skinPath);
    CHECK(SkinReader::RootValue(root, "Missing").empty());
    SkinDescription skin;
    // LoadFromRoot looks up the skin path in the root file, stores it in path and loads that file.
    CHECK(skin.LoadFromRoot(root, "Tacmon") == SkinDescription::kOk);
    CHECK(skin.path == skinPath);
    CHECK(skin.volts.size() == 2);
    // A root file without the key: empty path, no skin.
    SkinDescription none;
    CHECK(none.LoadFromRoot(root, "Missing") == SkinDescription::kBadHtmlViewPos);
}

TEST_CASE("Typed reads expand tokens and read integers like the profile functions") {
    const std::string path =
        skintest::WriteFile("typed.ini", "[S]\nA=<Path>\\x.bmp\nN=12abc\nM=-3\nR=1,2,3,4\nBad=<Path\n");
    SkinReader skin(path);
    CHECK(skin.String("S", "A") == ProgramFolder() + "\\x.bmp");
    CHECK(skin.String("S", "Missing").empty());
    // Integers stop at the first non-digit, keep a leading minus, and read as 0 when the key is
    // missing.
    CHECK(skin.Int("S", "N") == 12);
    CHECK(skin.Int("S", "M") == -3);
    CHECK(skin.Int("S", "Missing") == 0);
    RECT r{};
    // Rect fills r and reports success when the value holds four fields.
    CHECK(skin.Rect("S", "R", r));
    CHECK(Same(r, RECT{1, 2, 3, 4}));
    // A token left open: the text before it.
    CHECK(skin.String("S", "Bad").empty());
}
