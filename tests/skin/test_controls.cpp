/*
 * Checks the readouts built from a skin section: the owner-drawn button's images and text, the
 * indicator's states, the scrolling status line, shared pictures and mask shapes, and that
 * repainting leaks no GDI or user objects. Each test writes its bitmaps as BMP files in the
 * scratch folder and builds a readout from a SkinElement that names them, under a grey Host
 * window. Drawing is driven by hand: WM_DRAWITEM sent to the parent paints a button and
 * WM_PRINTCLIENT paints a static, both into a filled Surface whose pixels are then sampled or
 * scanned with Find. Object counts come from LiveGdiObjects and GetGuiResources.
 */
#include "Tacmon/skin/MagicLabel.h"
#include "SkinBitmaps.h"
#include "Include/controls/SkinImage.h"
#include "Tacmon/skin/SkinElement.h"
#include "SkinTestUtil.h"
#include "Tacmon/skin/VGDisplayButton.h"

#include <doctest/doctest.h>

#include <vector>
#include "Include/win/Handles.h"

using namespace skintest;

namespace {

// Button and indicator surfaces start yellow so pixels a control leaves unpainted stand apart from
// its images; the status line instead draws yellow text over a blue fill.
const COLORREF kGrey = RGB(64, 64, 64);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// A plain parent window painted grey.
class Host : public win::Wnd {
public:
    Host() {
        win::Wnd::RegisterClass("TacmonSkinTestHost");
        Create("TacmonSkinTestHost", "skin test", WS_POPUP | WS_VISIBLE, 0, 0, 0, 320, 240, nullptr);
    }

protected:
    bool OnEraseBackground(HDC dc) override {
        RECT r;
        ::GetClientRect(hwnd_, &r);
        win::AutoBrush b(::CreateSolidBrush(kGrey));
        ::FillRect(dc, &r, b);
        return true;
    }
    void OnPaint() override { win::PaintDC dc(hwnd_); }
};

// Writes the bitmap under `name` in the scratch folder, replacing any earlier file of that name,
// and returns the path whether the write worked or not.
std::string Bmp(const char* name, int w, int h, const PixelFn& fn) {
    const std::string path = ScratchDir() + name;
    WriteBmp(path, w, h, fn);
    return path;
}

// GetWindowRect gives screen coordinates; mapping the rectangle as two points into the parent
// gives the child's place in the parent's client area, where the skin positions apply.
RECT RectIn(HWND child) {
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Paints the button through the owner-draw notification into `s`.
void DrawButton(HWND button, Surface& s, UINT state) {
    // The parent gets the same WM_DRAWITEM a real paint would send, with a full-redraw action and
    // the chosen state flags, so pressed, focused and disabled looks can be drawn without input;
    // the item rectangle is the button's client area at the surface's origin.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(button));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = button;
    dis.hDC = s.dc();
    ::GetClientRect(button, &dis.rcItem);
    ::SendMessageA(::GetParent(button), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Bounding box of the pixels of colour `c` ((0,0,0,0) when none).
RECT Find(const Surface& s, COLORREF c) {
    // The box starts inverted (left at the width, right at -1) so the first match sets every side;
    // right and bottom are exclusive, so one matching pixel at (3, 4) gives {3, 4, 4, 5}, and a
    // right still below 0 means nothing matched.
    RECT box{s.Width(), s.Height(), -1, -1};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) == c) {
                if (x < box.left) box.left = x;
                if (y < box.top) box.top = y;
                if (x + 1 > box.right) box.right = x + 1;
                if (y + 1 > box.bottom) box.bottom = y + 1;
            }
    if (box.right < 0) return RECT{0, 0, 0, 0};
    return box;
}

bool Has(const Surface& s, COLORREF c) {
    const RECT r = Find(s, c);
    return r.right > r.left;
}

// Section Volt1 with a 100 x 40 readout at (10, 20), red normal and blue over images, and 30 x 6
// green, red and grey alert images at (10, 70). Every call rewrites the same file names. With a
// mask, the disc is black where (x - 15)^2 + (y - 15)^2 < 225 and white elsewhere.
SkinElement Element(bool withMask) {
    SkinElement e;
    e.section = "Volt1";
    e.hasButtonPos = true;
    e.buttonPos = RECT{10, 20, 110, 60};
    e.buttonNormal = Bmp("n.bmp", 100, 40, Solid(kRed));
    e.buttonOver = Bmp("o.bmp", 100, 40, Solid(kBlue));
    if (withMask) {
        // A 30 x 30 disc.
        e.buttonMask = Bmp("m.bmp", 30, 30, [](int x, int y) {
            return (x - 15) * (x - 15) + (y - 15) * (y - 15) < 15 * 15 ? RGB(0, 0, 0) : kWhite;
        });
    }
    e.hasAlertPos = true;
    e.alertPos = RECT{10, 70, 40, 76};
    e.alertNormal = Bmp("a0.bmp", 30, 6, Solid(RGB(0, 160, 0)));
    e.alertOn = Bmp("a1.bmp", 30, 6, Solid(kRed));
    e.alertDisable = Bmp("a2.bmp", 30, 6, Solid(RGB(90, 90, 90)));
    return e;
}

// Prints the indicator into a 30 x 6 yellow surface and samples its middle, returning the colour
// of the alert image it shows.
COLORREF IndicatorColour(SkinStatic& indicator) {
    Surface s(30, 6, kYellow);
    ::SendMessageA(indicator.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.dc()), PRF_CLIENT);
    return s.At(15, 3);
}

// GDI objects of this process. Where GetGuiResources cannot tell (Wine
// answers 0), the high-water mark of the handle table instead: it hands out
// freed entries first, so the highest handle index among a batch of new
// brushes rises with every object left alive and never falls.
long LiveGdiObjects() {
    const DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (n != 0) return static_cast<long>(n);
    // Each probe's table index is the handle's low 16 bits, and the probes are freed when the
    // vector goes out of scope. If entries 0 to 299 are taken and the probes fill 300 to 2299, the
    // highest is 2299 and the result 299.
    const int kProbes = 2000;
    std::vector<win::AutoBrush> probes;
    long highest = 0;
    for (int i = 0; i < kProbes; ++i) {
        HBRUSH b = ::CreateSolidBrush(RGB(i & 255, 1, 2));
        if (!b) break;
        probes.emplace_back(b);
        const long index = static_cast<long>(reinterpret_cast<ULONG_PTR>(b) & 0xFFFF);
        if (index > highest) highest = index;
    }
    return highest - kProbes;
}

}  // namespace

// The count must rise by 100 brushes within 5 while they live, and must not rise once they are
// freed.
TEST_CASE("The live GDI object count sees objects left alive") {
    const long before = LiveGdiObjects();
    std::vector<win::AutoBrush> kept;
    for (int i = 0; i < 100; ++i) kept.emplace_back(::CreateSolidBrush(RGB(1, 2, 3)));
    const long during = LiveGdiObjects();
    kept.clear();
    const long after = LiveGdiObjects();
    MESSAGE("GDI objects ", before, " -> ", during, " -> ", after);
    CHECK(during >= before + 95);
    CHECK(during <= before + 105);
    CHECK(after <= during);
}

TEST_CASE("A display button from a skin section: windows, places, identifiers") {
    Host host;
    REQUIRE(host.hwnd());
    VGDisplayButton plain;
    REQUIRE(plain.CreateFromSkin(Element(false), host, 5106));
    // Without a mask the button takes buttonPos exactly; the indicator shares the button's
    // identifier and the two captions take the next two, 5107 and 5108.
    RECT r = RectIn(plain.Button().hwnd());
    CHECK(r.left == 10);
    CHECK(r.top == 20);
    CHECK(r.right == 110);
    CHECK(r.bottom == 60);
    CHECK(::GetDlgCtrlID(plain.Button().hwnd()) == 5106);
    CHECK(::GetDlgCtrlID(plain.Indicator().hwnd()) == 5106);
    CHECK(::GetDlgCtrlID(plain.Caption(1).hwnd()) == 5107);
    CHECK(::GetDlgCtrlID(plain.Caption(2).hwnd()) == 5108);
    RECT caption = RectIn(plain.Caption(1).hwnd());
    CHECK(caption.right - caption.left == 0);
    RECT alert = RectIn(plain.Indicator().hwnd());
    CHECK(alert.left == 10);
    CHECK(alert.top == 70);
    CHECK(::IsWindowVisible(plain.Button().hwnd()));
    CHECK(plain.IsEnabled());
    CHECK(plain.Indicator().GetState() == 0);

    // With a 30 x 30 mask: the mask's size at the same place, shaped by it.
    VGDisplayButton masked;
    REQUIRE(masked.CreateFromSkin(Element(true), host, 5107));
    // With the mask, the window takes the mask's 30 x 30 at buttonPos's corner, and its region is
    // the disc: (15, 15) is inside, while (1, 1) and (28, 28) lie at squared distances 392 and 338
    // from the centre, beyond 225.
    r = RectIn(masked.Button().hwnd());
    CHECK(r.left == 10);
    CHECK(r.top == 20);
    CHECK(r.right == 40);
    CHECK(r.bottom == 50);
    win::AutoRgn region(::CreateRectRgn(0, 0, 0, 0));
    REQUIRE(::GetWindowRgn(masked.Button().hwnd(), region) != ERROR);
    CHECK(::PtInRegion(region, 15, 15));
    CHECK_FALSE(::PtInRegion(region, 1, 1));
    CHECK_FALSE(::PtInRegion(region, 28, 28));

    // No position in the section: the mask's size at (0,0).
    SkinElement nowhere = Element(true);
    nowhere.hasButtonPos = false;
    VGDisplayButton loose;
    REQUIRE(loose.CreateFromSkin(nowhere, host, 5108));
    r = RectIn(loose.Button().hwnd());
    CHECK(r.left == 0);
    CHECK(r.right == 30);
}

TEST_CASE("Skinned button images per state, with only a normal image") {
    Host host;
    SkinElement e = Element(false);
    // Clearing the over path leaves only the normal image: focus and disabled states draw it, and
    // the pressed state, with no down image, fills with the button-face colour.
    e.buttonOver.clear();
    VGDisplayButton b;
    REQUIRE(b.CreateFromSkin(e, host, 5001));
    const HWND button = b.Button().hwnd();
    struct Case {
        const char* name;
        UINT state;
        COLORREF expected;
    };
    const Case cases[] = {
        {"normal", 0, kRed},
        {"focus without focus image", ODS_FOCUS, kRed},
        {"disabled falls back to normal", ODS_DISABLED, kRed},
        {"pressed without down image", ODS_SELECTED, ::GetSysColor(COLOR_BTNFACE)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Surface s(100, 40, kYellow);
        DrawButton(button, s, c.state);
        CHECK(s.At(50, 5) == c.expected);
    }

    // The over image while the mouse is over the button.
    VGDisplayButton over;
    REQUIRE(over.CreateFromSkin(Element(false), host, 5002));
    // The real cursor is put on the point the move message names before it is sent; after
    // WM_MOUSELEAVE the normal image comes back.
    RECT wr;
    ::GetWindowRect(over.Button().hwnd(), &wr);
    ::SetCursorPos(wr.left + 50, wr.top + 20);
    ::SendMessageA(over.Button().hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 20));
    Surface s(100, 40, kYellow);
    DrawButton(over.Button().hwnd(), s, 0);
    CHECK(s.At(50, 5) == kBlue);
    ::SendMessageA(over.Button().hwnd(), WM_MOUSELEAVE, 0, 0);
    DrawButton(over.Button().hwnd(), s, 0);
    CHECK(s.At(50, 5) == kRed);
}

TEST_CASE("Readout text: green value below the empty first line; disabled in grey") {
    Host host;
    VGDisplayButton b;
    REQUIRE(b.CreateFromSkin(Element(false), host, 5106));
    b.SetText("\n1.50V", StatusButton::kButton);
    CHECK(b.GetText(StatusButton::kButton) == "\n1.50V");
    Surface s(100, 40, kYellow);
    DrawButton(b.Button().hwnd(), s, 0);
    // The text is found as pure green pixels; when disabled none remain and the system grey-text
    // colour appears instead.
    const RECT text = Find(s, RGB(0, 255, 0));
    CHECK(text.right > text.left);
    CHECK(text.top >= 18 + 10);  // below the 18-pixel offset and the empty line
    CHECK(text.left > 20);       // centred
    CHECK(text.right < 80);

    Surface d(100, 40, kYellow);
    DrawButton(b.Button().hwnd(), d, ODS_DISABLED);
    CHECK_FALSE(Has(d, RGB(0, 255, 0)));
    CHECK(Has(d, ::GetSysColor(COLOR_GRAYTEXT)));

    // "\n%d\nMHz": several centred lines, word-wrapped.
    const UINT format = b.Button().TextFormat("\n350\nMHz");
    CHECK((format & DT_SINGLELINE) == 0);
    CHECK((format & DT_WORDBREAK) != 0);
    CHECK((format & DT_CENTER) != 0);
    CHECK((b.Button().TextFormat("350") & DT_SINGLELINE) != 0);
}

TEST_CASE("Text alignment: with both offsets only the horizontal one applies") {
    Host host;
    SkinButton button;
    REQUIRE(button.Create("", BS_PUSHBUTTON | WS_VISIBLE, RECT{0, 0, 100, 40}, host, 77));
    button.SetImages(Bmp("k.bmp", 100, 40, Solid(RGB(0, 0, 0))).c_str(), "", "", "", "", "", 1, false, 0);
    button.SetTextColor(kWhite);
    button.SetText("Ag");
    // The same text is drawn twice with different alignment arguments; in the second call the
    // horizontal offset 5 moves the text 5 pixels right, while the vertical 9 leaves its top where
    // it was.
    button.SetTextAlign(2, 16, 0, 0);
    Surface a(100, 40, kYellow);
    DrawButton(button.hwnd(), a, 0);
    const RECT base = Find(a, kWhite);
    button.SetTextAlign(64, 64, 5, 9);
    Surface b(100, 40, kYellow);
    DrawButton(button.hwnd(), b, 0);
    const RECT moved = Find(b, kWhite);
    REQUIRE(base.right > base.left);
    CHECK(moved.left == base.left + 5);
    CHECK(moved.top == base.top);
}

TEST_CASE("Indicator states, alert and enable") {
    Host host;
    VGDisplayButton b;
    REQUIRE(b.CreateFromSkin(Element(false), host, 5103));
    SkinStatic& ind = b.Indicator();
    // State 0 shows the green normal image and the alert state 1 the red one; SetState refuses 5
    // and -1, keeping 1.
    CHECK(IndicatorColour(ind) == RGB(0, 160, 0));
    b.SetAlert(true);
    CHECK(ind.GetState() == 1);
    CHECK(IndicatorColour(ind) == kRed);
    ind.SetState(5);
    ind.SetState(-1);
    CHECK(ind.GetState() == 1);

    // Disabling disables the button window and shows the grey state 4; enabling restores the state
    // saved at the first disable, and a readout never disabled comes back at state 0.
    b.Enable(false);
    CHECK_FALSE(b.IsEnabled());
    CHECK_FALSE(::IsWindowEnabled(b.Button().hwnd()));
    CHECK(ind.GetState() == 4);
    CHECK(IndicatorColour(ind) == RGB(90, 90, 90));
    b.Enable(false);  // a second disable keeps the state shown before
    b.Enable(true);
    CHECK(b.IsEnabled());
    CHECK(ind.GetState() == 1);

    VGDisplayButton fresh;
    REQUIRE(fresh.CreateFromSkin(Element(false), host, 5104));
    fresh.Enable(true);  // nothing saved: state 0
    CHECK(fresh.Indicator().GetState() == 0);
}

TEST_CASE("Status line: ticker, alignment and limits") {
    Host host;
    MagicLabel label;
    REQUIRE(label.Create("", SS_NOTIFY | SS_CENTERIMAGE | WS_VISIBLE, RECT{0, 0, 400, 20}, host, 5119));
    label.Init();
    // Step and interval start at 4 and 200; an interval of 20 and a step of 0 are refused with
    // false and leave both unchanged.
    CHECK(label.GetStep() == 4);
    CHECK(label.GetInterval() == 200);
    CHECK_FALSE(label.SetInterval(20));
    CHECK_FALSE(label.SetStep(0));
    CHECK(label.GetInterval() == 200);
    CHECK(label.GetStep() == 4);
    label.SetAlign(19);
    label.SetTextColor(kYellow);
    label.SetText("Video Card Normal");
    const SIZE text = label.TextSize();
    REQUIRE(text.cx > 0);
    REQUIRE(text.cx * 3 < 400);

    // Still: centred horizontally, at the top.
    Surface still(400, 20, kBlue);
    ::SendMessageA(label.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(still.dc()), PRF_CLIENT);
    const RECT box = Find(still, kYellow);
    REQUIRE(box.right > box.left);
    // Centred means the yellow box starts no earlier than (400 - width) / 2 and ends by (400 +
    // width) / 2 plus one pixel.
    CHECK(box.left >= (400 - text.cx) / 2);
    CHECK(box.right <= (400 + text.cx) / 2 + 1);
    CHECK(still.At(0, 0) == RGB(0, 0, 0));  // black background

    // Ticker: a short text scrolls out once and leaves the label empty.
    label.SetMode(MagicLabel::kTicker);
    CHECK(label.GetPosition() == 0);
    // 200 steps of 4 pixels move the text 800 pixels, past the 400-pixel label, so the short text
    // has scrolled out and nothing yellow remains.
    for (int i = 0; i < 200; ++i) label.Advance();
    Surface gone(400, 20, kBlue);
    ::SendMessageA(label.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(gone.dc()), PRF_CLIENT);
    CHECK_FALSE(Has(gone, kYellow));

    // A long text comes round again, two thirds of the label behind its end.
    label.SetText("VGA Hardware Alert: Core Voltage Memory Voltage GPU Temperature Board Temperature");
    const int tw = label.TextSize().cx;
    REQUIRE(tw > 400);
    bool wrapped = false;
    for (int i = 0; i < 1000 && !wrapped; ++i) {
        label.Advance();
        if (label.GetPosition() > 0) {
            wrapped = true;
            // The wrap position 400 - 133 - 4 = 263 is the label width less a third of it (400 / 3
            // = 133) and one 4-pixel step, and every frame until then still shows part of the
            // text.
            CHECK(label.GetPosition() == 400 - 133 - 4);
        }
        Surface frame(400, 20, kBlue);
        ::SendMessageA(label.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(frame.dc()), PRF_CLIENT);
        CHECK(Has(frame, kYellow));
    }
    CHECK(wrapped);
    label.SetMode(MagicLabel::kStill);
    CHECK(label.GetMode() == MagicLabel::kStill);
    label.SetMode(9);
    CHECK(label.GetMode() == MagicLabel::kStill);
}

TEST_CASE("Repainting does not grow the GDI or user object counts") {
    Host host;
    VGDisplayButton readout;
    REQUIRE(readout.CreateFromSkin(Element(true), host, 5106));
    VGDisplayButton other;
    REQUIRE(other.CreateFromSkin(Element(false), host, 5107));
    MagicLabel status;
    REQUIRE(status.Create("", SS_NOTIFY | SS_CENTERIMAGE | WS_VISIBLE, RECT{0, 200, 300, 220}, host, 5119));
    status.Init();
    status.SetMode(MagicLabel::kTicker);

    // Each cycle changes the texts, turns the alert on every third pass, disables and re-enables
    // one readout every fiftieth, advances the ticker, repaints everything at once with
    // RDW_UPDATENOW and then drains the message queue.
    auto cycle = [&](int i) {
        readout.SetText(i % 2 ? "\n1.50V" : "\n1.55V", StatusButton::kButton);
        other.SetText(i % 2 ? "\n45 C\n113 F" : "\n46 C\n114 F", StatusButton::kButton);
        readout.SetAlert(i % 3 == 0);
        if (i % 50 == 0) {
            other.Enable(false);
            other.Enable(true);
        }
        status.SetText(i % 7 ? "Video Card Normal" : "VGA Hardware Alert: Core Voltage");
        status.Advance();
        ::RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    };
    // The first count is taken only after 20 cycles, so objects the first paints create are
    // already in it; 1000 more cycles may then add at most 2 GDI objects and no user objects.
    for (int i = 0; i < 20; ++i) cycle(i);
    const long gdiBefore = LiveGdiObjects();
    const DWORD userBefore = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    for (int i = 0; i < 1000; ++i) cycle(i);
    const long gdiAfter = LiveGdiObjects();
    const DWORD userAfter = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    MESSAGE("GDI objects ", gdiBefore, " -> ", gdiAfter, ", user objects ", userBefore, " -> ", userAfter);
    CHECK(gdiAfter <= gdiBefore + 2);
    CHECK(userAfter <= userBefore);
}

TEST_CASE("Readouts made from the same files share one copy of each picture and font, freed with the last") {
    Host host;
    // KeyedCount is the number of shared GDI entries held by key; a second readout from the same
    // element adds none, and the alert picture decoded on first request adds exactly one for both.
    const size_t keyedBefore = win::SharedGdiRef::KeyedCount();
    HBITMAP alert = nullptr;
    HFONT font = nullptr;
    {
        const SkinElement element = Element(true);
        VGDisplayButton first;
        REQUIRE(first.CreateFromSkin(element, host, 5106));
        const size_t keyedOne = win::SharedGdiRef::KeyedCount();
        VGDisplayButton second;
        REQUIRE(second.CreateFromSkin(element, host, 5109));
        CHECK(win::SharedGdiRef::KeyedCount() == keyedOne);
        // A state not shown yet has its picture decoded when first asked
        // for, once for both.
        CHECK(second.Indicator().Image(1) != nullptr);
        CHECK(win::SharedGdiRef::KeyedCount() == keyedOne + 1);
        for (int state = 0; state < SkinStatic::kStates; ++state) {
            CAPTURE(state);
            CHECK(first.Indicator().Image(state) == second.Indicator().Image(state));
        }
        for (int which = 0; which < 6; ++which) {
            CAPTURE(which);
            CHECK(first.Button().Image(which) == second.Button().Image(which));
        }
        // Without a disabled picture the normal one serves, not a second copy.
        CHECK(first.Button().Image(2) == first.Button().Image(0));
        CHECK(first.Button().Style().Font() == second.Button().Style().Font());
        alert = first.Indicator().Image(1);
        font = first.Button().Style().Font();
        REQUIRE(alert != nullptr);
        CHECK(::GetObjectType(alert) == OBJ_BITMAP);
    }
    // Once both readouts are destroyed the count is back at its start and GetObjectType gives 0
    // for the alert bitmap and the font, so the last owner deleted them.
    CHECK(win::SharedGdiRef::KeyedCount() == keyedBefore);
    CHECK(::GetObjectType(alert) == 0);
    CHECK(::GetObjectType(font) == 0);

    // A picture file rewritten in between is read again, not taken from before.
    const std::string path = Bmp("shared.bmp", 4, 4, Solid(kRed));
    // A rewritten file with a different width gives a new picture: red keeps 4 pixels across while
    // blue has 6, and a missing file gives an invalid share.
    win::SharedBitmap red = SkinImage::ShareFile(path);
    ::Sleep(20);
    Bmp("shared.bmp", 6, 4, Solid(kBlue));
    win::SharedBitmap blue = SkinImage::ShareFile(path);
    CHECK(SkinImage::Size(red).cx == 4);
    CHECK(SkinImage::Size(blue).cx == 6);
    CHECK_FALSE(SkinImage::ShareFile(ScratchDir() + "missing.bmp").IsValid());
}

TEST_CASE("Windows shaped by the same mask file take the same shape; a rewritten mask gives its new shape") {
    Host host;
    SkinElement e = Element(false);
    e.buttonMask = Bmp("shape.bmp", 30, 30, [](int x, int y) {
        return (x - 15) * (x - 15) + (y - 15) * (y - 15) < 15 * 15 ? RGB(0, 0, 0) : kWhite;
    });
    auto shapeOf = [&](VGDisplayButton& readout, int id) {
        REQUIRE(readout.CreateFromSkin(e, host, id));
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        REQUIRE(::GetWindowRgn(readout.Button().hwnd(), region) != ERROR);
        return region;
    };
    VGDisplayButton first, second, third;
    win::AutoRgn disc(shapeOf(first, 5106));
    win::AutoRgn again(shapeOf(second, 5109));
    CHECK(::PtInRegion(again, 15, 15));
    CHECK_FALSE(::PtInRegion(again, 1, 1));
    // Two readouts shaped by the same mask file get equal regions.
    CHECK(::EqualRgn(disc, again));

    ::Sleep(20);
    // The left third only.
    Bmp("shape.bmp", 30, 30, [](int x, int) { return x < 10 ? RGB(0, 0, 0) : kWhite; });
    // After the file is rewritten with only the left 10 columns black, a new readout takes the
    // stripe, containing (1, 1) but not (15, 15).
    win::AutoRgn stripe(shapeOf(third, 5112));
    CHECK(::PtInRegion(stripe, 1, 1));
    CHECK_FALSE(::PtInRegion(stripe, 15, 15));
}

TEST_CASE("A mask larger than its element is cut to the element") {
    Host host;
    // A 600 x 600 checkerboard (180000 runs) on a 100 x 40 readout.
    SkinElement e = Element(false);
    // Black where x + y is odd, so half of 360000 pixels are single-pixel runs. Unlike the 30 x 30
    // masks, this one leaves the window at buttonPos's 100 x 40, and its region is cut to that
    // box, with odd-sum points such as (1, 0) and (99, 38) inside.
    e.buttonMask = Bmp("board.bmp", 600, 600, [](int x, int y) { return (x + y) % 2 ? RGB(0, 0, 0) : kWhite; });
    VGDisplayButton readout;
    REQUIRE(readout.CreateFromSkin(e, host, 5106));
    const RECT r = RectIn(readout.Button().hwnd());
    CHECK(r.right - r.left == 100);
    CHECK(r.bottom - r.top == 40);
    win::AutoRgn region(::CreateRectRgn(0, 0, 0, 0));
    REQUIRE(::GetWindowRgn(readout.Button().hwnd(), region) != ERROR);
    RECT box;
    ::GetRgnBox(region, &box);
    CHECK(box.right <= 100);
    CHECK(box.bottom <= 40);
    CHECK(::PtInRegion(region, 1, 0));
    CHECK_FALSE(::PtInRegion(region, 0, 0));
    CHECK(::PtInRegion(region, 99, 38));
}
