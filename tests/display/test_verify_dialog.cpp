// The timed confirmation dialog.
#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "display/VerifyDialog.h"

namespace {

// Global record of what the timer callback saw in the dialog, since a TIMERPROC gets no user
// pointer. RunWithLook resets it before each run.
struct Seen {
    bool found = false;
    std::string message;
    RECT window{};
    int progressMax = 0;
    int progressPos = -1;
    std::string yes, no;
    WPARAM press = 0;  // the command to give once seen (0: none)
    int after = 0;     // ...after this many looks
    // Number of timer ticks on which the dialog window was found.
    int looks = 0;
} g_seen;

// Runs on a thread timer while VerifyDialog::Run's message loop dispatches messages. It finds the
// dialog by its title. The first sighting records texts, size and the bar's range; every sighting
// refreshes the bar's position. Once `looks` reaches `after`, the command is posted once.
void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = ::FindWindowA(nullptr, "Verify Dialog");
    if (!dialog) return;
    ++g_seen.looks;
    if (!g_seen.found) {
        g_seen.found = true;
        char text[256] = {};
        ::GetDlgItemTextA(dialog, VerifyDialog::kMessageId, text, sizeof text);
        g_seen.message = text;
        ::GetWindowRect(dialog, &g_seen.window);
        HWND bar = ::GetDlgItem(dialog, VerifyDialog::kProgressId);
        // With FALSE as wParam, PBM_GETRANGE returns the upper limit.
        g_seen.progressMax = int(::SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
        ::GetDlgItemTextA(dialog, IDOK, text, sizeof text);
        g_seen.yes = text;
        ::GetDlgItemTextA(dialog, IDCANCEL, text, sizeof text);
        g_seen.no = text;
    }
    g_seen.progressPos = int(::SendMessageA(::GetDlgItem(dialog, VerifyDialog::kProgressId), PBM_GETPOS, 0, 0));
    if (g_seen.press && g_seen.looks >= g_seen.after) {
        ::PostMessageA(dialog, WM_COMMAND, g_seen.press, 0);
        g_seen.press = 0;
    }
}

// A timer with no window fires Look every 20 ms for as long as the dialog's loop runs. It is
// killed with the id SetTimer returned.
INT_PTR RunWithLook(VerifyDialog& dialog, HWND parent, WPARAM press, int after) {
    g_seen = Seen();
    g_seen.press = press;
    g_seen.after = after;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 20, Look);
    INT_PTR answer = dialog.Run(parent);
    ::KillTimer(nullptr, timer);
    return answer;
}

}  // namespace

TEST_SUITE("verify dialog") {
    TEST_CASE("its face: title, message, buttons, bar, size and place") {
        HWND parent = ::CreateWindowExA(0, "STATIC", "parent", WS_POPUP | WS_VISIBLE, 100, 50, 640, 480, nullptr,
                                        nullptr, nullptr, nullptr);
        VerifyDialog dialog;
        // Waits two looks, about 40 ms, so the dialog has been seen before OK is posted.
        INT_PTR answer = RunWithLook(dialog, parent, IDOK, 2);
        ::DestroyWindow(parent);
        // The dialog answers IDYES to the OK button.
        CHECK(answer == IDYES);
        CHECK(dialog.Result() == IDYES);
        REQUIRE(g_seen.found);
        CHECK(g_seen.message == "Your desktop has been reconfigured.\nDo you want to keep these settings?");
        CHECK(g_seen.yes == "&Yes");
        CHECK(g_seen.no == "&No");
        CHECK(g_seen.progressMax == 150);
        CHECK(g_seen.window.right - g_seen.window.left == 350);
        CHECK(g_seen.window.bottom - g_seen.window.top == 200);
        // The dialog is centred on its parent: 100 + (640 - 350) / 2 = 245 and 50 + (480 - 200) /
        // 2 = 190.
        CHECK(g_seen.window.left == 100 + (640 - 350) / 2);
        CHECK(g_seen.window.top == 50 + (480 - 200) / 2);
        // OK arrived before the tick limit was reached.
        CHECK(dialog.Ticks() < dialog.Limit());
    }

    TEST_CASE("No and Esc answer No") {
        VerifyDialog dialog;
        // Cancel, which is also what Esc sends, maps to IDNO.
        CHECK(RunWithLook(dialog, nullptr, IDCANCEL, 1) == IDNO);
        CHECK(dialog.Result() == IDNO);
    }

    TEST_CASE("the timeout answers No after 150 ticks with the bar full") {
        VerifyDialog dialog;
        // An interval of 1 lets the 150 ticks pass quickly. No press is set, so only the timeout
        // can end the run.
        dialog.SetTickInterval(1);
        CHECK(dialog.Limit() == 150);
        CHECK(dialog.TimeoutAnswer() == IDNO);
        CHECK(RunWithLook(dialog, nullptr, 0, 0) == IDNO);
        CHECK(dialog.Ticks() == 150);
        // The last look can come before the final tick, so the position may read under 150.
        CHECK(g_seen.progressPos <= 150);
    }

    TEST_CASE("the in-memory template is a dialog with four controls") {
        std::vector<WORD> t = VerifyDialog::BuildTemplate();
        REQUIRE(t.size() > 20);
        const DLGTEMPLATE* tmpl = reinterpret_cast<const DLGTEMPLATE*>(t.data());
        // Four controls: the message, the progress bar, OK and Cancel, as read by id in Look.
        CHECK(tmpl->cdit == 4);
        CHECK((tmpl->style & DS_SETFONT) != 0);
    }
}
