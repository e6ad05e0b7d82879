/*
 * Helpers for skinned controls: loading and measuring bitmaps, turning a bitmap into a window
 * region that leaves out one transparent colour, and drawing an image into a rectangle copied,
 * stretched or tiled, optionally through a mask. Draw modes are clamped by NormalizeDrawMode
 * before drawing. The region is built from per-row runs of visible pixels, merged in batches.
 */
#include "SkinImage.h"

#include "win/Handles.h"

#include <vector>

namespace SkinImage {

int NormalizeDrawMode(int mode)
{
    // Out-of-range modes are clamped rather than rejected: a negative mode becomes kCopy and
    // anything above kStretch becomes kTile.
    if (mode < 0)
        return kCopy;
    if (mode > kStretch)
        return kTile;
    return mode;
}

HBITMAP LoadFile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    return static_cast<HBITMAP>(
        ::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

SIZE Size(HBITMAP bitmap)
{
    BITMAP bm{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm))
        return SIZE{0, 0};
    // A negative height marks a top-down bitmap; the size is reported positive either way.
    return SIZE{bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight};
}

namespace {

// Region from a batch of rectangles, ORed into `region`.
bool AddRects(HRGN region, const std::vector<RECT>& rects, size_t first, size_t count)
{
    // RGNDATA is a header followed directly by the rectangles, so the buffer is sized for both.
    std::vector<char> buffer(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(count);
    data->rdh.nRgnSize = static_cast<DWORD>(count * sizeof(RECT));
    RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    RECT* out = reinterpret_cast<RECT*>(data->Buffer);
    for (size_t i = 0; i < count; ++i) {
        const RECT& r = rects[first + i];
        out[i] = r;
        if (r.left < bounds.left) bounds.left = r.left;
        if (r.top < bounds.top) bounds.top = r.top;
        if (r.right > bounds.right) bounds.right = r.right;
        if (r.bottom > bounds.bottom) bounds.bottom = r.bottom;
    }
    data->rdh.rcBound = bounds;
    win::AutoRgn part(::ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data));
    if (!part.IsValid())
        return false;
    return ::CombineRgn(region, region, part, RGN_OR) != ERROR;
}

}  // namespace

HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF transparent)
{
    const SIZE size = Size(bitmap);
    if (!bitmap || size.cx <= 0 || size.cy <= 0)
        return nullptr;

    // The pixels as 32-bit BGRX rows, top row first.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    // A negative height asks GetDIBits for top-down rows, so row 0 of pixels is the top of the
    // image.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    {
        win::WindowDC screen(nullptr);
        win::MemDC dc(screen);
        if (!dc.IsValid())
            return nullptr;
        if (::GetDIBits(dc, bitmap, 0, static_cast<UINT>(size.cy), pixels.data(), &info,
                        DIB_RGB_COLORS) == 0)
            return nullptr;
    }

    // A COLORREF holds red in the low byte, while a 32-bit DIB pixel read as a DWORD holds it in
    // bits 16 to 23: RGB(1,2,3) is 0x00030201 as a COLORREF and 0x00010203 as key.
    const DWORD key = (static_cast<DWORD>(GetRValue(transparent)) << 16) |
                      (static_cast<DWORD>(GetGValue(transparent)) << 8) | GetBValue(transparent);
    std::vector<RECT> rects;
    for (LONG y = 0; y < size.cy; ++y) {
        const DWORD* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(size.cx)];
        LONG x = 0;
        while (x < size.cx) {
            // The unused top byte of each pixel is masked off before comparing.
            while (x < size.cx && (row[x] & 0xFFFFFF) == key)
                ++x;
            if (x >= size.cx)
                break;
            const LONG start = x;
            while (x < size.cx && (row[x] & 0xFFFFFF) != key)
                ++x;
            // Each run of visible pixels becomes a one-pixel-high rectangle: in a 5-pixel row
            // key,A,B,key,C the runs give {1,y,3,y+1} and {4,y,5,y+1}.
            rects.push_back(RECT{start, y, x, y + 1});
        }
    }

    // Starts empty, so a bitmap entirely in the transparent colour yields an empty region, not
    // null.
    win::AutoRgn region(::CreateRectRgn(0, 0, 0, 0));
    if (!region.IsValid())
        return nullptr;
    // ExtCreateRegion takes the rectangles in batches (some systems refuse
    // very long lists).
    const size_t kBatch = 2000;
    for (size_t first = 0; first < rects.size(); first += kBatch) {
        // The last batch takes the remainder: 4500 rectangles go as 2000, 2000 and 500.
        const size_t count = rects.size() - first < kBatch ? rects.size() - first : kBatch;
        if (!AddRects(region, rects, first, count))
            return nullptr;
    }
    return region.Release();
}

namespace {

void Blit(HDC dc, const RECT& rect, HDC src, SIZE size, int drawMode, DWORD rop)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    // Stretch scales the whole image to the rectangle; every other mode copies from the image's
    // top-left corner, clipped to whichever of image and rectangle is smaller.
    if (drawMode == kStretch) {
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, rect.left, rect.top, w, h, src, 0, 0, size.cx, size.cy, rop);
    } else {
        ::BitBlt(dc, rect.left, rect.top, size.cx < w ? size.cx : w, size.cy < h ? size.cy : h, src, 0,
                 0, rop);
    }
}

}  // namespace

void DrawImage(HDC dc, HBITMAP image, HBITMAP mask, const RECT& rect, int drawMode)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (!dc || !image || w <= 0 || h <= 0)
        return;
    drawMode = NormalizeDrawMode(drawMode);
    const SIZE size = Size(image);
    if (size.cx <= 0 || size.cy <= 0)
        return;

    win::MemDC imageDc(dc);
    if (!imageDc.IsValid())
        return;
    win::SelectObj selImage(imageDc, image);

    if (drawMode == kTile) {
        // Tiles start at the rectangle's corner and the last column and row are cut, without the
        // mask: w=100 with a 40-wide image copies widths 40, 40 and 20.
        for (int y = 0; y < h; y += size.cy) {
            for (int x = 0; x < w; x += size.cx) {
                const int cw = size.cx < w - x ? size.cx : w - x;
                const int ch = size.cy < h - y ? size.cy : h - y;
                ::BitBlt(dc, rect.left + x, rect.top + y, cw, ch, imageDc, 0, 0, SRCCOPY);
            }
        }
        return;
    }

    if (!mask) {
        Blit(dc, rect, imageDc, size, drawMode, SRCCOPY);
        return;
    }

    // Combine off screen, over a copy of what the target shows.
    win::MemDC work(dc);
    // The work bitmap matches the target rectangle, so the target is written only once, with the
    // finished result.
    win::AutoBitmap workBitmap(::CreateCompatibleBitmap(dc, w, h));
    win::MemDC maskDc(dc);
    if (!work.IsValid() || !workBitmap.IsValid() || !maskDc.IsValid())
        return;
    win::SelectObj selWork(work, workBitmap);
    win::SelectObj selMask(maskDc, mask);
    const SIZE maskSize = Size(mask);
    ::BitBlt(work, 0, 0, w, h, dc, rect.left, rect.top, SRCCOPY);
    const RECT local{0, 0, w, h};
    // XOR, AND, XOR leaves the background where the mask is white and the image where it is black:
    // bg^img&ones^img is bg, while bg^img&0^img is img.
    Blit(work, local, imageDc, size, drawMode, SRCINVERT);
    Blit(work, local, maskDc, maskSize, drawMode, SRCAND);
    Blit(work, local, imageDc, size, drawMode, SRCINVERT);
    ::BitBlt(dc, rect.left, rect.top, w, h, work, 0, 0, SRCCOPY);
}

}  // namespace SkinImage
