#include "hdtv/CShapedDialog.h"

#include <cstring>
#include <memory>
#include <utility>

namespace {

bool Near(unsigned value, unsigned target) { return value <= target && value + 16 >= target; }

// One region from a batch of one-pixel-high rectangles.
HRGN RegionFromRects(const std::vector<RECT>& rects) {
    const DWORD size = DWORD(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    std::unique_ptr<BYTE[]> buffer(new BYTE[size]());
    RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.get());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = DWORD(rects.size());
    data->rdh.nRgnSize = DWORD(rects.size() * sizeof(RECT));
    RECT bounds = rects.front();
    for (const RECT& r : rects) {
        if (r.left < bounds.left) bounds.left = r.left;
        if (r.top < bounds.top) bounds.top = r.top;
        if (r.right > bounds.right) bounds.right = r.right;
        if (r.bottom > bounds.bottom) bounds.bottom = r.bottom;
    }
    data->rdh.rcBound = bounds;
    std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return ::ExtCreateRegion(nullptr, size, data);
}

// Adds a batch to the region built so far; false when the system refused.
bool Unite(win::AutoRgn& total, const std::vector<RECT>& rects) {
    if (rects.empty()) return true;
    win::AutoRgn part(RegionFromRects(rects));
    if (!part.IsValid()) return false;
    if (!total.IsValid()) {
        total = std::move(part);
        return true;
    }
    ::CombineRgn(total, total, part, RGN_OR);
    return true;
}

}  // namespace

CShapedDialog::CShapedDialog(UINT templateId) : win::Dialog(templateId) {}

// Once set, the region belongs to the window.
CShapedDialog::~CShapedDialog() = default;

std::vector<CShapedDialog::Run> CShapedDialog::TransparentRuns(const uint32_t* pixels, int width, int height,
                                                               COLORREF transparent) {
    std::vector<Run> runs;
    if (!pixels || width <= 0 || height <= 0) return runs;
    const unsigned r0 = GetRValue(transparent), g0 = GetGValue(transparent), b0 = GetBValue(transparent);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(width);
        int start = -1;
        for (int x = 0; x <= width; ++x) {
            bool clear = false;
            if (x < width) {
                const uint32_t p = row[x];
                clear = Near((p >> 16) & 0xFF, r0) && Near((p >> 8) & 0xFF, g0) && Near(p & 0xFF, b0);
            }
            if (clear && start < 0) start = x;
            if (!clear && start >= 0) {
                runs.push_back(Run{y, start, x});
                start = -1;
            }
        }
    }
    return runs;
}

HRGN CShapedDialog::BuildWindowRegion(HBITMAP mask, COLORREF transparent) {
    BITMAP bm;
    if (!mask || !::GetObjectA(mask, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    const int width = bm.bmWidth, height = bm.bmHeight;

    // The mask as 32-bit top-down pixels.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int lines =
        ::GetDIBits(win::WindowDC(nullptr), mask, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    if (lines != height) return nullptr;

    win::AutoRgn clear;
    std::vector<RECT> batch;
    batch.reserve(kRectsGrowBy);
    for (const Run& run : TransparentRuns(pixels.data(), width, height, transparent)) {
        if (batch.size() == batch.capacity()) batch.reserve(batch.capacity() + kRectsGrowBy);
        batch.push_back(RECT{run.left, run.y, run.right, run.y + 1});
        if (batch.size() >= kRectsPerBatch) {
            if (!Unite(clear, batch)) return nullptr;
            batch.clear();
        }
    }
    if (!Unite(clear, batch)) return nullptr;

    HRGN shape = ::CreateRectRgn(0, 0, width, height);
    if (shape && clear.IsValid()) ::CombineRgn(shape, shape, clear, RGN_XOR);
    return shape;
}

void CShapedDialog::SetBackground(HBITMAP bitmap) { background.Reset(bitmap); }

void CShapedDialog::SetRegion(HRGN shape) {
    region.Reset(shape);
    shownRegion = nullptr;
    if (!hwnd_) return;
    LONG_PTR style = ::GetWindowLongPtrA(hwnd_, GWL_STYLE);
    ::SetWindowLongPtrA(hwnd_, GWL_STYLE, style & ~LONG_PTR(WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME));
    LONG_PTR ex = ::GetWindowLongPtrA(hwnd_, GWL_EXSTYLE);
    ::SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, ex & ~LONG_PTR(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));
    ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    if (region.IsValid() && ::SetWindowRgn(hwnd_, region, TRUE)) shownRegion = region.Release();
}

bool CShapedDialog::OnInitDialog() { return OnInitShaped(); }

bool CShapedDialog::OnEraseBackground(HDC dc) {
    if (!background.IsValid()) return Dialog::OnEraseBackground(dc);
    BITMAP bm;
    if (!::GetObjectA(background, sizeof bm, &bm)) return Dialog::OnEraseBackground(dc);
    win::MemDC mem(dc);
    win::SelectObj picture(mem, background);
    ::BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    return true;
}

LRESULT CShapedDialog::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A press anywhere on the picture outside the controls drags the window.
    if (msg == WM_NCHITTEST) return HTCAPTION;
    return Dialog::WndProc(msg, wp, lp);
}
