// A dialog with a picture as its background (the setting panels sit on the
// skin's panel picture). The picture is stretched over the client area; the
// dialog's plain statics and check boxes draw their text straight onto it.
// Controls that draw themselves ask PaintBehind for the picture under them.
#pragma once

#include "Include/win/Dialog.h"
#include "Include/win/Handles.h"
#include "Include/win/SharedGdi.h"

#include <windows.h>

#include <string>

class BkDialog : public win::Dialog {
public:
    explicit BkDialog(UINT templateId = 0);
    ~BkDialog() override;

    // Takes the bitmap (null: no picture, the dialog's face colour shows).
    void SetBitmap(HBITMAP bitmap);
    // A bitmap file; false (and no picture) when it cannot be loaded.
    bool SetBitmapFile(const std::string& path);
    void SetSharedBitmap(const win::SharedBitmap& bitmap);
    HBITMAP Bitmap() const { return m_bitmap.Get(); }

    // Colour of the text of the plain statics and check boxes.
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF TextColor() const { return m_textColor; }

    // Draws what the dialog shows in `area` (client coordinates) into `dc`
    // at (0,0).
    void PaintBackground(HDC dc, const RECT& area);

    // Draws into `dc` (the child's client coordinates) what the parent of
    // `child` shows behind it: the picture of a BkDialog parent, else the
    // parent's face colour.
    static void PaintBehind(HWND child, HDC dc);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // The picture at the client size, made on first use.
    bool EnsureCache(HDC like);
    void DropCache();

    win::SharedBitmap m_bitmap;  // a file's picture is shared with the other panels
    win::AutoBitmap m_cache;
    SIZE m_cacheSize{0, 0};
    COLORREF m_textColor = RGB(230, 230, 230);
};
