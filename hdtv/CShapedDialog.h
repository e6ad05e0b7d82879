// Dialog base of the skinned windows: a picture as background, a window shape
// from a mask bitmap, no caption or frame, and the whole picture as a drag
// handle.
#pragma once

#include <windows.h>

#include "Include/win/Dialog.h"
#include "Include/win/Handles.h"

class CShapedDialog : public win::Dialog {
public:
    explicit CShapedDialog(UINT templateId);
    ~CShapedDialog() override;

    // How far below the transparent colour a mask pixel still counts as
    // transparent, in each of red, green and blue (white means 239..255).
    static constexpr int kMaskTolerance = 16;

    // The window shape of a mask: the mask's full rectangle without the
    // pixels close to `transparent` (the skins' mask-to-region function with
    // kMaskTolerance). Null when the mask cannot be read. The caller owns the
    // region.
    static HRGN BuildWindowRegion(HBITMAP mask, COLORREF transparent);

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
    win::AutoRgn region;         // until the window takes it
    HRGN shownRegion = nullptr;  // the window's own, once set
};
