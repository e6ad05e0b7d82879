// The label's links, flashing, rotation, character wrap and vertical text.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Include/base/Seams.h"
#include "Include/controls/Label.h"
#include "Include/win/Wnd.h"

namespace {

// Top-level window that owns the label under test and keeps the last command id and notification
// code routed to OnCommand, so a notifying link's click can be checked from the parent's side.
class Parent : public win::Wnd {
public:
    Parent() {
        win::Wnd::RegisterClass("LabelTestParent");
        Create("LabelTestParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 300, 200, nullptr);
    }
    ~Parent() override { Destroy(); }
    int lastId = 0;
    int lastCode = 0;

protected:
    // Reports the command as handled; the link test reads lastId and lastCode right after the
    // click.
    bool OnCommand(int id, int code, HWND) override {
        lastId = id;
        lastCode = code;
        return true;
    }
};

struct Opened {
    std::string verb;
    std::string target;
};
// Each shell open requested while a ShellGuard is alive, in call order; a null verb is stored as
// "<default>", so a mail open can be told apart from an explicit "open".
std::vector<Opened> g_opened;
void RecordOpen(const char* verb, const std::string& target) {
    g_opened.push_back(Opened{verb ? verb : "<default>", target});
}

// Points the shell-open seam at RecordOpen for one test and empties the record first; the
// destructor sets a null hook, so later tests record nothing.
struct ShellGuard {
    ShellGuard() {
        g_opened.clear();
        seam::SetShellOpen(&RecordOpen);
    }
    ~ShellGuard() { seam::SetShellOpen(nullptr); }
};

// A left-button press at client point (2, 2), inside the 100 by 20 labels used here, is what makes
// the label act on a link.
void ClickOn(const Label& label) { ::SendMessageA(label.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2)); }

}  // namespace

TEST_CASE("Label links: mail, web and notifying") {
    Parent parent;
    ShellGuard shell;
    Label label;
    REQUIRE(label.Create("a", WS_VISIBLE, RECT{0, 0, 100, 20}, parent, 77));

    ClickOn(label);  // not a link: nothing
    CHECK(g_opened.empty());

    // A mail link opens "mailto:" followed by the label text with no verb, and turning any link on
    // adds SS_NOTIFY to the window style.
    label.SetMailLink(true, false);
    CHECK(label.GetLinkKind() == Label::kMailLink);
    CHECK((::GetWindowLongPtrA(label.hwnd(), GWL_STYLE) & SS_NOTIFY) != 0);
    ClickOn(label);
    REQUIRE(g_opened.size() == 1);
    CHECK(g_opened[0].target == "mailto:a");
    CHECK(g_opened[0].verb == "<default>");

    label.SetLink(true, false);
    label.SetText("www.example.com");
    ClickOn(label);
    REQUIRE(g_opened.size() == 2);
    CHECK(g_opened[1].verb == "open");
    CHECK(g_opened[1].target == "www.example.com");  // the text when no target is set
    // From here on, the explicit target replaces the text as the thing opened.
    label.SetLinkTarget("http://example.com/x");
    ClickOn(label);
    CHECK(g_opened.back().target == "http://example.com/x");

    // With the second argument true, the click goes to the parent as kLinkClicked with the label's
    // id 77, and the shell is not asked, so the count stays at 3.
    label.SetLink(true, true);
    ClickOn(label);
    CHECK(g_opened.size() == 3);
    CHECK(parent.lastId == 77);
    CHECK(parent.lastCode == Label::kLinkClicked);

    // Turning the link off drops SS_NOTIFY again.
    label.SetLink(false, false);
    CHECK(label.GetLinkKind() == Label::kNoLink);
    CHECK((::GetWindowLongPtrA(label.hwnd(), GWL_STYLE) & SS_NOTIFY) == 0);
}

TEST_CASE("Label flashing: timer, phase and kind") {
    Parent parent;
    Label label;
    REQUIRE(label.Create("Flash", WS_VISIBLE, RECT{0, 0, 100, 20}, parent, 1));
    // Flashing starts in the off phase, and each kFlashTimer tick toggles it; switching to
    // background flashing replaces the kind and resets the phase to off.
    label.FlashText(true);
    CHECK(label.IsFlashing());
    CHECK(label.GetFlashKind() == Label::kFlashText);
    CHECK_FALSE(label.GetFlashPhase());
    ::SendMessageA(label.hwnd(), WM_TIMER, Label::kFlashTimer, 0);
    CHECK(label.GetFlashPhase());
    ::SendMessageA(label.hwnd(), WM_TIMER, Label::kFlashTimer, 0);
    CHECK_FALSE(label.GetFlashPhase());
    label.FlashBackground(true);
    CHECK(label.GetFlashKind() == Label::kFlashBackground);
    CHECK_FALSE(label.GetFlashPhase());
    // Stopping ends flashing and clears the kind as well.
    label.FlashBackground(false);
    CHECK_FALSE(label.IsFlashing());
    CHECK(label.GetFlashKind() == Label::kNoFlash);
}

TEST_CASE("Label rotation, character wrap and the character cell") {
    Parent parent;
    Label label;
    REQUIRE(label.Create("Rotated", WS_VISIBLE, RECT{0, 0, 100, 60}, parent, 1));
    // The angle is stored in tenths of a degree, so 90 becomes 900 in both the escapement and the
    // orientation of the style's font.
    label.SetRotation(90, true);
    CHECK(label.IsRotated());
    CHECK(label.Style().logFont.lfEscapement == 900);
    CHECK(label.Style().logFont.lfOrientation == 900);
    ::UpdateWindow(label.hwnd());
    ::RedrawWindow(label.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The forced repaint just above runs the paint code with rotation on; after it, the character
    // cell must be non-zero in both directions.
    CHECK(label.CharCell().cx > 0);
    CHECK(label.CharCell().cy > 0);

    // A break goes in after every 3 characters: "abc", "def", then the leftover "g".
    CHECK(Label::WrapByCharacters("abcdefg", 3) == "abc\r\ndef\r\ng");
    // A newline already in the text restarts the count, so "cdef" breaks after "cde".
    CHECK(Label::WrapByCharacters("ab\ncdef", 3) == "ab\ncde\r\nf");
    // A width of 0 returns the text unchanged.
    CHECK(Label::WrapByCharacters("abc", 0) == "abc");

    // Vertical text and auto size paint without trouble.
    label.SetRotation(0, false);
    // Vertical, column, right-to-left and auto-size modes are switched on together; the only
    // checks are that a repaint completes and the text is left as it was.
    label.SetVertical(true);
    label.SetColumns(true);
    label.SetRightToLeft(true);
    label.SetAutoSize(false, true);
    ::RedrawWindow(label.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CHECK(label.GetText() == "Rotated");
}
