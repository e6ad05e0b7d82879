// Bitmap helpers of the skinned controls: loading a bitmap file, shaping a
// window from a mask and drawing a state image.
#pragma once

#include "Include/win/SharedGdi.h"

#include <windows.h>

#include <string>

namespace SkinImage {

// White: outside a mask's shape, and transparent when drawing with a mask.
const COLORREF kTransparent = RGB(255, 255, 255);

// Draw modes: copy at the image's own size, stretch to the rectangle, tile.
enum DrawMode { kCopy = 0, kStretch = 1, kTile = 2 };

// A negative mode becomes kCopy, one above kStretch becomes kTile.
int NormalizeDrawMode(int mode);

// A Windows bitmap file loaded at its own size; null when the name is empty
// or the file cannot be loaded. The caller owns the bitmap.
HBITMAP LoadFile(const std::string& path);

// The same, shared with every other holder of the same file while it is
// unchanged (same path, size and time of the last write): a picture that
// several controls show is read and held once. Empty as LoadFile's null.
win::SharedBitmap ShareFile(const std::string& path);

// Bitmap resource `id` of the program (0 or missing: empty), held alone.
win::SharedBitmap ShareResource(UINT id);

// A picture decoded when it is first asked for: a file's name until then
// (read through ShareFile at the first Get), or a bitmap made beforehand.
// A control keeps the pictures of all its states but most are never shown.
class Picture {
public:
    Picture() = default;
    // The file `path` (null or empty: no picture).
    static Picture File(const char* path);
    static Picture File(const std::string& path) { return File(path.c_str()); }
    static Picture Ready(const win::SharedBitmap& bitmap);

    // The bitmap, decoded now if it was not yet; null when there is none.
    HBITMAP Get() const;
    operator HBITMAP() const { return Get(); }
    bool IsValid() const { return Get() != nullptr; }
    // True when the picture is decoded now (or was made beforehand).
    bool IsDecoded() const { return m_path.empty() || m_decoded; }
    // Lets go of a file's decoded bitmap (the next Get decodes it again);
    // a bitmap made beforehand is kept.
    void Release() const;
    void Reset() { *this = Picture(); }
    // The decoded file's name, size and time (empty for none or a bitmap
    // made beforehand): equal keys, equal pictures.
    const std::string& FileKey() const { return m_key; }
    // The key the file has now, without decoding it (empty: no file).
    std::string CurrentKey() const;

private:
    std::string m_path;
    mutable bool m_decoded = false;
    mutable std::string m_key;
    mutable win::SharedBitmap m_bitmap;
};

// Width and height of a bitmap ((0,0) for none).
SIZE Size(HBITMAP bitmap);

// The region of the pixels whose colour differs from `transparent`: per row
// one rectangle per run of such pixels. An all-transparent bitmap gives an
// empty region; null only when the bitmap cannot be read or no region can be
// made. The caller owns the region.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF transparent = kTransparent);
// The same from the top-left `limit` pixels only (a side of 0: all of it).
// Rows with the same runs as the row above join its rectangles. With a
// `tolerance`, a pixel whose red, green and blue are each at most that much
// below the transparent colour's counts as transparent too.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, SIZE limit, COLORREF transparent = kTransparent, int tolerance = 0);

// Shapes `hwnd` by `mask` (white outside) cut to what the window can show:
// its size, or before it has one its parent's client area. In draw mode
// kCopy the window then takes the size of the part used.
void ShapeWindow(HWND hwnd, HBITMAP mask, int drawMode);
// The same with a mask file: the shape of one file at one size is read from
// its pixels once and copied for every further window.
void ShapeWindow(HWND hwnd, const Picture& mask, int drawMode);

// Draws `image` into `rect` of `dc`:
//   kTile: the image repeated from the rectangle's top-left corner, the last
//          column and row cut to the rectangle (no mask);
//   with a mask: image XOR, mask AND, image XOR over the rectangle's current
//          content, so the content stays where the mask is white and the
//          image shows where it is black;
//   otherwise a copy.
// kCopy draws at the images' own sizes, kStretch stretches them to `rect`.
// Nothing happens without an image.
void DrawImage(HDC dc, HBITMAP image, HBITMAP mask, const RECT& rect, int drawMode);

}  // namespace SkinImage
