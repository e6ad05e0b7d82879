// The HTML control and the help pane: creation with and without a browser
// engine, the addresses they are asked to show and the "app:" commands.
#include <doctest/doctest.h>

#include <windows.h>
#include <exdisp.h>

#include <cstring>
#include <map>
#include <string>

#include "Tacmon/skin/HMHtmlCtrl.h"
#include "Include/controls/HtmlCtrl.h"
#include "Include/base/ProgramDirectory.h"
#include "tests/support/Utf8.h"
#include "Include/win/ResourceSource.h"
#include "Include/win/Handles.h"

namespace {

std::string ProgramPath() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// A hidden top-level window standing in for the main view.
struct Parent {
    HWND hwnd;
    Parent() {
        // Without WS_VISIBLE the window stays hidden; WS_CLIPCHILDREN keeps its own painting out
        // of the pane's area.
        hwnd = ::CreateWindowExA(0, "STATIC", "view", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 640, 480, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    ~Parent() { ::DestroyWindow(hwnd); }
};

// Records the commands it is given.
class RecordingCtrl : public CHtmlCtrl {
public:
    std::string commands;

    // Navigation started by the browser itself, as a link in a page does.
    bool BrowserNavigate(const char* url) {
        IWebBrowser2* web = Browser();
        // False when the control has no browser engine, so the caller can skip the test.
        if (!web) return false;
        VARIANT address, none;
        ::VariantInit(&address);
        ::VariantInit(&none);
        // Widens one byte per character, which keeps the ASCII addresses the tests pass.
        std::wstring wide(url, url + std::strlen(url));
        address.vt = VT_BSTR;
        address.bstrVal = ::SysAllocString(wide.c_str());
        // The browser navigates on its own, and the test expects this to reach the control's
        // command handling as a clicked link would. Navigate2's result is not checked, and
        // VariantClear then frees the BSTR, while none stays VT_EMPTY.
        web->Navigate2(&address, &none, &none, &none, &none);
        ::VariantClear(&address);
        return true;
    }

protected:
    // Brackets mark each command's bounds, so an empty command still shows as [].
    void OnAppCmd(const std::string& command) override { commands += "[" + command + "]"; }
};

// Pane rectangle in the parent's client coordinates, 446 by 342 pixels.
const RECT kPaneRect{180, 44, 626, 386};

// What the text view shows, drawn off screen: the share of the most common
// colour and the number of pixels of `colour`.
struct Picture {
    // Fraction of pixels that have the most frequent colour, from 0 to 1.
    double commonest = 0;
    int ofColour = 0;
};

// Renders the view into a 32-bit DIB the size of its client area and counts the colours; the
// negative height makes the DIB top-down, though pixel order does not matter for counting.
Picture Look(HtmlTextView& view, COLORREF colour) {
    RECT rc;
    ::GetClientRect(view.hwnd(), &rc);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = rc.right;
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const win::AutoBitmap bmp(::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ old = ::SelectObject(dc, bmp);
    // Draw paints into the selected DIB; GdiFlush then finishes batched GDI work before the pixel
    // memory is read.
    view.Draw(dc);
    ::GdiFlush();
    std::map<DWORD, int> counts;
    const DWORD* px = static_cast<const DWORD*>(bits);
    // DIB pixels read as 0x00RRGGBB while a COLORREF holds 0x00BBGGRR, so the bytes are swapped:
    // RGB(0x12, 0x34, 0x56) = 0x00563412 becomes 0x00123456.
    const DWORD wanted = (DWORD(GetRValue(colour)) << 16) | (DWORD(GetGValue(colour)) << 8) | GetBValue(colour);
    Picture p;
    const int total = rc.right * rc.bottom;
    for (int i = 0; i < total; ++i) {
        // The top byte is masked off, so only the colour counts.
        ++counts[px[i] & 0xFFFFFF];
        if ((px[i] & 0xFFFFFF) == wanted) ++p.ofColour;
    }
    int most = 0;
    for (const auto& c : counts) most = c.second > most ? c.second : most;
    // An empty client area counts as one colour filling everything, which fails the below-0.97
    // check.
    p.commonest = total ? double(most) / total : 1.0;
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return p;
}

// A help pane asked for `page` of the program and shown.
struct ShownPage {
    // view is declared first, so it exists before the pane is created inside it and is destroyed
    // after the pane.
    Parent view;
    CHMHtmlCtrl pane;
    explicit ShownPage(const char* page, const RECT& rect = kPaneRect) {
        REQUIRE(pane.CreatePane(view.hwnd, rect));
        pane.ShowHelpPage(ProgramPath(), page);
        pane.Show(SW_SHOW);
    }
};

// A click on the n-th link piece of the text view.
bool ClickLink(HtmlTextView& view, size_t index) {
    RECT r;
    // False when the view has no link piece at this index.
    if (!view.LinkRect(index, r)) return false;
    // Clicks the piece's centre; SendMessage delivers the down and up messages synchronously, so
    // their effect is visible when this returns.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::SendMessageA(view.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(view.hwnd(), WM_LBUTTONUP, 0, at);
    return true;
}

}  // namespace

TEST_SUITE("help pane") {
    TEST_CASE("the pane is a hidden child named HtmlView with identifier 130") {
        Parent view;
        CHMHtmlCtrl pane;
        REQUIRE(pane.CreatePane(view.hwnd, kPaneRect));
        // The pane is created with or without a browser engine, and the message records which one
        // this machine has.
        const std::string engine = pane.HasBrowser() ? "present" : "absent (no engine)";
        MESSAGE("browser control " << engine);
        // The pane must be the parent's child with identifier 130 and text HtmlView, created
        // hidden at exactly kPaneRect.
        CHECK(::GetDlgItem(view.hwnd, 130) == pane.hwnd());
        CHECK(pane.GetText() == "HtmlView");
        CHECK_FALSE(::IsWindowVisible(pane.hwnd()));
        CHECK((::GetWindowLongA(pane.hwnd(), GWL_STYLE) & WS_CHILD) != 0);
        // After this, the screen rectangle is mapped back to the parent's client coordinates, with
        // the RECT passed as two POINTs.
        RECT r;
        ::GetWindowRect(pane.hwnd(), &r);
        ::MapWindowPoints(nullptr, view.hwnd, reinterpret_cast<POINT*>(&r), 2);
        CHECK(r.left == kPaneRect.left);
        CHECK(r.top == kPaneRect.top);
        CHECK(r.right == kPaneRect.right);
        CHECK(r.bottom == kPaneRect.bottom);
        // No page has been requested yet.
        CHECK(pane.RequestedUrl().empty());
        if (!pane.HasBrowser()) {
            // Without an engine, the browser queries return empty strings.
            CHECK(pane.GetLocationURL().empty());
            CHECK(pane.GetFullName().empty());
        }
    }

    TEST_CASE("a help page of the program itself") {
        Parent view;
        CHMHtmlCtrl pane;
        REQUIRE(pane.CreatePane(view.hwnd, kPaneRect));
        pane.ShowHelpPage(ProgramPath(), "MONITOR.HTM");
        CHECK(pane.RequestedUrl() == "res://" + ProgramPath() + "/MONITOR.HTM");
        // The module path goes in unchanged, blanks and all.
        pane.ShowHelpPage("C:\\Program Files\\Orvo\\Uipackdeu.dll", "ABOUT.HTM");
        CHECK(pane.RequestedUrl() == "res://C:\\Program Files\\Orvo\\Uipackdeu.dll/ABOUT.HTM");
    }

    TEST_CASE("pages of the current resource module by name and number") {
        Parent view;
        CHtmlCtrl ctrl;
        REQUIRE(ctrl.Create(nullptr, "HtmlView", WS_CHILD, kPaneRect, view.hwnd, 130));
        // The expected addresses name the test executable, so the current resource module must be
        // that executable.
        REQUIRE(GetResourceHandle() == ::GetModuleHandleA(nullptr));
        // The browser control comes with the first page.
        const bool shown = ctrl.LoadFromResource("ABOUT.HTM");
        CHECK(shown == ctrl.HasBrowser());
        CHECK(ctrl.RequestedUrl() == "res://" + ProgramPath() + "/ABOUT.HTM");
        ctrl.LoadFromResource(129u);
        // A numeric resource ID is written in decimal after the slash.
        CHECK(ctrl.RequestedUrl() == "res://" + ProgramPath() + "/129");
    }

    TEST_CASE("APP::OK hides the pane and blanks it") {
        Parent view;
        CHMHtmlCtrl pane;
        REQUIRE(pane.CreatePane(view.hwnd, kPaneRect));
        pane.ShowHelpPage(ProgramPath(), "SMARTFAN.HTM");
        pane.Show(SW_SHOW);
        // Navigate reports the command as handled, then the pane is hidden and its recorded
        // address is cleared.
        CHECK(pane.Navigate("APP::OK"));
        CHECK_FALSE(::IsWindowVisible(pane.hwnd()));
        CHECK(pane.RequestedUrl().empty());
    }

    TEST_CASE("app:other does nothing visible and is not followed") {
        Parent view;
        CHMHtmlCtrl pane;
        REQUIRE(pane.CreatePane(view.hwnd, kPaneRect));
        pane.ShowHelpPage(ProgramPath(), "OVERCLOCK.HTM");
        const std::string page = pane.RequestedUrl();
        pane.Show(SW_SHOW);
        CHECK(pane.Navigate("app:other"));
        // Neither command hides the pane or replaces its page; of the addresses tried in this
        // suite, only APP::OK, whose command is :ok, hides it.
        CHECK(pane.Navigate("app:ok"));  // one colon: the command "ok", not ":ok"
        CHECK((::GetWindowLongA(pane.hwnd(), GWL_STYLE) & WS_VISIBLE) != 0);
        CHECK(pane.RequestedUrl() == page);
    }

    TEST_CASE("the browser's question before each navigation") {
        // OnBeforeNavigate is called directly, so no window or browser is involved.
        RecordingCtrl ctrl;  // needs no window for this
        // An address starting with app:, in any letter case, is cancelled and the text after its
        // first colon goes to OnAppCmd; any other address, including a cut-short prefix or an
        // empty one, proceeds with no command.
        const struct {
            const char* url;
            bool cancel;
            const char* command;
        } cases[] = {
            {"app::ok", true, "[:ok]"},
            {"App:Other", true, "[Other]"},
            {"app:", true, "[]"},
            {"res://C:\\Tacmon.exe/ABOUT.HTM", false, ""},
            {"http://www.example.com/", false, ""},
            {"ap", false, ""},
            {"", false, ""},
            {"about:blank", false, ""},
        };
        for (const auto& c : cases) {
            CAPTURE(c.url);
            ctrl.commands.clear();
            CHECK(ctrl.OnBeforeNavigate(c.url) == c.cancel);
            CHECK(ctrl.commands == c.command);
        }
    }

    TEST_CASE("an app: address the browser itself is sent to goes to the command") {
        Parent view;
        RecordingCtrl ctrl;
        REQUIRE(ctrl.Create(nullptr, "HtmlView", WS_CHILD, kPaneRect, view.hwnd, 130));
        // Skipped where there is no browser engine.
        if (!ctrl.BrowserNavigate("APP::OK")) {
            MESSAGE("no browser control here");
            return;
        }
        CHECK(ctrl.commands == "[:OK]");
        // The address the browser was sent to is not recorded as the requested page.
        CHECK(ctrl.RequestedUrl().empty());
    }

    TEST_CASE("the base control ignores commands") {
        Parent view;
        CHtmlCtrl ctrl;
        REQUIRE(ctrl.Create(nullptr, "", WS_CHILD | WS_VISIBLE, kPaneRect, view.hwnd, 130));
        // The base control still treats app: as handled, but it does not hide itself.
        CHECK(ctrl.Navigate("app::ok"));
        CHECK((::GetWindowLongA(ctrl.hwnd(), GWL_STYLE) & WS_VISIBLE) != 0);
    }

    TEST_CASE("a static placeholder is replaced in place") {
        Parent view;
        HWND placeholder = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 10, 20, 200, 150, view.hwnd,
                                             HMENU(INT_PTR(1234)), nullptr, nullptr);
        REQUIRE(placeholder);
        CHtmlCtrl ctrl;
        // The new control takes the placeholder's identifier, position and size and is visible,
        // and the placeholder window is destroyed.
        REQUIRE(ctrl.CreateFromStatic(1234, view.hwnd));
        CHECK(::GetDlgItem(view.hwnd, 1234) == ctrl.hwnd());
        CHECK_FALSE(::IsWindow(placeholder));
        CHECK((::GetWindowLongA(ctrl.hwnd(), GWL_STYLE) & WS_VISIBLE) != 0);
        RECT r;
        ::GetWindowRect(ctrl.hwnd(), &r);
        ::MapWindowPoints(nullptr, view.hwnd, reinterpret_cast<POINT*>(&r), 2);
        CHECK(r.left == 10);
        CHECK(r.top == 20);
        CHECK(r.right - r.left == 200);
        CHECK(r.bottom - r.top == 150);

        CHtmlCtrl missing;
        // There is no child with identifier 4321, so creation fails.
        CHECK_FALSE(missing.CreateFromStatic(4321, view.hwnd));
    }

    TEST_CASE("destroying the window first, then the object") {
        Parent view;
        CHMHtmlCtrl pane;
        REQUIRE(pane.CreatePane(view.hwnd, kPaneRect));
        pane.ShowHelpPage(ProgramPath(), "ABOUT.HTM");
        ::DestroyWindow(pane.hwnd());
        // The window was destroyed outside the object; the object then reports no window and no
        // browser.
        CHECK_FALSE(pane.HasBrowser());
        CHECK(pane.hwnd() == nullptr);
        CHECK_FALSE(pane.Navigate("res://x/ABOUT.HTM"));  // no browser: recorded only
    }

    TEST_CASE("without a page from the browser the pane shows the page's text, never a blank sheet") {
        Parent view;
        CHMHtmlCtrl pane;
        REQUIRE(pane.CreatePane(view.hwnd, kPaneRect));
        // The lower-case name must still find its page; the last two rows read pages from the DEU
        // resource module beside the program, with expected words in UTF-8.
        const struct {
            std::string module;
            const char* page;
            const char* title;
            const char* words;
        } cases[] = {
            {ProgramPath(), "TEMPERATURE.HTM", "Temperature Warning", "Beeper Enable"},
            {ProgramPath(), "monitor.htm", "Monitor Settings", "Refresh Rate"},
            {ProgramDirectory() + "UipackDEU.dll", "TEMPERATURE.HTM", "Temperaturwarnung",
             "\xC3\x9C"
             "berwacht"},
            {ProgramDirectory() + "UipackDEU.dll", "SMARTFAN.HTM", "Airtide-Einstellungen",
             "L\xC3\xBC"
             "fter"},
        };
        for (const auto& c : cases) {
            CAPTURE(c.page);
            pane.ShowHelpPage(c.module, c.page);
            pane.Show(SW_SHOW);
            // When the engine renders the page itself, there is no text view to inspect.
            if (pane.HasBrowser() && !pane.ShowsText()) {
                MESSAGE("the browser shows the page");
                continue;
            }
            REQUIRE(pane.ShowsText());
            HtmlTextView& text = pane.TextView();
            CHECK((::GetWindowLongA(text.hwnd(), GWL_STYLE) & WS_VISIBLE) != 0);
            CHECK(Utf8(text.Page().title) == c.title);
            CHECK(Utf8(text.Page().Text()).find(c.words) != std::string::npos);
            RECT inner, outer;
            ::GetClientRect(text.hwnd(), &inner);
            ::GetClientRect(pane.hwnd(), &outer);
            // The text view fills the pane down to the pane's bottom edge.
            CHECK(inner.bottom == outer.bottom);
            // Text in the panels' light colour on a background that is not white.
            const Picture p = Look(text, HtmlTextView::DefaultColors().text);
            // Below 0.97 rules out an almost uniform sheet, and more than 200 pixels in the
            // default text colour shows that text was drawn.
            CHECK(p.commonest < 0.97);
            CHECK(p.ofColour > 200);
            CHECK(text.ContentHeight() > 100);
        }
        // A page that is not there still shows its address.
        pane.ShowHelpPage(ProgramPath(), "MISSING.HTM");
        // Checked only when the text view is in use.
        if (pane.ShowsText()) {
            CHECK(Utf8(pane.TextView().Page().Text()).find("MISSING.HTM") != std::string::npos);
        }
    }

    TEST_CASE("the text's link hides the pane as the page's link does") {
        ShownPage shown("ABOUT.HTM");
        CHMHtmlCtrl& pane = shown.pane;
        if (!pane.ShowsText()) {
            MESSAGE("the browser shows the page");
            return;
        }
        // The About page's text has exactly one link, the one that closes the pane.
        REQUIRE(pane.TextView().Page().Links().size() == 1);
        REQUIRE(ClickLink(pane.TextView(), 0));
        CHECK_FALSE(::IsWindowVisible(pane.hwnd()));
        CHECK(pane.RequestedUrl().empty());
        // The text view's page is emptied along with the pane's address.
        CHECK(pane.TextView().Page().blocks.empty());
    }

    TEST_CASE("links of a page shown as text: commands, other pages, the shell") {
        const std::string base = "res://C:\\Tools\\Tacmon.exe/ABOUT.HTM";
        const struct {
            const char* link;
            const char* address;
        } cases[] = {
            {"app::ok", "app::ok"},
            {"MONITOR.HTM", "res://C:\\Tools\\Tacmon.exe/MONITOR.HTM"},
            {"./MONITOR.HTM", "res://C:\\Tools\\Tacmon.exe/MONITOR.HTM"},
            {"http://www.example.com/", "http://www.example.com/"},
            {"mailto:a@example.com", "mailto:a@example.com"},
            {"#top", ""},
            {"", ""},
        };
        for (const auto& c : cases) {
            CAPTURE(c.link);
            CHECK(CHtmlCtrl::ResolveLink(base, c.link) == c.address);
        }
        CHECK(CHtmlCtrl::ResolveLink("http://www.example.com/a/b.htm", "c.htm") == "c.htm");
    }

    TEST_CASE("a long page scrolls inside a small pane") {
        // 200 by 120 pixels is too small for the Preferences page, so its text must scroll.
        ShownPage shown("PREFERENCE.HTM", RECT{0, 0, 200, 120});
        CHMHtmlCtrl& pane = shown.pane;
        if (!pane.ShowsText()) return;
        HtmlTextView& text = pane.TextView();
        RECT inner;
        ::GetClientRect(text.hwnd(), &inner);
        // The page must be taller than the client area for the scroll checks to mean anything.
        REQUIRE(text.ContentHeight() > inner.bottom);
        CHECK((::GetWindowLongA(text.hwnd(), GWL_STYLE) & WS_VSCROLL) != 0);
        CHECK(inner.right < 200);  // the scroll bar took its width
        ::SendMessageA(text.hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
        CHECK(text.ScrollPos() > 0);
        ::SendMessageA(text.hwnd(), WM_VSCROLL, SB_BOTTOM, 0);
        // The largest scroll position is the content height minus the client height, e.g. 500 -
        // 120 = 380.
        CHECK(text.ScrollPos() == text.ContentHeight() - inner.bottom);
        ::SendMessageA(text.hwnd(), 0x020A /* WM_MOUSEWHEEL */, MAKEWPARAM(0, 120), 0);
        // A wheel delta of +120 is one notch up, so the position moves back from the bottom.
        CHECK(text.ScrollPos() < text.ContentHeight() - inner.bottom);
        // A new page starts at its top.
        pane.ShowHelpPage(ProgramPath(), "ABOUT.HTM");
        // Showing another page resets the scroll position.
        CHECK(text.ScrollPos() == 0);
    }

    TEST_CASE("words of different looks keep the blank between them and wrap as one text") {
        Parent view;
        HtmlTextView text;
        // A bare text view with identifier 1, outside any pane.
        REQUIRE(text.Create(view.hwnd, RECT{0, 0, 400, 200}, 1));
        text.SetPage(HtmlText::Parse("<p>Pressing <b>OK</b> applies <a href=\"x\">the limit</a>.</p>"));
        std::vector<std::wstring> words;
        std::vector<RECT> places;
        RECT r;
        std::wstring piece;
        // PieceRect returns false past the last piece, which ends the loop; each piece is a run of
        // text with one look, so the two-word link is one piece.
        for (size_t i = 0; text.PieceRect(i, r, &piece); ++i) {
            words.push_back(piece);
            places.push_back(r);
        }
        // Five pieces: the bold word and the link are split off from the plain text around them.
        REQUIRE(words.size() == 5);
        CHECK(words[0] == L"Pressing");
        CHECK(words[1] == L"OK");
        CHECK(words[2] == L"applies");
        CHECK(words[3] == L"the limit");
        CHECK(words[4] == L".");
        for (size_t i = 1; i < 4; ++i) CHECK(places[i].left > places[i - 1].right + 1);  // a blank between
        CHECK(places[4].left == places[3].right);                                        // none before the full stop
        for (const RECT& p : places) CHECK(p.top == places[0].top);                      // one line
        // In a narrow view the same words wrap onto more lines.
        ::MoveWindow(text.hwnd(), 0, 0, 90, 200, FALSE);
        // The view was narrowed to 90 pixels without repainting, and the layout follows the new
        // width.
        REQUIRE(text.PieceRect(0, r));
        RECT last;
        // n counts the pieces, leaving last holding the final one.
        size_t n = 0;
        while (text.PieceRect(n, last)) ++n;
        CHECK(last.top > r.top);
        CHECK(last.right <= 90);
        // Looks that change inside a word never part it at a line's end.
        text.SetPage(HtmlText::Parse("<p>Sets the clock of the memory (<b>Mem</b>) in MHz.</p>"));
        // Each width from 90 to 320, in steps of 3, moves the line ends to different places in the
        // sentence.
        for (int width = 90; width <= 320; width += 3) {  // "(Mem)" fits a line
            CAPTURE(width);
            ::MoveWindow(text.hwnd(), 0, 0, width, 400, FALSE);
            RECT open{0, 0, 0, 0}, mem{0, 0, 0, 0}, close{0, 0, 0, 0};
            for (size_t i = 0; text.PieceRect(i, r, &piece); ++i) {
                // Picks the piece ending in the opening bracket and the one starting with the
                // closing bracket, whatever other text they hold.
                if (!piece.empty() && piece.back() == L'(') open = r;
                if (piece == L"Mem") mem = r;
                if (!piece.empty() && piece.front() == L')') close = r;
            }
            CHECK(open.top == mem.top);
            // The bracket and Mem touch with no gap, and all three sit on one line.
            CHECK(open.right == mem.left);
            CHECK(close.top == mem.top);
        }
    }
}
