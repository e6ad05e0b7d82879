// Bitmaps for the skin tests: made from a pixel function, written as 24-bit
// BMP files, read back pixel by pixel.
#pragma once

#include "Include/win/Handles.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace skintest {

using PixelFn = std::function<COLORREF(int x, int y)>;

// A 24-bit top-down DIB section of w x h.
inline HBITMAP MakeBitmap(int w, int h, const PixelFn& pixel) {
    // A negative height makes the DIB top-down, so row y sits y rows into the bits and the index y
    // * w + x needs no padding with one DWORD per pixel; nullptr comes back if the section cannot
    // be made.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bm = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bm) return nullptr;
    auto* p = static_cast<DWORD*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixel(x, y);
            // COLORREF keeps red in the low byte while the DIB wants blue there, so red goes to
            // bits 16 to 23 and blue to bits 0 to 7.
            p[y * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return bm;
}

// A 24-bit BMP file (bottom-up rows, padded to 4 bytes).
inline bool WriteBmp(const std::string& path, int w, int h, const PixelFn& pixel) {
    // Rows are rounded up to 4 bytes: 30 pixels take 90 bytes, stored as (90 + 3) & ~3 = 92.
    const int stride = (w * 3 + 3) & ~3;
    const DWORD imageSize = static_cast<DWORD>(stride * h);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    // A 24-bit file has no colour table, so the pixels follow the two headers directly.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + imageSize;
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = imageSize;
    std::vector<unsigned char> data(imageSize);
    for (int y = 0; y < h; ++y) {
        // Row y of the picture goes h - 1 - y rows into the data, since the file stores the bottom
        // row first; each pixel is written blue, green, red.
        unsigned char* row = &data[static_cast<size_t>((h - 1 - y) * stride)];
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixel(x, y);
            row[x * 3] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
    }
    const win::AutoHandle f(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!f.IsValid()) return false;
    DWORD n = 0;
    // Writing stops at the first failed call, which makes the result false.
    return ::WriteFile(f, &file, sizeof file, &n, nullptr) && ::WriteFile(f, &info, sizeof info, &n, nullptr) &&
           ::WriteFile(f, data.data(), imageSize, &n, nullptr);
}

inline PixelFn Solid(COLORREF c) {
    return [c](int, int) { return c; };
}

// A memory DC with a w x h 32-bit surface, filled with `fill`.
class Surface {
public:
    Surface(int w, int h, COLORREF fill) : w_(w), h_(h) {
        bitmap_.Reset(MakeBitmap(w, h, Solid(fill)));
        dc_.Reset(::CreateCompatibleDC(nullptr));
        old_ = ::SelectObject(dc_, bitmap_);
    }
    // The destructor body runs before the members are destroyed, so the bitmap is taken out of the
    // DC before either is released.
    ~Surface() { ::SelectObject(dc_, old_); }
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }
    int Width() const { return w_; }
    int Height() const { return h_; }

private:
    int w_, h_;
    win::AutoBitmap bitmap_;
    win::MemDC dc_;
    HGDIOBJ old_ = nullptr;
};

}  // namespace skintest
