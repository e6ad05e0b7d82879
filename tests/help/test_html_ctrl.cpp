// The HTML control and the help pane: creation with and without a browser
// engine, the addresses they are asked to show and the "app:" commands.
#include <doctest/doctest.h>

#include <windows.h>
#include <exdisp.h>

#include <cstring>
#include <string>

#include "HMHtmlCtrl.h"
#include "HtmlCtrl.h"
#include "ResourceSource.h"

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
        if (!web) return false;
        VARIANT address, none;
        ::VariantInit(&address);
        ::VariantInit(&none);
        std::wstring wide(url, url + std::strlen(url));
        address.vt = VT_BSTR;
        address.bstrVal = ::SysAllocString(wide.c_str());
        web->Navigate2(&address, &none, &none, &none, &none);
        ::VariantClear(&address);
        return true;
    }

protected:
    void OnAppCmd(const std::string& command) override { commands += "[" + command + "]"; }
};

const RECT kPaneRect{180, 44, 626, 386};

}  // namespace

TEST_SUITE("help pane") {
    TEST_CASE("the pane is a hidden child named HtmlView with identifier 130") {
        Parent view;
        CHMHtmlCtrl pane;
        REQUIRE(pane.CreatePane(view.hwnd, kPaneRect));
        const std::string engine = pane.HasBrowser() ? "present" : "absent (no engine)";
        MESSAGE("browser control " << engine);
        CHECK(::GetDlgItem(view.hwnd, 130) == pane.hwnd());
        CHECK(pane.GetText() == "HtmlView");
        CHECK_FALSE(::IsWindowVisible(pane.hwnd()));
        CHECK((::GetWindowLongA(pane.hwnd(), GWL_STYLE) & WS_CHILD) != 0);
        RECT r;
        ::GetWindowRect(pane.hwnd(), &r);
        ::MapWindowPoints(nullptr, view.hwnd, reinterpret_cast<POINT*>(&r), 2);
        CHECK(r.left == kPaneRect.left);
        CHECK(r.top == kPaneRect.top);
        CHECK(r.right == kPaneRect.right);
        CHECK(r.bottom == kPaneRect.bottom);
        CHECK(pane.RequestedUrl().empty());
        if (!pane.HasBrowser()) {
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
        REQUIRE(GetResourceHandle() == ::GetModuleHandleA(nullptr));
        CHECK(ctrl.LoadFromResource("ABOUT.HTM") == ctrl.HasBrowser());
        CHECK(ctrl.RequestedUrl() == "res://" + ProgramPath() + "/ABOUT.HTM");
        ctrl.LoadFromResource(129u);
        CHECK(ctrl.RequestedUrl() == "res://" + ProgramPath() + "/129");
    }

    TEST_CASE("APP::OK hides the pane and blanks it") {
        Parent view;
        CHMHtmlCtrl pane;
        REQUIRE(pane.CreatePane(view.hwnd, kPaneRect));
        pane.ShowHelpPage(ProgramPath(), "SMARTFAN.HTM");
        pane.Show(SW_SHOW);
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
        CHECK(pane.Navigate("app:ok"));  // one colon: the command "ok", not ":ok"
        CHECK((::GetWindowLongA(pane.hwnd(), GWL_STYLE) & WS_VISIBLE) != 0);
        CHECK(pane.RequestedUrl() == page);
    }

    TEST_CASE("the browser's question before each navigation") {
        RecordingCtrl ctrl;  // needs no window for this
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
        if (!ctrl.BrowserNavigate("APP::OK")) {
            MESSAGE("no browser control here");
            return;
        }
        CHECK(ctrl.commands == "[:OK]");
        CHECK(ctrl.RequestedUrl().empty());
    }

    TEST_CASE("the base control ignores commands") {
        Parent view;
        CHtmlCtrl ctrl;
        REQUIRE(ctrl.Create(nullptr, "", WS_CHILD | WS_VISIBLE, kPaneRect, view.hwnd, 130));
        CHECK(ctrl.Navigate("app::ok"));
        CHECK((::GetWindowLongA(ctrl.hwnd(), GWL_STYLE) & WS_VISIBLE) != 0);
    }

    TEST_CASE("a static placeholder is replaced in place") {
        Parent view;
        HWND placeholder = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 10, 20, 200, 150, view.hwnd,
                                             HMENU(INT_PTR(1234)), nullptr, nullptr);
        REQUIRE(placeholder);
        CHtmlCtrl ctrl;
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
        CHECK_FALSE(missing.CreateFromStatic(4321, view.hwnd));
    }

    TEST_CASE("destroying the window first, then the object") {
        Parent view;
        CHMHtmlCtrl pane;
        REQUIRE(pane.CreatePane(view.hwnd, kPaneRect));
        pane.ShowHelpPage(ProgramPath(), "ABOUT.HTM");
        ::DestroyWindow(pane.hwnd());
        CHECK_FALSE(pane.HasBrowser());
        CHECK(pane.hwnd() == nullptr);
        CHECK_FALSE(pane.Navigate("res://x/ABOUT.HTM"));  // no browser: recorded only
    }
}
