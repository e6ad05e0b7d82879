/*
 * Exercises SkinImage on bitmaps built in memory with MakeBitmap and on small BMP files. It covers
 * turning a mask into a window region, drawing an image onto a Surface in copy, stretch or tile
 * mode with or without a mask, normalising draw-mode numbers, and loading files and reading their
 * size. Results are checked pixel by pixel with Surface::At, or through region membership with
 * PtInRegion and the bounding box from GetRgnBox.
 */
#include "SkinBitmaps.h"
#include "Include/controls/SkinImage.h"
#include "SkinTestUtil.h"

#include <doctest/doctest.h>

using namespace skintest;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

}  // namespace

TEST_CASE("A mask's non-white pixels make the region") {
    // Row 0: columns 2-4; row 1: only the last column; row 2: none;
    // row 3: all; row 4: an almost white pixel at column 0.
    win::AutoBitmap mask(MakeBitmap(8, 5, [](int x, int y) {
        if (y == 0) return x >= 2 && x <= 4 ? kBlack : kWhite;
        if (y == 1) return x == 7 ? RGB(10, 200, 30) : kWhite;
        if (y == 3) return kBlack;
        // Only exact white counts as background, so a pixel one step off white still joins the
        // region.
        if (y == 4 && x == 0) return RGB(254, 255, 255);
        return kWhite;
    }));
    REQUIRE(mask.IsValid());
    win::AutoRgn region(SkinImage::CreateRegionFromBitmap(mask));
    REQUIRE(region.IsValid());

    struct Point {
        int x, y;
        bool inside;
    };
    // Coordinates are bitmap pixels. (8, 3) lies one past the last column and must be outside.
    const Point
        points
            [] =
                {
                    {1, 0, false}, {2, 0, true},  {4, 0, true},  {5, 0, false},
                    {6, 1, false}, {7, 1, true},  // the last column alone
                    {0, 2, false}, {7, 2, false}, {0, 3, true},  {7, 3, true},
                    {8, 3, false}, {0, 4, true},  {1, 4, false},
                };
    for (const Point& p : points) {
        CAPTURE(p.x);
        CAPTURE(p.y);
        CHECK((::PtInRegion(region, p.x, p.y) != FALSE) == p.inside);
    }
    RECT box;
    // The rows have different runs, so the region holds several rectangles. The box spans all 8
    // columns because row 3 is full, and all 5 rows because row 4 has a shape pixel.
    CHECK(::GetRgnBox(region, &box) == COMPLEXREGION);
    CHECK(box.left == 0);
    CHECK(box.top == 0);
    CHECK(box.right == 8);
    CHECK(box.bottom == 5);
}

TEST_CASE("An all-white mask gives an empty region; no bitmap gives none") {
    win::AutoBitmap white(MakeBitmap(5, 5, Solid(kWhite)));
    // A mask with no shape pixels gives a valid but empty region, not nullptr.
    win::AutoRgn region(SkinImage::CreateRegionFromBitmap(white));
    REQUIRE(region.IsValid());
    RECT box;
    CHECK(::GetRgnBox(region, &box) == NULLREGION);
    CHECK(SkinImage::CreateRegionFromBitmap(nullptr) == nullptr);
}

TEST_CASE("A large irregular mask makes a region of many rectangles") {
    // A checkerboard of 300 x 300 pixels: 45000 runs.
    win::AutoBitmap board(MakeBitmap(300, 300, [](int x, int y) { return (x + y) % 2 ? kBlack : kWhite; }));
    win::AutoRgn region(SkinImage::CreateRegionFromBitmap(board));
    REQUIRE(region.IsValid());
    // (1, 0) has an odd sum and lies inside. (299, 299) sums to 598, so it is white and outside.
    CHECK(::PtInRegion(region, 1, 0));
    CHECK_FALSE(::PtInRegion(region, 0, 0));
    CHECK(::PtInRegion(region, 298, 299));
    CHECK_FALSE(::PtInRegion(region, 299, 299));
}

TEST_CASE("Draw modes are normalised") {
    // The values checked map 2 and above to tile, 1 to stretch, and 0 and below to copy.
    CHECK(SkinImage::NormalizeDrawMode(7) == SkinImage::kTile);
    CHECK(SkinImage::NormalizeDrawMode(2) == SkinImage::kTile);
    CHECK(SkinImage::NormalizeDrawMode(1) == SkinImage::kStretch);
    CHECK(SkinImage::NormalizeDrawMode(0) == SkinImage::kCopy);
    CHECK(SkinImage::NormalizeDrawMode(-3) == SkinImage::kCopy);
}

TEST_CASE("DrawImage: copy, stretch, tile, mask transparency") {
    win::AutoBitmap red(MakeBitmap(4, 4, Solid(kRed)));
    const RECT rect{2, 2, 10, 10};

    SUBCASE("copy keeps the image's size") {
        Surface s(12, 12, kBlue);
        // Copy draws 4 x 4 pixels from (2, 2), so rows and columns 2..5 turn red and 6 stays blue.
        SkinImage::DrawImage(s.dc(), red, nullptr, rect, SkinImage::kCopy);
        CHECK(s.At(2, 2) == kRed);
        CHECK(s.At(5, 5) == kRed);
        CHECK(s.At(6, 6) == kBlue);
        CHECK(s.At(1, 1) == kBlue);
    }
    SUBCASE("stretch fills the rectangle") {
        Surface s(12, 12, kBlue);
        // Stretching the 4 x 4 image into the 8 x 8 rectangle fills up to 9, while the far edge at
        // 10 stays excluded.
        SkinImage::DrawImage(s.dc(), red, nullptr, rect, SkinImage::kStretch);
        CHECK(s.At(9, 9) == kRed);
        CHECK(s.At(10, 10) == kBlue);
    }
    SUBCASE("tile repeats from the corner and cuts at the edges") {
        // 3 x 3 tiles with a green top-left pixel.
        win::AutoBitmap tile(MakeBitmap(3, 3, [](int x, int y) { return x == 0 && y == 0 ? RGB(0, 255, 0) : kRed; }));
        Surface s(12, 12, kBlue);
        // Tiling ignores a mask.
        win::AutoBitmap mask(MakeBitmap(3, 3, Solid(kWhite)));
        // Mode 7 is passed raw and drawn as a tile. Tiles start at 2, 5 and 8, and the third tile
        // is cut at 10, so (9, 9) is its red second pixel.
        SkinImage::DrawImage(s.dc(), tile, mask, rect, 7);
        CHECK(s.At(2, 2) == RGB(0, 255, 0));
        CHECK(s.At(5, 5) == RGB(0, 255, 0));
        CHECK(s.At(8, 8) == RGB(0, 255, 0));
        CHECK(s.At(9, 9) == kRed);
        CHECK(s.At(10, 10) == kBlue);
        CHECK(s.At(10, 5) == kBlue);
    }
    SUBCASE("white mask pixels keep the background, black ones show the image") {
        // Mask columns 0-1 are black, so with copy the image shows at x 2 and 3 only.
        win::AutoBitmap mask(MakeBitmap(4, 4, [](int x, int) { return x < 2 ? kBlack : kWhite; }));
        Surface s(12, 12, kBlue);
        SkinImage::DrawImage(s.dc(), red, mask, rect, SkinImage::kCopy);
        CHECK(s.At(2, 3) == kRed);
        CHECK(s.At(3, 3) == kRed);
        CHECK(s.At(4, 3) == kBlue);
        CHECK(s.At(5, 3) == kBlue);
        // Stretched: the left half of the rectangle.
        Surface t(12, 12, kBlue);
        // Stretching scales the mask as well, so its black half covers x 2..5.
        SkinImage::DrawImage(t.dc(), red, mask, rect, SkinImage::kStretch);
        CHECK(t.At(5, 9) == kRed);
        CHECK(t.At(6, 9) == kBlue);
    }
    SUBCASE("no image draws nothing") {
        Surface s(12, 12, kBlue);
        // A nullptr image leaves the surface untouched.
        SkinImage::DrawImage(s.dc(), nullptr, nullptr, rect, SkinImage::kStretch);
        CHECK(s.At(5, 5) == kBlue);
    }
}

TEST_CASE("Bitmap files load at their own size; missing ones give none") {
    const std::string path = ScratchDir() + "load.bmp";
    REQUIRE(WriteBmp(path, 7, 3, Solid(kRed)));
    win::AutoBitmap bm(SkinImage::LoadFile(path));
    REQUIRE(bm.IsValid());
    const SIZE size = SkinImage::Size(bm);
    CHECK(size.cx == 7);
    CHECK(size.cy == 3);
    // An empty path and a missing file both return nullptr. Size of nullptr is zero.
    CHECK(SkinImage::LoadFile("") == nullptr);
    CHECK(SkinImage::LoadFile(ScratchDir() + "missing.bmp") == nullptr);
    CHECK(SkinImage::Size(nullptr).cx == 0);
}

TEST_CASE("A region from part of a mask: the top-left pixels only; equal rows make one band") {
    // Columns 0-1 and 4 shape pixels in every row, all 300 rows alike.
    win::AutoBitmap stripes(MakeBitmap(300, 300, [](int x, int) { return x < 2 || x == 4 ? kBlack : kWhite; }));
    struct Case {
        SIZE limit;
        RECT box;
    };
    // A zero limit takes the whole bitmap. {3, 7} keeps columns 0..2 and rows 0..6, so only
    // columns 0-1 remain. A width of 400, beyond the bitmap, still ends at column 5.
    const Case cases[] = {
        {SIZE{0, 0}, RECT{0, 0, 5, 300}},
        {SIZE{3, 7}, RECT{0, 0, 2, 7}},
        {SIZE{400, 20}, RECT{0, 0, 5, 20}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.limit.cx);
        CAPTURE(c.limit.cy);
        win::AutoRgn region(SkinImage::CreateRegionFromBitmap(stripes, c.limit));
        REQUIRE(region.IsValid());
        RECT box;
        ::GetRgnBox(region, &box);
        CHECK(box.left == c.box.left);
        CHECK(box.top == c.box.top);
        CHECK(box.right == c.box.right);
        CHECK(box.bottom == c.box.bottom);
        // Column 3 is white in every row, so (3, 1) is outside in every case.
        CHECK_FALSE(::PtInRegion(region, 3, 1));
        // One band of at most two rectangles, however many rows.
        CHECK(::GetRegionData(region, 0, nullptr) <= sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
    }
}
