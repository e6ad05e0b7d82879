// The setting panels laid out in the room the default skin leaves them,
// from the program's own templates and from the German module's: the panel
// fills the room, every control stays inside it, every text fits its
// control and the title fits (in its font, a smaller one, or on lines).
// Also the layout rules themselves on made-up sizes.
#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "Tacmon/panels/PanelDialog.h"
#include "Tacmon/panels/PanelLayout.h"
#include "Include/base/ProgramDirectory.h"
#include "Tacmon/res/resource_panels.h"

namespace {

const UINT kPanelTemplates[] = {131, 140, 135, 139, 137, 143, 144, 138, 141};
// The default skin: left door from 10, help pane at 180,44 - 626,386.
const RECT kHelpPane{180, 44, 626, 386};
const int kDoorLeft = 10;

// The module is loaded once per process from the program directory and kept. If the module is
// missing the result is null, and the first layout test stops on it.
HMODULE German() {
    static HMODULE module = ::LoadLibraryA((ProgramDirectory() + "UipackDEU.dll").c_str());
    return module;
}

struct Language {
    const char* name;
    HMODULE module;
};

// English templates come from the test executable's own resources, German ones from the loaded
// module.
std::vector<Language> Languages() { return {{"English", ::GetModuleHandleA(nullptr)}, {"German", German()}}; }

const DLGTEMPLATE* Template(HMODULE module, UINT id) {
    // Resource type 5 is RT_DIALOG. A missing template or a failed load gives nullptr, which the
    // callers check with REQUIRE.
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    return loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
}

// The stand-in for the main view.
struct View {
    // A never-shown popup that serves as the panel's parent. It is destroyed with the object, so
    // each case gets a fresh one.
    HWND hwnd = ::CreateWindowExA(0, "STATIC", "view", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ~View() { ::DestroyWindow(hwnd); }
};

std::string Text(HWND hwnd) {
    char buf[512] = "";
    ::GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

// Converts the child's screen rectangle into the parent's client coordinates.
RECT PlaceIn(HWND child, HWND parent) {
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The size `text` needs in `control`'s font: on lines of `width` or on one line.
SIZE Need(HWND control, const std::string& text, int width, bool wraps) {
    HDC dc = ::GetDC(control);
    // Measures with the control's own font from WM_GETFONT. The old font is selected back before
    // the DC is released.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    // DT_CALCRECT only measures. With DT_WORDBREAK the width stays fixed and the height grows with
    // each line. With DT_SINGLELINE the right edge becomes the whole line's width, so a width of 0
    // yields the unwrapped width.
    RECT need{0, 0, width, 0};
    ::DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return SIZE{need.right, need.bottom};
}

// What is wrong with the laid-out panel, one line each, naming the control.
std::vector<std::string> Faults(const PanelDialog& dialog) {
    HWND panel = dialog.hwnd();
    std::vector<std::string> faults;
    RECT client;
    ::GetClientRect(panel, &client);
    for (HWND c = ::GetWindow(panel, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // Hidden controls are skipped entirely.
        if (!(::GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)) continue;
        const int id = ::GetDlgCtrlID(c);
        const std::string name = std::to_string(id) + " \"" + Text(c) + "\"";
        const RECT r = PlaceIn(c, panel);
        // Any edge outside the panel's client rectangle is a fault.
        if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom)
            faults.push_back(name + " outside the panel: " + std::to_string(r.left) + "," + std::to_string(r.top) +
                             "-" + std::to_string(r.right) + "," + std::to_string(r.bottom));
        char cls[32] = "";
        ::GetClassNameA(c, cls, sizeof cls);
        const std::string text = Text(c);
        const LONG style = ::GetWindowLongA(c, GWL_STYLE);
        const bool isStatic = lstrcmpiA(cls, "Static") == 0;
        const bool isButton = lstrcmpiA(cls, "Button") == 0;
        // Only the texts of statics and buttons are measured. Other visible controls are checked
        // for position alone.
        if (text.empty() || (!isStatic && !isButton)) continue;
        int width = r.right - r.left;
        const int height = r.bottom - r.top;
        // Check boxes keep a box and a gap of up to 17 pixels, OK and Cancel
        // their icons, other buttons their edges.
        const bool check = dialog.Check(id) != nullptr;
        // For example, a 100-pixel check box leaves 83 for its text, OK or Cancel 79, and any
        // other button 96.
        if (isButton) width -= check ? 17 : (id == IDOK || id == IDCANCEL ? 21 : 4);
        // Statics and multiline check boxes wrap, so for them the height decides. All other
        // buttons are measured on one line.
        const bool wraps = isStatic || (check && (style & BS_MULTILINE));
        const SIZE need = Need(c, text, width, wraps);
        if (need.cx > width || need.cy > height)
            faults.push_back(name + " does not fit: needs " + std::to_string(need.cx) + "x" + std::to_string(need.cy) +
                             ", has " + std::to_string(width) + "x" + std::to_string(height));
    }
    return faults;
}

void InitControls() {
    // Registers the common control classes before any panel is created from a template.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
}

}  // namespace

TEST_SUITE("panel layout") {
    TEST_CASE("every panel of both languages fills the room beside the help pane, its texts fitting") {
        InitControls();
        REQUIRE(German());
        for (const Language& language : Languages()) {
            for (UINT id : kPanelTemplates) {
                CAPTURE(language.name);
                CAPTURE(id);
                View view;
                PanelDialog panel(id, nullptr);
                const DLGTEMPLATE* tmpl = Template(language.module, id);
                REQUIRE(tmpl);
                // The panel is built from the chosen language's template, with the executable's
                // module passed as the third argument.
                REQUIRE(panel.CreatePanelFrom(tmpl, view.hwnd, ::GetModuleHandleA(nullptr)));
                RECT natural;
                ::GetClientRect(panel.hwnd(), &natural);
                const RECT area = PanelLayout::Area(true, kDoorLeft, kHelpPane, SIZE{natural.right, natural.bottom});
                // Left is the door at 10 plus 4 = 14 and right is the help pane's left 180 minus 4
                // = 176, so the room is 162 wide whatever the panel's natural width.
                CHECK(area.left == 14);
                CHECK(area.right == 176);
                // FitInto then places the panel exactly on the room, as the four edge checks
                // confirm.
                panel.FitInto(area);
                const RECT placed = PlaceIn(panel.hwnd(), view.hwnd);
                CHECK(placed.left == area.left);
                CHECK(placed.top == area.top);
                CHECK(placed.right == area.right);
                CHECK(placed.bottom == area.bottom);
                // Each fault becomes its own failed check naming the language and template, so all
                // faults of a panel show in one run.
                for (const std::string& fault : Faults(panel)) FAIL_CHECK(language.name, " ", id, ": ", fault);
                // The title on one line of the panel's width.
                HWND title = ::GetDlgItem(panel.hwnd(), IDC_PANEL_TITLE);
                REQUIRE(title);
                const RECT t = PlaceIn(title, panel.hwnd());
                const SIZE line = Need(title, Text(title), 0, false);
                // The title text on one line must fit the title's width less a margin on each
                // side.
                CHECK(line.cx <= t.right - t.left - 2 * PanelLayout::kTitleMargin);
            }
        }
    }

    TEST_CASE("a title too long for one line wraps and the controls below make room") {
        InitControls();
        View view;
        PanelDialog panel(IDD_TEMP, nullptr);
        REQUIRE(panel.CreatePanelFrom(Template(::GetModuleHandleA(nullptr), IDD_TEMP), view.hwnd,
                                      ::GetModuleHandleA(nullptr)));
        HWND title = ::GetDlgItem(panel.hwnd(), IDC_PANEL_TITLE);
        // This text is long enough that it cannot fit on one line in the 162-pixel panel.
        const std::string text = "Temperature Warning for the graphics core and the board";
        ::SetWindowTextA(title, text.c_str());
        // The room the default skin gives: 14 to 176 across, 44 to 386 down.
        panel.FitInto(RECT{14, 44, 176, 386});
        const RECT t = PlaceIn(title, panel.hwnd());
        const SIZE need = Need(title, text, t.right - t.left - 2 * PanelLayout::kTitleMargin, true);
        // Wrapped to the title's inner width, the lines fit the title's height.
        CHECK(need.cy <= t.bottom - t.top);
        CHECK(need.cy > Need(title, "Temperature", 0, false).cy);  // more than one line
        for (const std::string& fault : Faults(panel)) FAIL_CHECK(fault);
        for (HWND c = ::GetWindow(panel.hwnd(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            if (c == title || !(::GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)) continue;
            CAPTURE(::GetDlgCtrlID(c));
            // Every other visible control starts at or below the title's bottom, so the grown
            // title pushes controls down instead of covering them.
            CHECK(PlaceIn(c, panel.hwnd()).top >= t.bottom);
        }
    }

    TEST_CASE("places and fonts scale to the room; fonts never grow") {
        const struct {
            SIZE natural, room;
            double x, y, font;
        } cases[] = {
            {{202, 326}, {162, 342}, 162.0 / 202, 342.0 / 326, 162.0 / 202},
            {{151, 326}, {162, 342}, 162.0 / 151, 342.0 / 326, 1.0},
            {{162, 342}, {162, 342}, 1.0, 1.0, 1.0},
            {{200, 400}, {100, 300}, 0.5, 0.75, 0.5},
            {{0, 0}, {162, 342}, 1.0, 1.0, 1.0},
        };
        for (const auto& c : cases) {
            CAPTURE(c.natural.cx);
            // In these rows x and y are room over natural size on each axis. The font factor is at
            // most 1 and equals the smaller of x and 1. A zero natural size gives 1 throughout.
            const PanelLayout::Scale s = PanelLayout::ScaleFor(c.natural, c.room);
            CHECK(s.x == doctest::Approx(c.x));
            CHECK(s.y == doctest::Approx(c.y));
            CHECK(s.font == doctest::Approx(c.font));
        }
        // With x = 162/202 ≈ 0.802 and y = 342/326 ≈ 1.049: left is 20 × 0.802 = 16.04, giving 16;
        // right is 180 × 0.802 = 144.36, giving 144; bottom is 326 × 1.049 = 342.
        const RECT r = PanelLayout::ScaleRect(RECT{20, 200, 180, 326}, PanelLayout::ScaleFor({202, 326}, {162, 342}));
        CHECK(r.left == 16);
        CHECK(r.right == 144);
        CHECK(r.bottom == 342);
        // -16 × 0.8 = -12.8 becomes -12, cut toward zero with the sign kept. A factor above 1
        // leaves the height as it is, and -2 × 0.1 = -0.2 still gives -1 rather than 0.
        CHECK(PanelLayout::ScaleFontHeight(-16, 0.8) == -12);
        CHECK(PanelLayout::ScaleFontHeight(16, 0.8) == 12);
        CHECK(PanelLayout::ScaleFontHeight(-16, 1.5) == -16);
        CHECK(PanelLayout::ScaleFontHeight(-2, 0.1) == -1);
    }

    TEST_CASE("the room: from the left door to the help pane, else the panel's own width") {
        // Left is the door plus 4, right is the help pane's left minus 4, and top and bottom come
        // from the help pane.
        const RECT a = PanelLayout::Area(true, 10, RECT{180, 44, 626, 386}, SIZE{202, 326});
        CHECK(a.left == 14);
        CHECK(a.top == 44);
        CHECK(a.right == 176);
        CHECK(a.bottom == 386);
        // Here the left edge is 0, while the right edge still stops 4 before the help pane.
        const RECT b = PanelLayout::Area(false, 0, RECT{180, 44, 626, 386}, SIZE{202, 326});
        CHECK(b.left == 0);
        CHECK(b.right == 176);
        // A help pane on the left leaves no room beside it.
        const RECT c = PanelLayout::Area(true, 300, RECT{10, 44, 290, 386}, SIZE{150, 326});
        // With the help pane left of the door, the room starts 4 past the door at 304 and takes
        // the panel's natural width of 150, ending at 454.
        CHECK(c.left == 304);
        CHECK(c.right == 454);
    }

    TEST_CASE("a title keeps its font, shrinks a little, or wraps") {
        // Text of 8 pixels per unit of font height per ... : width = 10 x font height.
        auto measure = [](int height, int wrapWidth) {
            const int width = 10 * height;
            if (wrapWidth <= 0 || width <= wrapWidth) return SIZE{width, height + 2};
            const int lines = (width + wrapWidth - 1) / wrapWidth;
            return SIZE{wrapWidth, lines * (height + 2)};
        };
        const struct {
            int width, height, font;
            int fitFont, fitHeight;
            bool wrapped;
        } cases[] = {
            {164, 20, 16, 16, 20, false},  // 160 fits 164 - 4
            {150, 20, 16, 14, 20, false},  // 140 at 14 pixels
            {140, 20, 16, 13, 20, false},  // 130 at 13 pixels (the smallest: 0.8 x 16 = 12.8)
            {120, 20, 16, 16, 36, true},   // two lines of 18
            {60, 12, 16, 16, 54, true},    // three lines
        };
        for (const auto& c : cases) {
            CAPTURE(c.width);
            // The usable width is the title width less 4. Row two has 146, where 16 needs 160 and
            // 15 needs 150, so 14 (140) fits. When no size down to 13 fits, 16 wraps instead: 116
            // gives two lines (2 × 18 = 36) and 56 gives three (54). One-line fits keep the given
            // height of 20.
            const PanelLayout::TitleFit fit = PanelLayout::FitTitle(c.width, c.height, c.font, measure);
            CHECK(fit.fontHeight == c.fitFont);
            CHECK(fit.height == c.fitHeight);
            CHECK(fit.wrapped == c.wrapped);
        }
        // Controls below a grown title share the rest of the height.
        const RECT below = PanelLayout::BelowTitle(RECT{10, 20, 90, 40}, 20, 40, 340);
        CHECK(below.top == 40);
        CHECK(below.bottom == 59);
        const RECT last = PanelLayout::BelowTitle(RECT{10, 320, 90, 340}, 20, 40, 340);
        CHECK(last.bottom == 340);
        const RECT above = PanelLayout::BelowTitle(RECT{0, 0, 100, 20}, 20, 40, 340);
        CHECK(above.bottom == 20);
    }
}
