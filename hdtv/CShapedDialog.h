// Dialog base of the skinned windows: a picture as background, a window shape
// from a mask bitmap, no caption or frame, and the whole picture as a drag
// handle.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "Include/win/Dialog.h"
#include "Include/win/Handles.h"

class CShapedDialog : public win::Dialog {
public:
    // A transparent run of one row: pixels [left, right) of row y.
    struct Run {
        int y;
        int left;
        int right;
    };

    // Rectangles handed to the system per region call, and how the buffer grows.
    static constexpr size_t kRectsPerBatch = 3000;
    static constexpr size_t kRectsGrowBy = 100;

    explicit CShapedDialog(UINT templateId);
    ~CShapedDialog() override;

    // The window shape of a mask: the mask's full rectangle without the
    // pixels close to `transparent` (each of red, green and blue within 16
    // below it, so white means 239..255). Null when the mask cannot be read.
    // The caller owns the region.
    static HRGN BuildWindowRegion(HBITMAP mask, COLORREF transparent);
    // The transparent runs of 32-bit top-down pixels (0x00RRGGBB), row by row.
    static std::vector<Run> TransparentRuns(const uint32_t* pixels, int width, int height,
                                            COLORREF transparent);

    HBITMAP Background() const { return background.Get(); }
    HRGN Region() const { return region.IsValid() ? region.Get() : shownRegion; }

protected:
    // Takes ownership of the background picture (painted at the top-left
    // corner at its own size) and of the window region.
    void SetBackground(HBITMAP bitmap);
    void SetRegion(HRGN shape);

    // After the derived initialisation: caption and frame removed, region set.
    bool OnInitDialog() override;
    bool OnEraseBackground(HDC dc) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // The derived dialog's own initialisation.
    virtual bool OnInitShaped() { return true; }

private:
    win::AutoBitmap background;
    win::AutoRgn region;          // until the window takes it
    HRGN shownRegion = nullptr;   // the window's own, once set
};
