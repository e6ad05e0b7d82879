/*
 * Makes a track bar's background show its parent's picture. The track bar is bound by Subclass,
 * and its custom-draw notifications reach CustomDraw through OnReflect. At the channel's item
 * stage, the first call copies the parent's picture behind the control into m_background
 * (TakeBackground). Every call then merges that copy under the pixels drawn so far
 * (ShowBackgroundBehind), and the track bar draws the channel and thumb over it as usual. Once
 * taken, the copy is reused on each later paint.
 */
#include "Include/controls/TSliderCtrl.h"

#include "Include/controls/BkDialog.h"

#include <commctrl.h>

TSliderCtrl::TSliderCtrl() {}

TSliderCtrl::~TSliderCtrl() {}

bool TSliderCtrl::SubclassControl(HWND hwnd) { return Subclass(hwnd); }

// The minimum is set without redraw and only the maximum carries the redraw flag, so a range
// change repaints at most once.
void TSliderCtrl::SetRange(int minimum, int maximum, bool redraw) {
    Send(TBM_SETRANGEMIN, FALSE, minimum);
    Send(TBM_SETRANGEMAX, redraw ? TRUE : FALSE, maximum);
}

void TSliderCtrl::SetPos(int position) { Send(TBM_SETPOS, TRUE, position); }

int TSliderCtrl::GetPos() const { return static_cast<int>(Send(TBM_GETPOS)); }

int TSliderCtrl::GetRangeMin() const { return static_cast<int>(Send(TBM_GETRANGEMIN)); }

int TSliderCtrl::GetRangeMax() const { return static_cast<int>(Send(TBM_GETRANGEMAX)); }

void TSliderCtrl::SetTicFreq(int frequency) { Send(TBM_SETTICFREQ, static_cast<WPARAM>(frequency), 0); }

// The bitmap matches the client size and the format of the custom-draw DC. An empty client area or
// a failed DC or bitmap leaves m_background invalid, so the next channel stage tries again.
void TSliderCtrl::TakeBackground(HDC like) {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    win::MemDC dc(like);
    if (!dc.IsValid()) return;
    m_background.Reset(::CreateCompatibleBitmap(like, client.right, client.bottom));
    if (!m_background.IsValid()) return;
    // The bitmap is selected only for this scope, which is what lets PaintBehind draw into it
    // through dc.
    win::SelectObj keep(dc, m_background);
    m_size = SIZE{client.right, client.bottom};
    BkDialog::PaintBehind(hwnd_, dc);
}

// Every step covers the saved size from the origin. Take one pixel with background B: a grey
// drawing G gives B^G, the AND with white keeps it, and the XOR with G leaves B. A white drawing W
// gives B^W, the AND with black clears it, and the XOR with W leaves W.
void TSliderCtrl::ShowBackgroundBehind(HDC dc, const RECT& area) {
    const int w = m_size.cx;
    const int h = m_size.cy;
    (void)area;
    win::MemDC colorDc(dc);
    win::MemDC maskDc(dc);
    win::MemDC backgroundDc(dc);
    win::AutoBitmap color(::CreateCompatibleBitmap(dc, w, h));
    win::AutoBitmap mask(::CreateBitmap(w, h, 1, 1, nullptr));
    if (!colorDc.IsValid() || !maskDc.IsValid() || !backgroundDc.IsValid() || !color.IsValid() || !mask.IsValid())
        return;
    win::SelectObj selColor(colorDc, color);
    win::SelectObj selMask(maskDc, mask);
    win::SelectObj selBackground(backgroundDc, m_background);

    // The target DC's colours drive the monochrome-to-colour conversion of the SRCAND step, and
    // they are put back at the end.
    const COLORREF oldBk = ::SetBkColor(dc, RGB(0, 0, 0));
    const COLORREF oldText = ::SetTextColor(dc, RGB(255, 255, 255));
    // What is drawn so far, and the parent's picture in its place.
    ::BitBlt(colorDc, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ::BitBlt(dc, 0, 0, w, h, backgroundDc, 0, 0, SRCCOPY);
    // The white pixels of the drawing become the mask's 1 bits.
    ::SetBkColor(colorDc, RGB(255, 255, 255));
    ::BitBlt(maskDc, 0, 0, w, h, colorDc, 0, 0, SRCCOPY);
    // 1 bits arrive as black, 0 bits as white: the picture stays where the
    // drawing was not white, white stays white.
    ::BitBlt(dc, 0, 0, w, h, colorDc, 0, 0, SRCINVERT);
    ::BitBlt(dc, 0, 0, w, h, maskDc, 0, 0, SRCAND);
    ::BitBlt(dc, 0, 0, w, h, colorDc, 0, 0, SRCINVERT);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBk);
}

// CDRF_NOTIFYITEMDRAW at the prepaint stage makes the item stages arrive. CDRF_DODEFAULT
// afterwards lets the track bar draw each item over the merged picture.
LRESULT TSliderCtrl::CustomDraw(NMHDR* header) {
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
    switch (draw->dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        if (draw->dwItemSpec == TBCD_CHANNEL) {
            if (!m_background.IsValid()) TakeBackground(draw->hdc);
            if (m_background.IsValid()) ShowBackgroundBehind(draw->hdc, draw->rc);
        }
        return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
    }
}

// Only NM_CUSTOMDRAW notifications are answered; any other message returns false with result
// untouched.
bool TSliderCtrl::OnReflect(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    if (msg != WM_NOTIFY) return false;
    auto* header = reinterpret_cast<NMHDR*>(lp);
    if (!header || header->code != static_cast<UINT>(NM_CUSTOMDRAW)) return false;
    result = CustomDraw(header);
    return true;
}

LRESULT TSliderCtrl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return FALSE;  // not erased here: the track bar paints it all
    return win::Wnd::WndProc(msg, wp, lp);
}
