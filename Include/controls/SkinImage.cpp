/*
 * Bitmap helpers for the skins: loading from files or program resources, lazily decoded Picture
 * objects, regions built from mask bitmaps, window shaping and drawing in copy, stretch or tile
 * mode. File bitmaps are shared through win::SharedGdiRef under a key made of the upper-cased
 * path, file size and last-write time, so an edited file gets a new key and a new bitmap.
 * ShapeWindow turns a mask into band-merged rectangles, keeps small results in a process-wide
 * table guarded by a critical section, and can reuse them without decoding the mask again.
 * DrawImage combines an image with an optional mask by XOR, AND, XOR.
 */
#include "Include/controls/SkinImage.h"

#include "Include/win/Handles.h"
#include "Include/win/Lock.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace SkinImage {

// Negative modes become kCopy and modes above kStretch become kTile; values in between pass
// unchanged.
int NormalizeDrawMode(int mode) {
    if (mode < 0) return kCopy;
    if (mode > kStretch) return kTile;
    return mode;
}

HBITMAP LoadFile(const std::string& path) {
    if (path.empty()) return nullptr;
    // LR_LOADFROMFILE reads the path from disk; LoadImageA gives null when it fails.
    return static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

namespace {

// Loader for SharedGdiRef::Acquire: the context pointer is the std::string path that
// ShareKeyedFile passes.
HGDIOBJ LoadFileObject(const void* path) { return LoadFile(*static_cast<const std::string*>(path)); }

}  // namespace

namespace {

// The table key of a picture file: its name, size and time of the last
// write (empty when it is no file).
std::string KeyOfFile(const std::string& path) {
    // No path, no file or a directory gives an empty key, which ShareKeyedFile turns into an empty
    // bitmap.
    if (path.empty()) return std::string();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::string();
    std::string key = path;
    ::CharUpperBuffA(&key[0], static_cast<DWORD>(key.size()));
    char stamp[64];
    // Size and write time join the key, so rewriting the file changes the key and a later load
    // decodes the new content instead of reusing the old bitmap.
    std::snprintf(stamp, sizeof stamp, "|%lu|%lu|%lu", static_cast<unsigned long>(data.nFileSizeLow),
                  static_cast<unsigned long>(data.ftLastWriteTime.dwHighDateTime),
                  static_cast<unsigned long>(data.ftLastWriteTime.dwLowDateTime));
    return "file:" + key + stamp;
}

win::SharedBitmap ShareKeyedFile(const std::string& key, const std::string& path) {
    if (key.empty()) return win::SharedBitmap();
    return win::SharedBitmap(win::SharedGdiRef::Acquire(key, &LoadFileObject, &path));
}

}  // namespace

win::SharedBitmap ShareFile(const std::string& path) { return ShareKeyedFile(KeyOfFile(path), path); }

win::SharedBitmap ShareResource(UINT id) {
    if (id == 0) return win::SharedBitmap();
    // Each call loads a fresh copy from the executable's own module; id 0 gives an empty bitmap.
    return win::SharedBitmap::Adopt(
        static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0)));
}

Picture Picture::File(const char* path) {
    Picture picture;
    // A null path leaves the path empty, which Get then treats as no file.
    if (path) picture.m_path = path;
    return picture;
}

Picture Picture::Ready(const win::SharedBitmap& bitmap) {
    Picture picture;
    picture.m_bitmap = bitmap;
    return picture;
}

HBITMAP Picture::Get() const {
    // Decoding happens on first use only; m_decoded stays set even after a failed load, so a
    // missing file is not retried on every paint, only after Release.
    if (!m_path.empty() && !m_decoded) {
        m_key = KeyOfFile(m_path);
        m_bitmap = ShareKeyedFile(m_key, m_path);
        // A failed load clears the key, so CurrentKey reports no file and ShapeWindow takes the
        // uncached path.
        if (!m_bitmap.IsValid()) m_key.clear();
        m_decoded = true;
    }
    return m_bitmap.Get();
}

std::string Picture::CurrentKey() const {
    if (m_path.empty()) return std::string();
    // Before decoding, the key is rebuilt from the file's current attributes, which reads no
    // pixels.
    return m_decoded ? m_key : KeyOfFile(m_path);
}

void Picture::Release() const {
    // Only file pictures release; a picture made by Ready keeps its bitmap.
    if (m_path.empty()) return;
    m_bitmap.Reset();
    m_key.clear();
    m_decoded = false;
}

SIZE Size(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
    // Top-down bitmaps report a negative height; its magnitude is the row count.
    return SIZE{bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight};
}

namespace {

// Region of `count` rectangles from `first`, in band order.
HRGN RegionOfRects(const std::vector<RECT>& rects, size_t first, size_t count) {
    // One RGNDATA block: the header followed directly by the rectangles.
    std::vector<char> buffer(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(count);
    data->rdh.nRgnSize = static_cast<DWORD>(count * sizeof(RECT));
    // Bounds start inverted so the first rectangle sets them, and the loop widens them to cover
    // all.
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
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data);
}

// The top-left `size` pixels of `bitmap` as 32-bit BGRX rows, top row first.
bool ReadPixels(HBITMAP bitmap, SIZE size, std::vector<DWORD>& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes a top-down DIB, so row 0 of the copy is the bitmap's top row.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    win::WindowDC screen(nullptr);
    win::MemDC source(screen);
    win::MemDC target(screen);
    void* bits = nullptr;
    win::AutoBitmap copy(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!source.IsValid() || !target.IsValid() || !copy.IsValid() || !bits) return false;
    {
        win::SelectObj from(source, bitmap);
        win::SelectObj to(target, copy);
        // A monochrome mask: 0 is black, 1 white.
        ::SetTextColor(target, RGB(0, 0, 0));
        ::SetBkColor(target, RGB(255, 255, 255));
        if (!::BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY)) return false;
        ::GdiFlush();
    }
    // GdiFlush above made sure the copy has reached the DIB memory before it is read here.
    const DWORD* p = static_cast<const DWORD*>(bits);
    pixels.assign(p, p + static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    return true;
}

// Only left and right edges are compared, as rows merge into a band when their runs line up.
bool SameRuns(const std::vector<RECT>& rects, size_t a, size_t b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (rects[a + i].left != rects[b + i].left || rects[a + i].right != rects[b + i].right) return false;
    }
    return true;
}

}  // namespace

HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF transparent) {
    return CreateRegionFromBitmap(bitmap, SIZE{0, 0}, transparent);
}

namespace {

// The rectangles of the shape pixels of the top-left `size` pixels: one per
// run of such pixels in a row; a row with the same runs as the row above
// widens that band instead. With a `tolerance`, pixels whose red, green and
// blue are each at most that much below the transparent colour's count as
// transparent too. False when the bitmap cannot be read.
bool ShapeRects(HBITMAP bitmap, SIZE size, COLORREF transparent, std::vector<RECT>& rects, int tolerance = 0) {
    std::vector<DWORD> pixels;
    if (!ReadPixels(bitmap, size, pixels)) return false;
    // The key is laid out as 0x00RRGGBB, the same as a 32-bit BGRX pixel read as a DWORD, so the
    // compare needs no byte swap.
    const DWORD key = (static_cast<DWORD>(GetRValue(transparent)) << 16) |
                      (static_cast<DWORD>(GetGValue(transparent)) << 8) | GetBValue(transparent);
    const DWORD below = tolerance > 0 ? static_cast<DWORD>(tolerance) : 0;
    // within accepts target - below up to target: with below 10 and target 255, channel values 245
    // to 255 are clear and 244 is not.
    auto within = [below](DWORD value, DWORD target) { return value <= target && value + below >= target; };
    auto clear = [&](DWORD pixel) {
        if (below == 0) return (pixel & 0xFFFFFF) == key;
        return within((pixel >> 16) & 0xFF, (key >> 16) & 0xFF) && within((pixel >> 8) & 0xFF, (key >> 8) & 0xFF) &&
               within(pixel & 0xFF, key & 0xFF);
    };
    rects.clear();
    size_t bandFirst = 0, bandCount = 0;
    for (LONG y = 0; y < size.cy; ++y) {
        const DWORD* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(size.cx)];
        const size_t rowFirst = rects.size();
        LONG x = 0;
        // Each pass skips clear pixels, then takes the next run of shape pixels as a one-row
        // rectangle from start to x.
        while (x < size.cx) {
            while (x < size.cx && clear(row[x])) ++x;
            if (x >= size.cx) break;
            const LONG start = x;
            while (x < size.cx && !clear(row[x])) ++x;
            rects.push_back(RECT{start, y, x, y + 1});
        }
        const size_t rowCount = rects.size() - rowFirst;
        // A merge needs as many runs as the current band, a band ending exactly at this row and
        // matching runs; e.g. runs 2-5 and 8-10 in rows 3 and 4 become two rectangles spanning
        // rows 3 to 5.
        if (rowCount > 0 && rowCount == bandCount && rects[bandFirst].bottom == y &&
            SameRuns(rects, bandFirst, rowFirst, rowCount)) {
            rects.resize(rowFirst);
            for (size_t i = 0; i < bandCount; ++i) rects[bandFirst + i].bottom = y + 1;
        } else if (rowCount > 0) {
            // A differing row starts a new band; an empty row leaves the band as it was, but its
            // bottom then no longer meets the next row, so no merge follows.
            bandFirst = rowFirst;
            bandCount = rowCount;
        }
    }
    return true;
}

// The region of `rects` (none: an empty region); null when it cannot be made.
HRGN RegionOfShape(const std::vector<RECT>& rects) {
    // No shape pixels give an empty region rather than null, so the window shows nothing instead
    // of staying unshaped.
    if (rects.empty()) return ::CreateRectRgn(0, 0, 0, 0);

    // ExtCreateRegion takes the rectangles in batches (some systems refuse
    // very long lists); the parts are joined pairwise, so the joining costs
    // no more than the sorting of the rectangles would.
    const size_t kBatch = 2000;
    std::vector<win::AutoRgn> parts;
    bool ok = true;
    for (size_t first = 0; first < rects.size() && ok; first += kBatch) {
        const size_t count = rects.size() - first < kBatch ? rects.size() - first : kBatch;
        win::AutoRgn part(RegionOfRects(rects, first, count));
        if (part.IsValid()) parts.push_back(std::move(part));
        else ok = false;
    }
    // Pairwise rounds: 5000 rectangles give parts of 2000, 2000 and 1000; round one ORs part 1
    // into part 0 and keeps part 2, leaving two parts, and round two leaves one.
    while (ok && parts.size() > 1) {
        size_t kept = 0;
        for (size_t i = 0; i < parts.size(); i += 2) {
            if (i + 1 < parts.size()) {
                if (::CombineRgn(parts[i], parts[i], parts[i + 1], RGN_OR) == ERROR) ok = false;
                parts[i + 1].Reset();
            }
            // Merged parts are packed to the front so the next round pairs them in order.
            if (kept != i) parts[kept] = std::move(parts[i]);
            ++kept;
        }
        parts.resize(kept);
    }
    if (!ok) return nullptr;  // the parts go with the vector
    return parts.front().Release();
}

}  // namespace

HRGN CreateRegionFromBitmap(HBITMAP bitmap, SIZE limit, COLORREF transparent, int tolerance) {
    SIZE size = Size(bitmap);
    if (!bitmap || size.cx <= 0 || size.cy <= 0) return nullptr;
    // A positive limit only shrinks the scanned area; 0 keeps the whole bitmap.
    if (limit.cx > 0 && limit.cx < size.cx) size.cx = limit.cx;
    if (limit.cy > 0 && limit.cy < size.cy) size.cy = limit.cy;
    std::vector<RECT> rects;
    if (!ShapeRects(bitmap, size, transparent, rects, tolerance)) return nullptr;
    return RegionOfShape(rects);
}

namespace {

// The part of a mask of size `full` that `hwnd` can show: its own size, or,
// before it has one, its parent's client area (else the screen's).
SIZE ShapeSize(HWND hwnd, SIZE full) {
    RECT window{0, 0, 0, 0};
    ::GetWindowRect(hwnd, &window);
    SIZE limit{window.right - window.left, window.bottom - window.top};
    // A window not yet sized measures against its parent's client area: a 400 x 100 mask on a 0 x
    // 0 button in a 300 x 200 dialog uses 300 x 100.
    if (limit.cx <= 0 || limit.cy <= 0) {
        RECT room{0, 0, 0, 0};
        HWND parent = ::GetParent(hwnd);
        if (!parent || !::GetClientRect(parent, &room) || room.right <= 0 || room.bottom <= 0)
            room = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        limit = SIZE{room.right, room.bottom};
    }
    return SIZE{full.cx < limit.cx ? full.cx : limit.cx, full.cy < limit.cy ? full.cy : limit.cy};
}

void SetShape(HWND hwnd, HRGN shape, SIZE used, int drawMode) {
    win::AutoRgn region(shape);
    // If the region is not taken by the window, AutoRgn deletes it; a null shape leaves the
    // current region in place.
    if (region.IsValid() && ::SetWindowRgn(hwnd, region, TRUE)) region.Release();  // the window owns it now
    // In copy mode the window takes the used mask size, so the unscaled picture and the shape line
    // up.
    if (NormalizeDrawMode(drawMode) == kCopy)
        ::SetWindowPos(hwnd, nullptr, 0, 0, used.cx, used.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shapes already read from mask files, by file key and size, and the sizes
// of those files. Only small shapes are kept (a few rectangles each for the
// usual rounded masks).
const size_t kMaxKeptRects = 4096;

struct ShapeTable {
    // Copies the entry of `key` of `entries` into `value`; false when none.
    template <typename T>
    bool Find(const std::map<std::string, T>& entries, const std::string& key, T& value) {
        // The lookup runs under the table lock and copies the value out, so the caller holds no
        // reference into the maps.
        const win::Guard guard(lock);
        auto found = entries.find(key);
        const bool known = found != entries.end();
        if (known) value = found->second;
        return known;
    }
    win::CriticalSection lock;
    std::map<std::string, std::vector<RECT>> shapes;
    std::map<std::string, SIZE> sizes;
};

ShapeTable& Shapes() {
    static ShapeTable* table = new ShapeTable();  // never destroyed, as the picture table
    return *table;
}

}  // namespace

void ShapeWindow(HWND hwnd, HBITMAP mask, int drawMode) {
    if (!hwnd || !mask) return;
    // The mask is clipped to what the window can show before it is scanned.
    const SIZE used = ShapeSize(hwnd, Size(mask));
    SetShape(hwnd, CreateRegionFromBitmap(mask, used), used, drawMode);
}

void ShapeWindow(HWND hwnd, const Picture& mask, int drawMode) {
    if (!hwnd) return;
    // An empty key means a mask without a readable file: it is shaped directly and nothing is
    // cached.
    const std::string fileKey = mask.CurrentKey();
    if (fileKey.empty()) {
        ShapeWindow(hwnd, mask.Get(), drawMode);
        return;
    }
    // A shape known from before needs no decoding.
    ShapeTable& table = Shapes();
    SIZE full{0, 0};
    // A known full size lets a cached shape be found without decoding the mask.
    if (!table.Find(table.sizes, fileKey, full)) {
        HBITMAP bitmap = mask.Get();
        if (!bitmap || mask.FileKey() != fileKey) {
            ShapeWindow(hwnd, bitmap, drawMode);  // changed meanwhile: not kept
            return;
        }
        full = Size(bitmap);
    }
    const SIZE used = ShapeSize(hwnd, full);
    char size[32];
    std::snprintf(size, sizeof size, "|%ldx%ld", static_cast<long>(used.cx), static_cast<long>(used.cy));
    // The key includes the used size, since the same file clipped to 80 x 40 and to 100 x 40 gives
    // different rectangles.
    const std::string key = fileKey + size;
    std::vector<RECT> rects;
    if (!table.Find(table.shapes, key, rects)) {
        HBITMAP bitmap = mask.Get();
        if (!bitmap || mask.FileKey() != fileKey || used.cx <= 0 || used.cy <= 0 ||
            !ShapeRects(bitmap, used, kTransparent, rects)) {
            ShapeWindow(hwnd, bitmap, drawMode);
            return;
        }
        // Larger shapes are used but not kept; the size is stored only together with a shape, and
        // emplace leaves unchanged an entry another caller stored first.
        if (rects.size() <= kMaxKeptRects) {
            const win::Guard guard(table.lock);
            table.shapes.emplace(key, rects);
            table.sizes.emplace(fileKey, full);
        }
    }
    SetShape(hwnd, RegionOfShape(rects), used, drawMode);
}

namespace {

void Blit(HDC dc, const RECT& rect, HDC src, SIZE size, int drawMode, DWORD rop) {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    // Stretch scales the whole image to the rectangle; other modes copy from the image's top left,
    // clipped to the smaller of image and rectangle.
    if (drawMode == kStretch) {
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, rect.left, rect.top, w, h, src, 0, 0, size.cx, size.cy, rop);
    } else {
        ::BitBlt(dc, rect.left, rect.top, size.cx < w ? size.cx : w, size.cy < h ? size.cy : h, src, 0, 0, rop);
    }
}

}  // namespace

void DrawImage(HDC dc, HBITMAP image, HBITMAP mask, const RECT& rect, int drawMode) {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (!dc || !image || w <= 0 || h <= 0) return;
    drawMode = NormalizeDrawMode(drawMode);
    const SIZE size = Size(image);
    if (size.cx <= 0 || size.cy <= 0) return;

    win::MemDC imageDc(dc);
    if (!imageDc.IsValid()) return;
    win::SelectObj selImage(imageDc, image);

    // Tiles repeat from the rectangle's top left and the last column and row are cut: a
    // 30-pixel-wide image in 70 pixels gives tiles 30, 30 and 10 wide. Tile mode does not use the
    // mask.
    if (drawMode == kTile) {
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
    win::AutoBitmap workBitmap(::CreateCompatibleBitmap(dc, w, h));
    win::MemDC maskDc(dc);
    if (!work.IsValid() || !workBitmap.IsValid() || !maskDc.IsValid()) return;
    win::SelectObj selWork(work, workBitmap);
    win::SelectObj selMask(maskDc, mask);
    const SIZE maskSize = Size(mask);
    ::BitBlt(work, 0, 0, w, h, dc, rect.left, rect.top, SRCCOPY);
    const RECT local{0, 0, w, h};
    // Work starts as a copy of the target. Where the mask is white the AND keeps target XOR image
    // and the second XOR brings the target back; where it is black the AND gives 0 and the second
    // XOR leaves the image.
    Blit(work, local, imageDc, size, drawMode, SRCINVERT);
    Blit(work, local, maskDc, maskSize, drawMode, SRCAND);
    Blit(work, local, imageDc, size, drawMode, SRCINVERT);
    ::BitBlt(dc, rect.left, rect.top, w, h, work, 0, 0, SRCCOPY);
}

}  // namespace SkinImage
