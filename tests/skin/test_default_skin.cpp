/*
 * Checks the default skin that the build writes into SKIN_OUT_DIR: the root file's entry, the
 * description SkinDescription reads from the skin file, and the bitmaps it names, which are loaded
 * and drawn through SkinImage onto test Surfaces. The skin's paths are expanded against the
 * program folder, so every picture path passes through Moved before it is loaded. Each test builds
 * its own DefaultSkin and requires a kOk load before it reads any field, so a broken skin file
 * stops each test at that point.
 */
#include "Include/base/IniFile.h"
#include "SkinBitmaps.h"
#include "Tacmon/skin/SkinDescription.h"
#include "Include/controls/SkinImage.h"
#include "Include/base/Token.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

using namespace skintest;

namespace {

// The default skin as the build drew it into the program folder. Its paths
// name the program's folder through <Path>; here that is another folder, so
// they are moved over.
std::string OutDir() { return SKIN_OUT_DIR; }

// Swaps the leading program folder, as the <Path> token expands, for the output folder. A path
// without that prefix is returned unchanged.
std::string Moved(const std::string& path) {
    const std::string here = Token().Lookup("Path");
    if (path.compare(0, here.size(), here) == 0) return OutDir() + path.substr(here.size());
    return path;
}

// Width and height of the named picture, loaded from its moved path.
SIZE SizeOf(const std::string& path) {
    win::AutoBitmap bm(SkinImage::LoadFile(Moved(path)));
    return SkinImage::Size(bm);
}

// True when the picture is exactly as large as the rectangle. For example, a 58 x 70 picture fits
// RECT{12, 394, 70, 464}, because 70 - 12 = 58 and 464 - 394 = 70.
bool SameSize(const std::string& path, const RECT& r) {
    const SIZE s = SizeOf(path);
    return s.cx == r.right - r.left && s.cy == r.bottom - r.top;
}

// Weighted brightness in 0..255 using 30, 59 and 11 percent weights. Pure green RGB(0, 255, 0)
// gives 255 * 59 / 100 = 150.
int Luma(COLORREF c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100; }

// Copies the picture at its own size onto a black surface and samples one pixel at the middle
// column, one row below centre. A 16 x 16 picture is read at (8, 9).
COLORREF CentreColour(const std::string& path) {
    win::AutoBitmap bm(SkinImage::LoadFile(Moved(path)));
    const SIZE s = SkinImage::Size(bm);
    Surface surface(s.cx, s.cy, RGB(0, 0, 0));
    SkinImage::DrawImage(surface.dc(), bm, nullptr, RECT{0, 0, s.cx, s.cy}, SkinImage::kCopy);
    return surface.At(s.cx / 2, s.cy / 2 + 1);
}

// Keeps the loaded description together with the load result, so a test can check the result
// before it uses the fields.
struct DefaultSkin {
    SkinDescription skin;
    SkinDescription::Result result;
    DefaultSkin() { result = skin.Load(OutDir() + "\\skin\\Tacmon.ini"); }
};

}  // namespace

TEST_CASE("The root file names the skin file beside the program") {
    IniFile root(OutDir() + "\\Root.ini");
    CHECK(root.GetString("IniInfo", "Tacmon", "") == "<Path>\\skin\\Tacmon.ini");
}

TEST_CASE("The default skin is complete and its pictures fit their places") {
    DefaultSkin d;
    REQUIRE(d.result == SkinDescription::kOk);
    const SkinDescription& s = d.skin;
    CHECK(SizeOf(s.background).cx == 640);
    CHECK(SizeOf(s.background).cy == 480);
    CHECK(SizeOf(s.dialogBmp).cx > 0);
    CHECK(s.voltCount == 4);
    CHECK(s.tempCount == 2);
    CHECK(s.fanCount == 2);
    CHECK(s.otherCount == 2);
    REQUIRE(s.leftDoor.hasPos);
    REQUIRE(s.rightDoor.hasPos);
    CHECK(SameSize(s.leftDoor.bitmap, s.leftDoor.pos));
    CHECK(SameSize(s.rightDoor.bitmap, s.rightDoor.pos));
    CHECK(s.statusPos.right - s.statusPos.left > 150);

    std::vector<const SkinElement*> all;
    for (const SkinElement& e : s.commandButtons) all.push_back(&e);
    for (const auto* list : {&s.volts, &s.temps, &s.fans, &s.others})
        for (const SkinElement& e : *list) all.push_back(&e);
    // The command buttons plus every readout in the four lists must come to 17.
    CHECK(all.size() == 17);
    // Each element needs a position inside the 640 x 480 background, and all six button pictures
    // must match the size of that position.
    for (const SkinElement* e : all) {
        CAPTURE(e->section);
        REQUIRE(e->hasButtonPos);
        CHECK(e->buttonPos.right <= 640);
        CHECK(e->buttonPos.bottom <= 480);
        for (const std::string* image :
             {&e->buttonNormal, &e->buttonDown, &e->buttonOver, &e->buttonDisable, &e->buttonFocus, &e->buttonMask})
            CHECK(SameSize(*image, e->buttonPos));
        // Rounded: the corner is outside the shape, the middle inside.
        win::AutoBitmap mask(SkinImage::LoadFile(Moved(e->buttonMask)));
        // Builds the clickable shape from the mask. Its coordinates are relative to the picture,
        // so (0, 0) is the top-left corner and the middle point is half the width and half the
        // height.
        win::AutoRgn shape(SkinImage::CreateRegionFromBitmap(mask));
        REQUIRE(shape.IsValid());
        CHECK_FALSE(::PtInRegion(shape, 0, 0));
        CHECK(::PtInRegion(shape, (e->buttonPos.right - e->buttonPos.left) / 2,
                           (e->buttonPos.bottom - e->buttonPos.top) / 2));
    }
    // Voltage, temperature and fan readouts have alert indicators; clocks not.
    for (const auto* list : {&s.volts, &s.temps, &s.fans})
        for (const SkinElement& e : *list) {
            CAPTURE(e.section);
            // Alert pictures are measured against alertPos, not against the button position.
            REQUIRE(e.hasAlertPos);
            for (const std::string* image : {&e.alertNormal, &e.alertOn, &e.alertDisable, &e.alertMask})
                CHECK(SameSize(*image, e.alertPos));
        }
    // Readouts in the others list must carry no alert position at all.
    for (const SkinElement& e : s.others) CHECK_FALSE(e.hasAlertPos);
}

TEST_CASE("Alert indicators: green, red and grey") {
    DefaultSkin d;
    REQUIRE(d.result == SkinDescription::kOk);
    const SkinElement& e = d.skin.volts[0];
    const COLORREF normal = CentreColour(e.alertNormal);
    const COLORREF alarm = CentreColour(e.alertOn);
    const COLORREF off = CentreColour(e.alertDisable);
    // The normal light needs green above red by more than 60. The alarm light needs red above
    // green by more than 100, and red above 200.
    CHECK(GetGValue(normal) > GetRValue(normal) + 60);
    CHECK(GetRValue(alarm) > GetGValue(alarm) + 100);
    CHECK(GetRValue(alarm) > 200);
    // Grey means the three channels lie within 20 of each other. The disabled light must also be
    // darker than the normal one.
    const int spread = std::max({GetRValue(off), GetGValue(off), GetBValue(off)}) -
                       std::min({GetRValue(off), GetGValue(off), GetBValue(off)});
    CHECK(spread < 20);
    CHECK(Luma(off) < Luma(normal));
}

TEST_CASE("Readouts are dark where the green value text goes") {
    DefaultSkin d;
    REQUIRE(d.result == SkinDescription::kOk);
    for (const auto* list : {&d.skin.volts, &d.skin.temps, &d.skin.fans, &d.skin.others})
        for (const SkinElement& e : *list) {
            CAPTURE(e.section);
            // A centre brightness below 40 keeps the readout dark under its value text.
            CHECK(Luma(CentreColour(e.buttonNormal)) < 40);
        }
}

TEST_CASE("Window picture with the doors closed and open") {
    DefaultSkin d;
    REQUIRE(d.result == SkinDescription::kOk);
    const SkinDescription& s = d.skin;
    win::AutoBitmap background(SkinImage::LoadFile(Moved(s.background)));
    win::AutoBitmap left(SkinImage::LoadFile(Moved(s.leftDoor.bitmap)));
    win::AutoBitmap right(SkinImage::LoadFile(Moved(s.rightDoor.bitmap)));
    REQUIRE(background.IsValid());
    REQUIRE(left.IsValid());
    REQUIRE(right.IsValid());

    // The doors move apart by the largest multiple of 10 within a door's width.
    const int width = s.leftDoor.pos.right - s.leftDoor.pos.left;
    // Integer division drops the remainder, so a 315-pixel door travels 310 and a 310-pixel door
    // travels the full 310.
    const int travel = width / 10 * 10;
    // Draws the background, then each door stretched into its position and shifted outward by
    // offset: the left door moves left and the right door moves right. An offset of 0 gives the
    // closed window.
    auto paint = [&](Surface& out, int offset) {
        SkinImage::DrawImage(out.dc(), background, nullptr, RECT{0, 0, 640, 480}, SkinImage::kCopy);
        RECT l = s.leftDoor.pos, r = s.rightDoor.pos;
        ::OffsetRect(&l, -offset, 0);
        ::OffsetRect(&r, offset, 0);
        SkinImage::DrawImage(out.dc(), left, nullptr, l, SkinImage::kStretch);
        SkinImage::DrawImage(out.dc(), right, nullptr, r, SkinImage::kStretch);
    };
    // The magenta fill makes any pixel the background fails to cover stand out from the picture.
    Surface bare(640, 480, RGB(255, 0, 255));
    SkinImage::DrawImage(bare.dc(), background, nullptr, RECT{0, 0, 640, 480}, SkinImage::kCopy);
    Surface closed(640, 480, RGB(255, 0, 255));
    paint(closed, 0);
    Surface open(640, 480, RGB(255, 0, 255));
    paint(open, travel);

    // The window's corners belong to the picture (no white outside).
    CHECK(bare.At(0, 0) != RGB(255, 255, 255));
    CHECK(bare.At(639, 479) != RGB(255, 255, 255));
    // Closed: the bay is covered by the doors, which meet in the middle.
    const int seam = s.leftDoor.pos.right;
    CHECK(seam == s.rightDoor.pos.left);
    int covered = 0, shown = 0;
    // Samples a grid every 17 rows and 13 columns across both doors, inset 5 rows and 15 columns
    // from their outer edges. covered counts points where the closed doors change the picture;
    // shown counts points where the open window matches the bare background.
    for (int y = s.leftDoor.pos.top + 5; y < s.leftDoor.pos.bottom - 5; y += 17)
        for (int x = s.leftDoor.pos.left + 15; x < s.rightDoor.pos.right - 15; x += 13) {
            covered += closed.At(x, y) != bare.At(x, y);
            shown += open.At(x, y) == bare.At(x, y);
        }
    CHECK(covered > 500);
    // Open: the bay shows the background again, but for the doors' edges.
    CHECK(shown > 500);
    // With the doors open by travel, the pixels on either side of the seam are background again.
    // With the doors closed, the left door still covers the point 5 pixels left of the seam.
    CHECK(open.At(seam, 200) == bare.At(seam, 200));
    CHECK(open.At(seam - 1, 200) == bare.At(seam - 1, 200));
    CHECK(closed.At(seam - 5, 200) != bare.At(seam - 5, 200));
    // The readouts stay uncovered either way.
    CHECK(closed.At(40, 430) == bare.At(40, 430));
    CHECK(open.At(40, 430) == bare.At(40, 430));
}
