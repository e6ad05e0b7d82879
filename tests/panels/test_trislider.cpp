// The two-thumb range control: value mapping, clamping, grabbing within 4
// pixels, thumbs that never cross, the scroll notifications and the layout
// after a resize.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include "Include/controls/TriSliderCtrl.h"
#include "Include/win/Wnd.h"
#include "Include/win/Handles.h"

namespace {

// A parent that records the scroll notifications and the values it reads
// from the control when they arrive.
class Parent : public win::Wnd {
public:
    Parent() {
        win::Wnd::RegisterClass("TriSliderTestParent");
        Create("TriSliderTestParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 400, 300, nullptr);
    }
    ~Parent() override { Destroy(); }

    // Set by a test so the scroll handler can read the values the control holds at the moment it
    // notifies.
    CTriSliderCtrl* slider = nullptr;
    UINT lastMsg = 0;
    WPARAM lastCode = 0;
    LPARAM lastFrom = 0;
    int notifications = 0;
    int lowSeen = 0;
    int highSeen = 0;

protected:
    // Scroll messages are recorded and answered with 0: the low word of wParam is the scroll code
    // and lParam the sending control's window. All other messages go to the base procedure.
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
            lastMsg = msg;
            lastCode = LOWORD(wp);
            lastFrom = lp;
            ++notifications;
            if (slider) {
                lowSeen = slider->GetLow();
                highSeen = slider->GetHigh();
            }
            return 0;
        }
        return win::Wnd::WndProc(msg, wp, lp);
    }
};

// Puts the pointer 5 pixels into the cross axis, inside each control's 20-pixel thickness, with
// `along` on the axis the thumbs move on.
POINT At(const CTriSliderCtrl& s, int along) { return s.IsVertical() ? POINT{5, along} : POINT{along, 5}; }

void Down(CTriSliderCtrl& s, POINT p) { ::SendMessageA(s.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
void Move(CTriSliderCtrl& s, POINT p) { ::SendMessageA(s.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
void Up(CTriSliderCtrl& s, POINT p) { ::SendMessageA(s.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)); }

}  // namespace

// The range starts as 0 to the client length (200 across; 150 - 30 = 120 for the vertical one),
// and a vertical control puts its low end at the bottom.
TEST_CASE("Range control: a new control spans its client extent") {
    Parent parent;
    CTriSliderCtrl h, v;
    REQUIRE(h.Create(WS_VISIBLE, RECT{0, 0, 200, 20}, parent, 1));
    REQUIRE(v.Create(WS_VISIBLE | PBS_VERTICAL, RECT{0, 30, 20, 150}, parent, 2));
    CHECK_FALSE(h.IsVertical());
    CHECK(v.IsVertical());
    CHECK(h.GetMin() == 0);
    CHECK(h.GetMax() == 200);
    CHECK(v.GetMax() == 120);
    CHECK(h.LowThumb() == 0);
    CHECK(h.HighThumb() == 200);
    CHECK(v.HighThumb() == 0);  // the high end is at the top
    CHECK(v.LowThumb() == 120);
}

TEST_CASE("Range control: values to thumb positions") {
    Parent parent;
    CTriSliderCtrl h, v;
    REQUIRE(h.Create(WS_VISIBLE, RECT{0, 0, 200, 20}, parent, 1));
    REQUIRE(v.Create(WS_VISIBLE | PBS_VERTICAL, RECT{0, 30, 20, 130}, parent, 2));
    h.SetRange(0, 100);
    v.SetRange(20, 110);
    CHECK(h.GetLow() == 0);
    CHECK(h.GetHigh() == 100);

    struct Case {
        CTriSliderCtrl* control;
        bool high;
        int value;
        int stored;
        int thumb;
    };
    // Each row sets one end, then checks the clamped stored value and the thumb pixel. Across, 200
    // pixels over 0..100 put value x at 2x; the vertical 100 pixels over 20..110 count the high
    // end from the top, e.g. (110 - 90) x 100 / 90 = 22 after truncation.
    const Case cases[] = {
        {&h, true, 60, 60, 120},                                                    // 80 pixels from the right edge
        {&h, true, 150, 100, 200},                                                  // clamped to the maximum
        {&h, true, 100, 100, 200}, {&h, false, 20, 20, 40}, {&h, false, -5, 0, 0},  // clamped to the minimum
        {&h, false, 33, 33, 66},   {&v, true, 90, 90, 22},  // (110 - 90) x 100 / 90 from the top
        {&v, false, 40, 40, 78},                            // 100 - 20 x 100 / 90
        {&v, true, 200, 110, 0},   {&v, false, 0, 20, 100},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CAPTURE(c.high);
        if (c.high) {
            c.control->SetHigh(c.value);
            CHECK(c.control->GetHigh() == c.stored);
            CHECK(c.control->HighThumb() == c.thumb);
        } else {
            c.control->SetLow(c.value);
            CHECK(c.control->GetLow() == c.stored);
            CHECK(c.control->LowThumb() == c.thumb);
        }
    }
    // Value mapping: pixels by integer arithmetic, values truncated.
    CHECK(h.PixelsOf(10) == 20);
    // ValueOf maps the other way: 41 x 100 / 200 = 20.5 truncates to 20; vertically 10 units are
    // 10 x 100 / 90 = 11 pixels and 50 pixels are 45 units.
    CHECK(h.ValueOf(41) == 20);
    CHECK(v.PixelsOf(10) == 11);
    CHECK(v.ValueOf(50) == 45);
    // The coloured parts run from the outer edge to their thumb.
    h.SetLow(20);
    h.SetHigh(60);
    // The low part spans from the left edge to the low thumb at 40 (value 20), the high part from
    // the high thumb at 120 (value 60) to the right edge at 200.
    CHECK(h.LowPart().left == 0);
    CHECK(h.LowPart().right == 40);
    CHECK(h.HighPart().left == 120);
    CHECK(h.HighPart().right == 200);
    // An empty range maps everything to the ends without dividing by zero.
    CTriSliderCtrl flat;
    REQUIRE(flat.Create(WS_VISIBLE, RECT{0, 0, 50, 10}, parent, 3));
    // A zero span still puts the thumb at the 50-pixel end, and ValueOf answers 0.
    flat.SetRange(7, 7);
    flat.SetHigh(7);
    CHECK(flat.HighThumb() == 50);
    CHECK(flat.ValueOf(10) == 0);
}

TEST_CASE("Range control: grabbing and dragging the thumbs") {
    Parent parent;
    CTriSliderCtrl h;
    parent.slider = &h;
    REQUIRE(h.Create(WS_VISIBLE, RECT{0, 0, 200, 20}, parent, 7));
    h.SetRange(0, 100);
    h.SetLow(20);   // x 40
    h.SetHigh(60);  // x 120

    // Any press starts a drag, but only a press within 4 pixels grabs a thumb: 36 to 44 take the
    // low one at 40, 116 to 124 the high one at 120. Releasing ends the drag.
    SUBCASE("5 pixels away grabs nothing, 4 pixels does") {
        const struct {
            int x;
            bool low;
            bool high;
        } grabs[] = {{35, false, false},  {36, true, false},  {44, true, false},  {45, false, false},
                     {115, false, false}, {116, false, true}, {124, false, true}, {125, false, false}};
        for (const auto& g : grabs) {
            CAPTURE(g.x);
            Down(h, At(h, g.x));
            CHECK(h.IsDragging());
            CHECK(h.LowGrabbed() == g.low);
            CHECK(h.HighGrabbed() == g.high);
            Up(h, At(h, g.x));
            CHECK_FALSE(h.IsDragging());
            CHECK_FALSE(h.LowGrabbed());
        }
    }
    SUBCASE("the low thumb stops before the high thumb") {
        // The low thumb is not clamped: moves to or past the high thumb at 120 are ignored,
        // leaving it at 40, while 100 is taken, giving 100 x 100 / 200 = 50.
        Down(h, At(h, 42));
        Move(h, At(h, 150));  // beyond the high thumb: stays
        CHECK(h.LowThumb() == 40);
        Move(h, At(h, 120));  // onto the high thumb: stays
        CHECK(h.LowThumb() == 40);
        Move(h, At(h, 100));
        CHECK(h.LowThumb() == 100);
        CHECK(h.GetLow() == 50);
        // The parent hears of it with the thumb-track code and reads the
        // value as the thumb stands.
        CHECK(parent.lastMsg == UINT(WM_HSCROLL));
        CHECK(parent.lastCode == SB_THUMBTRACK);
        CHECK(parent.lastFrom == reinterpret_cast<LPARAM>(h.hwnd()));
        // The value the parent read shows it was stored before the notification went out.
        CHECK(parent.lowSeen == 50);
        Up(h, At(h, 100));
        CHECK(h.GetLow() == 50);
        CHECK(h.GetHigh() == 60);
    }
    SUBCASE("the high thumb stays beyond the low one and inside") {
        Down(h, At(h, 120));
        Move(h, At(h, 30));  // before the low thumb
        CHECK(h.HighThumb() == 120);
        Move(h, At(h, 250));  // outside
        CHECK(h.HighThumb() == 120);
        Move(h, At(h, 200));
        CHECK(h.HighThumb() == 200);
        CHECK(h.GetHigh() == 100);
        // 41 is one pixel past the low thumb, so it is taken: 159 pixels from the right end are 79
        // units, leaving 21.
        Move(h, At(h, 41));
        CHECK(h.GetHigh() == 21);  // 100 - 159 pixels' worth, truncated
        CHECK(parent.highSeen == 21);
        Up(h, At(h, 41));
    }
    SUBCASE("a press away from the thumbs moves nothing and tells nobody") {
        Down(h, At(h, 80));
        Move(h, At(h, 90));
        CHECK(h.LowThumb() == 40);
        CHECK(h.HighThumb() == 120);
        CHECK(h.GetLow() == 20);
        CHECK(h.GetHigh() == 60);
        Up(h, At(h, 90));
    }
}

TEST_CASE("Range control: vertical drags report vertical scrolls") {
    Parent parent;
    CTriSliderCtrl v;
    parent.slider = &v;
    REQUIRE(v.Create(WS_VISIBLE | PBS_VERTICAL, RECT{0, 0, 20, 100}, parent, 8));
    // With 100 pixels over 100..200 a unit is a pixel: 175 sits 25 from the top, 135 at 100 - 35 =
    // 65.
    v.SetRange(100, 200);
    v.SetHigh(175);  // y 25
    v.SetLow(135);   // y 65
    CHECK(v.HighThumb() == 25);
    CHECK(v.LowThumb() == 65);
    // y 27 is 2 pixels from the high thumb and grabs it; y 10 gives 200 - 10 = 190, and the later
    // move to 70, past the low thumb at 65, is ignored.
    Down(v, At(v, 27));
    CHECK(v.HighGrabbed());
    Move(v, At(v, 10));
    CHECK(v.GetHigh() == 190);
    CHECK(parent.lastMsg == UINT(WM_VSCROLL));
    CHECK(parent.highSeen == 190);
    Move(v, At(v, 70));  // below the low thumb: stays
    CHECK(v.HighThumb() == 10);
    Up(v, At(v, 70));
    // y 61 is 4 pixels above the low thumb and grabs it; the bottom edge gives the minimum 100.
    Down(v, At(v, 61));
    CHECK(v.LowGrabbed());
    Move(v, At(v, 100));
    CHECK(v.GetLow() == 100);
    Up(v, At(v, 100));
}

TEST_CASE("Range control: a resize puts the thumbs back at the ends") {
    Parent parent;
    CTriSliderCtrl h;
    REQUIRE(h.Create(WS_VISIBLE, RECT{0, 0, 200, 20}, parent, 9));
    h.SetRange(0, 100);
    h.SetLow(30);
    h.SetHigh(70);
    ::SetWindowPos(h.hwnd(), nullptr, 0, 0, 100, 20, SWP_NOMOVE | SWP_NOZORDER);
    // After narrowing to 100 pixels the values 30 and 70 are gone: the ends read 0 and 100 and the
    // thumbs sit at the two edges.
    CHECK(h.GetLow() == 0);
    CHECK(h.GetHigh() == 100);
    CHECK(h.LowThumb() == 0);
    CHECK(h.HighThumb() == 100);
}

TEST_CASE("Range control: painting shows blue low and red high parts") {
    Parent parent;
    CTriSliderCtrl h;
    REQUIRE(h.Create(WS_VISIBLE, RECT{0, 0, 200, 20}, parent, 10));
    h.SetRange(0, 100);
    h.SetLow(20);
    h.SetHigh(60);
    h.ShowTicks(true);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    const win::AutoBitmap bitmap(::CreateCompatibleBitmap(screen, 200, 20));
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    h.Draw(dc);
    // x 20 lies in the low part (0..40), x 160 in the high part (120..200), and x 80 between the
    // thumbs.
    CHECK(::GetPixel(dc, 20, 5) == RGB(0, 0, 255));
    CHECK(::GetPixel(dc, 160, 5) == RGB(255, 0, 0));
    CHECK(::GetPixel(dc, 80, 5) == ::GetSysColor(COLOR_WINDOW));
    // A tick every 10 units: at x 20, 40, ... in the bottom third.
    CHECK(::GetPixel(dc, 80, 18) == ::GetSysColor(COLOR_WINDOWTEXT));
    // 10 units are 20 pixels, so x 80 (value 40) carries a tick and x 81 beside it does not: the
    // tick is one pixel wide.
    CHECK(::GetPixel(dc, 81, 18) == ::GetSysColor(COLOR_WINDOW));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
}
