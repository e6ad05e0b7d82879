// The status label's limits and ticker, the transparent static, the picture
// track bar, the check box and the icon button on a picture dialog.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include "Include/controls/BkDialog.h"
#include "Include/controls/CheckBox.h"
#include "Include/controls/IconButton.h"
#include "Tacmon/skin/MagicLabel.h"
#include "Include/controls/TSliderCtrl.h"
#include "Include/controls/TStatic.h"
#include "Include/win/Handles.h"
#include "Include/win/Wnd.h"

namespace {

// A plain visible top-level window that parents the controls and is destroyed with the test.
class Host : public win::Wnd {
public:
    Host() {
        win::Wnd::RegisterClass("PanelControlsHost");
        Create("PanelControlsHost", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 500, 300, nullptr);
    }
    ~Host() override { Destroy(); }
};

// A client-sized picture of a control, painted through WM_PRINTCLIENT.
struct Surface {
    Surface(int w, int h) : screen(::GetDC(nullptr)), dc(::CreateCompatibleDC(screen)), width(w), height(h) {
        bitmap.Reset(::CreateCompatibleBitmap(screen, w, h));
        old = ::SelectObject(dc, bitmap);
    }
    // The old object is selected back first: the bitmap member is destroyed after this body, and a
    // bitmap still selected into a DC cannot be deleted.
    ~Surface() {
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
    }
    // Looks for an exact colour match with GetPixel; slow, but the surfaces are small.
    bool Has(COLORREF color) const {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (::GetPixel(dc, x, y) == color) return true;
        return false;
    }
    HDC screen;
    HDC dc;
    win::AutoBitmap bitmap;
    HGDIOBJ old;
    int width;
    int height;
};

// A dialog template in memory: 200 x 100 units, one control.
struct Template {
    // alignas(4) because a dialog template has to start on a DWORD boundary; 256 WORDs leave room
    // for one item and its strings.
    alignas(4) WORD words[256] = {};
    Template(const wchar_t* cls, DWORD style, int id) {
        auto* dlg = reinterpret_cast<DLGTEMPLATE*>(words);
        // DS_CONTROL with WS_CHILD makes the dialog a child control inside the host.
        dlg->style = WS_CHILD | DS_CONTROL;
        dlg->cdit = 1;
        dlg->cx = 200;
        dlg->cy = 100;
        WORD* p = reinterpret_cast<WORD*>(dlg + 1);
        *p++ = 0;  // menu
        *p++ = 0;  // class
        *p++ = 0;  // title
        // Items are DWORD-aligned.
        p = reinterpret_cast<WORD*>((reinterpret_cast<ULONG_PTR>(p) + 3) & ~ULONG_PTR(3));
        auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
        item->style = style | WS_CHILD | WS_VISIBLE;
        item->x = 10;
        item->y = 10;
        item->cx = 60;
        item->cy = 20;
        item->id = static_cast<WORD>(id);
        p = reinterpret_cast<WORD*>(item + 1);
        // The class name is written as a zero-terminated UTF-16 string, followed by the title
        // "Text".
        for (const wchar_t* c = cls; *c; ++c) *p++ = static_cast<WORD>(*c);
        *p++ = 0;
        for (const wchar_t* c = L"Text"; *c; ++c) *p++ = static_cast<WORD>(*c);
        *p++ = 0;
        *p++ = 0;  // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words); }
};

// A picture of one colour.
HBITMAP Solid(COLORREF color, int w, int h) {
    // Objects are released in reverse order: the brush, then the selection (so the bitmap is
    // free), then the memory DC. The caller owns the returned bitmap.
    win::WindowDC screen(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    win::MemDC dc(screen);
    win::SelectObj sel(dc, bitmap);
    win::AutoBrush brush(::CreateSolidBrush(color));
    RECT r{0, 0, w, h};
    ::FillRect(dc, &r, brush);
    return bitmap;
}

// A colour to look for in painted output, to tell picture pixels from anything else.
const COLORREF kPicture = RGB(10, 90, 30);

}  // namespace

TEST_CASE("Status label: interval and step limits") {
    Host host;
    MagicLabel label;
    REQUIRE(label.Create("", WS_VISIBLE, RECT{0, 0, 300, 20}, host, 1));
    label.Init();
    const struct {
        int ms;
        bool taken;
        int after;
    } intervals[] = {{20, false, 200},   {49, false, 200},    {50, true, 50},
                     {2000, true, 2000}, {2001, false, 2000}, {-1, false, 2000}};
    for (const auto& c : intervals) {
        CAPTURE(c.ms);
        CHECK(label.SetInterval(c.ms) == c.taken);
        CHECK(label.GetInterval() == c.after);
    }
    const struct {
        int pixels;
        bool taken;
        int after;
    } steps[] = {{0, false, 4}, {1, true, 1}, {10, true, 10}, {11, false, 10}, {-3, false, 10}};
    for (const auto& c : steps) {
        CAPTURE(c.pixels);
        CHECK(label.SetStep(c.pixels) == c.taken);
        CHECK(label.GetStep() == c.after);
    }
}

TEST_CASE("Status label: a ticker text under a third of the label runs out and leaves it empty") {
    Host host;
    MagicLabel label;
    REQUIRE(label.Create("", WS_VISIBLE, RECT{0, 0, 460, 20}, host, 1));
    label.Init();
    label.SetTextColor(RGB(255, 255, 0));
    label.SetText("Video Card Normal");
    // The scenario needs the text to be under a third of the label's width.
    REQUIRE(label.TextSize().cx * 3 < 460);
    label.SetMode(MagicLabel::kTicker);
    bool shown = false;
    // Over 300 advances the first frame must show the yellow text, and by the end it has scrolled
    // out.
    for (int i = 0; i < 300; ++i) {
        Surface frame(460, 20);
        ::SendMessageA(label.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(frame.dc), PRF_CLIENT);
        if (i == 0) shown = frame.Has(RGB(255, 255, 0));
        label.Advance();
    }
    CHECK(shown);
    // A position below minus the text width means the text is wholly past the left edge.
    CHECK(label.GetPosition() < -label.TextSize().cx);
    Surface gone(460, 20);
    ::SendMessageA(label.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(gone.dc), PRF_CLIENT);
    CHECK_FALSE(gone.Has(RGB(255, 255, 0)));
}

TEST_CASE("Picture dialog: statics answer with the hollow brush and their colour") {
    Host host;
    Template tmpl(L"Static", SS_LEFT, 100);
    BkDialog dialog;
    REQUIRE(dialog.CreateIndirect(tmpl.Get(), host));
    dialog.SetBitmap(Solid(kPicture, 50, 50));
    HWND text = dialog.Item(100);
    REQUIRE(text);
    Surface s(10, 10);

    // A plain static of the dialog: hollow brush, transparent, light text.
    LRESULT brush = ::SendMessageA(dialog.hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(s.dc),
                                   reinterpret_cast<LPARAM>(text));
    // The hollow brush lets the dialog's picture show behind the static.
    CHECK(brush == reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH)));
    CHECK(::GetBkMode(s.dc) == TRANSPARENT);
    CHECK(::GetTextColor(s.dc) == dialog.TextColor());

    // Bound to a TStatic, the control's own colours answer.
    TStatic label;
    REQUIRE(label.SubclassControl(text));
    label.SetTextColor(RGB(1, 2, 3));
    label.SetBkColor(RGB(4, 5, 6));
    ::SetBkMode(s.dc, OPAQUE);
    brush = ::SendMessageA(dialog.hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(s.dc),
                           reinterpret_cast<LPARAM>(text));
    CHECK(brush == reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH)));
    CHECK(::GetTextColor(s.dc) == RGB(1, 2, 3));
    CHECK(::GetBkColor(s.dc) == RGB(4, 5, 6));
    CHECK(::GetBkMode(s.dc) == TRANSPARENT);
    label.SetTransparent(false);
    ::SetBkMode(s.dc, OPAQUE);
    ::SendMessageA(dialog.hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(s.dc), reinterpret_cast<LPARAM>(text));
    // With transparency off, the dialog leaves the opaque mode in place.
    CHECK(::GetBkMode(s.dc) == OPAQUE);
    label.SetText("changed");
    CHECK(label.GetText() == "changed");

    // The picture is what the dialog paints behind its controls.
    RECT client;
    ::GetClientRect(dialog.hwnd(), &client);
    Surface whole(client.right, client.bottom);
    ::SendMessageA(dialog.hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(whole.dc), 0);
    // A dialog 200 units wide is wider than 50 pixels, so the far corner also having the picture's
    // colour shows the picture is not drawn only once at its own size.
    CHECK(::GetPixel(whole.dc, 1, 1) == kPicture);
    CHECK(::GetPixel(whole.dc, client.right - 2, client.bottom - 2) == kPicture);
}

TEST_CASE("Check box: keeps its state, toggles on a click and paints over the picture") {
    Host host;
    Template tmpl(L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 101);
    BkDialog dialog;
    REQUIRE(dialog.CreateIndirect(tmpl.Get(), host));
    dialog.SetBitmap(Solid(kPicture, 50, 50));
    dialog.Show();
    HWND button = dialog.Item(101);
    CheckBox check;
    ::CheckDlgButton(dialog.hwnd(), 101, BST_CHECKED);
    REQUIRE(check.SubclassControl(button));
    CHECK(check.IsChecked());  // the state before binding is kept
    // Binding turns the button into an owner-drawn one.
    CHECK((::GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW);
    ::CheckDlgButton(dialog.hwnd(), 101, BST_UNCHECKED);
    CHECK(::IsDlgButtonChecked(dialog.hwnd(), 101) == BST_UNCHECKED);
    ::SendMessageA(button, BM_CLICK, 0, 0);
    // With the button owner drawn, BM_CLICK still toggles the state.
    CHECK(::IsDlgButtonChecked(dialog.hwnd(), 101) == BST_CHECKED);
    ::SendMessageA(button, BM_CLICK, 0, 0);
    CHECK_FALSE(check.IsChecked());

    RECT rc;
    ::GetClientRect(button, &rc);
    Surface s(rc.right, rc.bottom);
    check.Draw(s.dc, false);
    // The corner is outside the box, so the picture shows through there.
    CHECK(::GetPixel(s.dc, rc.right - 1, rc.bottom - 1) == kPicture);
}

TEST_CASE("Icon button: owner drawn over the picture with its icon") {
    Host host;
    Template tmpl(L"Button", BS_PUSHBUTTON, IDOK);
    BkDialog dialog;
    REQUIRE(dialog.CreateIndirect(tmpl.Get(), host));
    dialog.SetBitmap(Solid(kPicture, 50, 50));
    IconButton ok;
    REQUIRE(ok.SubclassControl(dialog.Item(IDOK)));
    // As with the check box, binding switches the button to owner draw.
    CHECK((::GetWindowLongPtrA(ok.hwnd(), GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW);
    ok.SetIcon(MakeTickIcon());
    REQUIRE(ok.Icon() != nullptr);
    RECT rc;
    ::GetClientRect(ok.hwnd(), &rc);
    Surface s(rc.right, rc.bottom);
    ok.Draw(s.dc, false, false);
    // The picture inside the frame, the tick's green on the left.
    CHECK(::GetPixel(s.dc, rc.right - 3, 2) == kPicture);
    CHECK(s.Has(RGB(40, 200, 60)));
    HICON cross = MakeCrossIcon();
    CHECK(cross != nullptr);
    ::DestroyIcon(cross);
}

TEST_CASE("Picture track bar: the parent's picture replaces the grey behind the channel") {
    Host host;
    Template tmpl(L"msctls_trackbar32", TBS_VERT | TBS_BOTH, 102);
    // The track bar class must be registered before the dialog creates a msctls_trackbar32
    // control.
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    BkDialog dialog;
    REQUIRE(dialog.CreateIndirect(tmpl.Get(), host));
    dialog.SetBitmap(Solid(kPicture, 50, 50));
    dialog.Show();
    TSliderCtrl slider;
    REQUIRE(slider.SubclassControl(dialog.Item(102)));
    slider.SetRange(0, 10);
    slider.SetPos(3);
    CHECK(slider.GetPos() == 3);
    CHECK(slider.GetRangeMax() == 10);
    // No copy of the background exists before the control first paints.
    CHECK_FALSE(slider.HasBackground());
    RECT rc;
    ::GetClientRect(slider.hwnd(), &rc);
    Surface s(rc.right, rc.bottom);
    ::SendMessageA(slider.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.dc), PRF_CLIENT | PRF_ERASEBKGND);
    // The background copy is taken on the first channel drawing and the
    // picture shows in the control's corners.
    CHECK(slider.HasBackground());
    // Both opposite corners are checked, so the picture must fill the whole area around the
    // channel.
    CHECK(::GetPixel(s.dc, 0, 0) == kPicture);
    CHECK(::GetPixel(s.dc, rc.right - 1, rc.bottom - 1) == kPicture);
}
