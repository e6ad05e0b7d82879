/*
 * Paints a dialog's background from a bitmap stretched over the client area and kept in a cached
 * bitmap, which a new bitmap or a new size discards. Child statics and check, radio and group
 * buttons without an object of their own draw transparently on it, and PaintBehind copies the
 * matching part of the cache into a child's device context.
 */
#include "Include/controls/BkDialog.h"

#include "Include/controls/SkinImage.h"

namespace {

bool IsTransparentClass(HWND child) {
    char cls[32] = {};
    ::GetClassNameA(child, cls, sizeof cls);
    // Only statics and the button types that draw on the parent's background qualify; push buttons
    // and other classes keep the default handling.
    if (lstrcmpiA(cls, "Static") == 0) return true;
    if (lstrcmpiA(cls, "Button") != 0) return false;
    const LONG_PTR type = ::GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
           type == BS_3STATE || type == BS_AUTO3STATE || type == BS_GROUPBOX;
}

}  // namespace

BkDialog::BkDialog(UINT templateId) : win::Dialog(templateId) {}

BkDialog::~BkDialog() {}

void BkDialog::SetBitmap(HBITMAP bitmap) { SetSharedBitmap(win::SharedBitmap::Adopt(bitmap)); }

void BkDialog::SetSharedBitmap(const win::SharedBitmap& bitmap) {
    m_bitmap = bitmap;
    DropCache();
    if (hwnd_) ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool BkDialog::SetBitmapFile(const std::string& path) {
    win::SharedBitmap bitmap = SkinImage::ShareFile(path);
    SetSharedBitmap(bitmap);
    return bitmap.IsValid();
}

void BkDialog::DropCache() {
    m_cache.Reset();
    m_cacheSize = SIZE{0, 0};
}

// True only with a cache the size of the client area; a same-size cache is reused, and any other
// is rebuilt as a button-face fill under the stretched bitmap.
bool BkDialog::EnsureCache(HDC like) {
    if (!hwnd_) return false;
    RECT client;
    ::GetClientRect(hwnd_, &client);
    if (client.right <= 0 || client.bottom <= 0) return false;
    if (m_cache.IsValid() && m_cacheSize.cx == client.right && m_cacheSize.cy == client.bottom) return true;
    DropCache();
    m_cache.Reset(::CreateCompatibleBitmap(like, client.right, client.bottom));
    if (!m_cache.IsValid()) return false;
    m_cacheSize = SIZE{client.right, client.bottom};
    win::MemDC dc(like);
    if (!dc.IsValid()) return false;
    win::SelectObj sel(dc, m_cache);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    if (m_bitmap.IsValid()) SkinImage::DrawImage(dc, m_bitmap, nullptr, client, SkinImage::kStretch);
    return true;
}

void BkDialog::PaintBackground(HDC dc, const RECT& area) {
    // `area` is in dialog client coordinates and selects the source in the cache, while the copy
    // lands at 0,0 in `dc`: a child at 10,20-110,40 gets the cache's 100x20 block starting at
    // 10,20.
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return;
    // When no cache can be made, the same 0,0-based rectangle gets a plain button-face fill.
    if (!EnsureCache(dc)) {
        RECT r{0, 0, w, h};
        ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    win::MemDC mem(dc);
    if (!mem.IsValid()) return;
    win::SelectObj sel(mem, m_cache);
    ::BitBlt(dc, 0, 0, w, h, mem, area.left, area.top, SRCCOPY);
}

void BkDialog::PaintBehind(HWND child, HDC dc) {
    RECT rc{0, 0, 0, 0};
    ::GetClientRect(child, &rc);
    HWND parent = ::GetParent(child);
    // Only a BkDialog parent has a cache to copy from; any other parent gives a plain fill.
    BkDialog* dialog = parent ? dynamic_cast<BkDialog*>(win::Wnd::FromHandle(parent)) : nullptr;
    if (!dialog) {
        ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    ::MapWindowPoints(child, parent, reinterpret_cast<POINT*>(&rc), 2);
    dialog->PaintBackground(dc, rc);
}

LRESULT BkDialog::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT client;
        ::GetClientRect(hwnd_, &client);
        PaintBackground(dc, client);
        return TRUE;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(hwnd_, &client);
        PaintBackground(reinterpret_cast<HDC>(wp), client);
        return 0;
    }
    // A new size makes the stretched cache stale; the next paint rebuilds it.
    case WM_SIZE: DropCache(); break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HWND child = reinterpret_cast<HWND>(lp);
        // Controls with an object of their own answer for themselves.
        if (child && !win::Wnd::FromHandle(child) && IsTransparentClass(child)) {
            HDC dc = reinterpret_cast<HDC>(wp);
            ::SetTextColor(dc, m_textColor);
            ::SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
        }
        break;
    }
    default: break;
    }
    return win::Dialog::WndProc(msg, wp, lp);
}
