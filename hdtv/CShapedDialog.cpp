/*
 * Keeps a skinned window's background picture and region and applies them. SetRegion strips
 * caption and frame styles before setting the region, OnEraseBackground paints the picture, and
 * every hit test reports caption so the picture drags the window. Derived dialogs do their set-up
 * in OnInitShaped, which OnInitDialog calls.
 */
#include "hdtv/CShapedDialog.h"

#include "Include/controls/SkinImage.h"

CShapedDialog::CShapedDialog(UINT templateId) : win::Dialog(templateId) {}

// Once set, the region belongs to the window.
CShapedDialog::~CShapedDialog() = default;

HRGN CShapedDialog::BuildWindowRegion(HBITMAP mask, COLORREF transparent) {
    return SkinImage::CreateRegionFromBitmap(mask, SIZE{0, 0}, transparent, kMaskTolerance);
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
    // After SetWindowRgn succeeds the system owns the region, so it is released and remembered
    // only as shownRegion; on failure region still owns and frees it.
    if (region.IsValid() && ::SetWindowRgn(hwnd_, region, TRUE)) shownRegion = region.Release();
}

bool CShapedDialog::OnInitDialog() { return OnInitShaped(); }

bool CShapedDialog::OnEraseBackground(HDC dc) {
    if (!background.IsValid()) return Dialog::OnEraseBackground(dc);
    BITMAP bm;
    // An unreadable bitmap falls back to the default erase, so nothing is drawn with a garbage
    // size.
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
