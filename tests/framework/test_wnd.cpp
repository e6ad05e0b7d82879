// Window objects: creation through the framework's procedure, dispatch to
// handlers, reflection of notifications to the child's object, subclassing.
#include <doctest/doctest.h>

#include <windows.h>

#include <vector>

#include "Include/win/Handles.h"
#include "Include/win/Wnd.h"

namespace {

// Registered by every CreateHidden call, so the tests need RegisterClass to succeed again each
// time a second TestWnd in this process is created.
const char kTestClass[] = "FrameworkTestWnd";
// TestWnd::WndProc answers this with wp + lp, so Send(kCustomMsg, 40, 2) must return 42, which
// shows the override runs before the base dispatch.
const UINT kCustomMsg = WM_APP + 7;

// One message as ReflectingControl::OnReflect received it, compared field by field with what was
// sent to the parent.
struct Received {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// Records which overrides the base dispatch calls, and how often, so each test can tell which
// handler ran.
class TestWnd : public win::Wnd {
public:
    // When set, OnCreate returns -1, and the tests expect Create to fail.
    bool failCreate = false;
    int creates = 0;
    int destroys = 0;
    // Counted apart from destroys: both must reach 1 after Destroy, and finals must also reach 1
    // when creation fails.
    int finals = 0;
    SIZE lastSize{0, 0};
    std::vector<int> commands;
    std::vector<int> notifies;
    bool handleCommands = true;

    // Registers the class, then creates a 200 by 100 window at (10,10) without WS_VISIBLE; with a
    // parent it is a WS_CHILD, otherwise an overlapped top-level window.
    bool CreateHidden(HWND parent = nullptr) {
        REQUIRE(RegisterClass(kTestClass));
        DWORD style = parent ? WS_CHILD : WS_OVERLAPPEDWINDOW;
        return Create(kTestClass, "test", style, 0, 10, 10, 200, 100, parent);
    }

protected:
    // Takes only kCustomMsg and passes every other message to the base procedure, which the other
    // overrides rely on to be reached.
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kCustomMsg) return static_cast<LRESULT>(wp + lp);
        return Wnd::WndProc(msg, wp, lp);
    }
    // Counts the call; returning -1 when failCreate is set asks for the creation to fail, and 0
    // lets it go on.
    int OnCreate(CREATESTRUCTA* cs) override {
        ++creates;
        CHECK(cs != nullptr);
        return failCreate ? -1 : 0;
    }
    void OnDestroy() override { ++destroys; }
    void OnFinalMessage() override { ++finals; }
    void OnSize(UINT, int cx, int cy) override { lastSize = SIZE{cx, cy}; }
    bool OnCommand(int id, int, HWND) override {
        commands.push_back(id);
        return handleCommands;
    }
    // Records the id and sets result to 5, which the declining-child subcase reads back as the
    // parent's Send result.
    bool OnNotify(int id, NMHDR*, LRESULT& result) override {
        notifies.push_back(id);
        result = 5;
        return true;
    }
};

// A control that wants its own notifications back.
class ReflectingControl : public win::Wnd {
public:
    // When false, OnReflect still records the message but returns false, leaving it to the
    // parent's own handlers.
    bool accept = true;
    std::vector<Received> reflected;
    // Every accepted reflection returns this value, and each reflection case expects exactly it
    // back from the parent's Send.
    LRESULT answer = 0x1234;

protected:
    bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        reflected.push_back(Received{msg, wp, lp});
        if (!accept) return false;
        result = answer;
        return true;
    }
};

// Handed to LookUpObject on another thread: hwnd goes in and found comes out, and found is read
// only after the thread has been waited on.
struct Lookup {
    HWND hwnd;
    win::Wnd* found;
};

// Thread body that calls FromHandle on a window owned by the thread that started it.
DWORD WINAPI LookUpObject(LPVOID p) {
    auto* lookup = static_cast<Lookup*>(p);
    lookup->found = win::Wnd::FromHandle(lookup->hwnd);
    return 0;
}

}  // namespace

// Takes one window through its life, from creation, a custom message, a resize and text to
// Destroy, and checks that each override fired once and that the handle no longer maps to the
// object.
TEST_CASE("a window created through the framework reaches its object") {
    TestWnd w;
    REQUIRE(w.CreateHidden());
    CHECK(w.creates == 1);
    CHECK(win::Wnd::FromHandle(w.hwnd()) == &w);
    CHECK(w.Send(kCustomMsg, 40, 2) == 42);

    ::SetWindowPos(w.hwnd(), nullptr, 0, 0, 300, 150, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    // WM_SIZE carries the client size, so after resizing the window to 300 by 150 the recorded
    // size must equal the client rectangle, not the outer size.
    RECT rc;
    ::GetClientRect(w.hwnd(), &rc);
    CHECK(w.lastSize.cx == rc.right);
    CHECK(w.lastSize.cy == rc.bottom);

    CHECK(w.SetText("hello"));
    CHECK(w.GetText() == "hello");

    // Saved first because hwnd() is expected to read nullptr after Destroy.
    HWND hwnd = w.hwnd();
    CHECK(w.Destroy());
    CHECK(w.destroys == 1);
    CHECK(w.finals == 1);
    CHECK(w.hwnd() == nullptr);
    CHECK_FALSE(::IsWindow(hwnd));
    CHECK(win::Wnd::FromHandle(hwnd) == nullptr);
}

// Windows with no object, such as the desktop and a plain STATIC, must map to nullptr; a lookup
// from another thread must find the object; and destroying a subclassed window directly must clear
// the object's handle.
TEST_CASE("only bound windows have an object, from any thread, until they are gone") {
    CHECK(win::Wnd::FromHandle(nullptr) == nullptr);
    CHECK(win::Wnd::FromHandle(::GetDesktopWindow()) == nullptr);

    TestWnd parent;
    REQUIRE(parent.CreateHidden());
    HWND plain = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent.hwnd(), nullptr, nullptr, nullptr);
    REQUIRE(plain);
    CHECK(win::Wnd::FromHandle(plain) == nullptr);

    // Another thread finds the objects of this thread's windows.
    Lookup lookup{parent.hwnd(), nullptr};
    // AutoHandle closes the thread handle at scope end, and the INFINITE wait puts the read of
    // lookup.found after the thread's write.
    const win::AutoHandle thread(::CreateThread(nullptr, 0, &LookUpObject, &lookup, 0, nullptr));
    REQUIRE(thread.IsValid());
    ::WaitForSingleObject(thread, INFINITE);
    CHECK(lookup.found == &parent);

    // A subclassed control whose window goes first lets go of it.
    ReflectingControl child;
    REQUIRE(child.Subclass(plain));
    CHECK(win::Wnd::FromHandle(plain) == &child);
    ::DestroyWindow(plain);
    CHECK(child.hwnd() == nullptr);
    CHECK(win::Wnd::FromHandle(plain) == nullptr);
}

// A -1 from OnCreate must make Create fail, leave no handle, and still reach OnFinalMessage once.
TEST_CASE("OnCreate returning -1 fails the creation") {
    TestWnd w;
    w.failCreate = true;
    CHECK_FALSE(w.CreateHidden());
    CHECK(w.hwnd() == nullptr);
    CHECK(w.finals == 1);
}

// The object's destructor must take its window with it; the handle is saved inside the scope so it
// can be checked after the object is gone.
TEST_CASE("destroying the object destroys its window") {
    HWND hwnd;
    {
        TestWnd w;
        REQUIRE(w.CreateHidden());
        hwnd = w.hwnd();
    }
    CHECK_FALSE(::IsWindow(hwnd));
}

// Sends each kind of child notification to the parent by hand and expects the subclassed child's
// OnReflect to answer it, without the parent's OnCommand or OnNotify being called.
TEST_CASE("notifications are offered to the child's object before the parent") {
    TestWnd parent;
    REQUIRE(parent.CreateHidden());
    HWND button = ::CreateWindowExA(0, "BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 50, 20, parent.hwnd(),
                                    reinterpret_cast<HMENU>(77), nullptr, nullptr);
    REQUIRE(button);
    ReflectingControl child;
    REQUIRE(child.Subclass(button));
    CHECK(win::Wnd::FromHandle(button) == &child);

    // The header names the button as sender with id 77, the control id given at its creation.
    NMHDR header{button, 77, static_cast<UINT>(-2) /* NM_CLICK */};
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 77;
    dis.hwndItem = button;
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_BUTTON;
    mis.CtlID = 77;
    // Command, colour and scroll messages name the control by its handle in lParam; the notify,
    // draw and measure cases name it inside their structures, and the measure case only by CtlID.
    const LPARAM asChild = reinterpret_cast<LPARAM>(button);

    struct Case {
        const char* name;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    } cases[] = {
        {"WM_COMMAND", WM_COMMAND, MAKEWPARAM(77, BN_CLICKED), asChild},
        {"WM_NOTIFY", WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&header)},
        {"WM_DRAWITEM", WM_DRAWITEM, 77, reinterpret_cast<LPARAM>(&dis)},
        {"WM_MEASUREITEM", WM_MEASUREITEM, 77, reinterpret_cast<LPARAM>(&mis)},
        {"WM_CTLCOLORBTN", WM_CTLCOLORBTN, 0, asChild},
        {"WM_CTLCOLORSTATIC", WM_CTLCOLORSTATIC, 0, asChild},
        {"WM_CTLCOLOREDIT", WM_CTLCOLOREDIT, 0, asChild},
        {"WM_CTLCOLORLISTBOX", WM_CTLCOLORLISTBOX, 0, asChild},
        {"WM_CTLCOLORSCROLLBAR", WM_CTLCOLORSCROLLBAR, 0, asChild},
        {"WM_HSCROLL", WM_HSCROLL, SB_LINEDOWN, asChild},
        {"WM_VSCROLL", WM_VSCROLL, SB_LINEUP, asChild},
    };
    // Each case starts from empty records, so nothing left over from the previous message can pass
    // the size check.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        child.reflected.clear();
        parent.commands.clear();
        parent.notifies.clear();
        CHECK(parent.Send(c.msg, c.wp, c.lp) == child.answer);
        REQUIRE(child.reflected.size() == 1);
        CHECK(child.reflected[0].msg == c.msg);
        CHECK(child.reflected[0].wp == c.wp);
        CHECK(child.reflected[0].lp == c.lp);
        CHECK(parent.commands.empty());
        CHECK(parent.notifies.empty());
    }
    // doctest runs the test case again from the top for each SUBCASE, so this setup is rebuilt
    // fresh for every subcase.
    child.reflected.clear();
    parent.commands.clear();

    SUBCASE("a real click is reflected") {
        child.reflected.clear();
        // BM_CLICK makes the button send its own WM_COMMAND with BN_CLICKED to the parent, so this
        // path goes through the real control, not a hand-built message.
        child.Send(BM_CLICK);
        REQUIRE(child.reflected.size() == 1);
        CHECK(child.reflected[0].msg == WM_COMMAND);
        CHECK(HIWORD(child.reflected[0].wp) == BN_CLICKED);
        CHECK(parent.commands.empty());
    }
    SUBCASE("a declining child leaves the notification to the parent") {
        child.accept = false;
        child.Send(BM_CLICK);
        CHECK(child.reflected.size() == 1);
        CHECK(parent.commands == std::vector<int>{77});
        // With the child declining, the parent's OnNotify runs, and its result of 5 comes back.
        CHECK(parent.Send(WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&header)) == 5);
        CHECK(parent.notifies == std::vector<int>{77});
    }
    SUBCASE("menu commands and menu drawing are not reflected") {
        child.reflected.clear();
        // lParam 0 marks a menu or accelerator command and ODT_MENU marks menu drawing; neither
        // names a child, so nothing is offered for reflection.
        parent.Send(WM_COMMAND, MAKEWPARAM(500, 0), 0);
        DRAWITEMSTRUCT menuItem{};
        menuItem.CtlType = ODT_MENU;
        parent.Send(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&menuItem));
        CHECK(child.reflected.empty());
        CHECK(parent.commands == std::vector<int>{500});
    }
    SUBCASE("a control without an object goes straight to the parent") {
        // A button with no object bound; its click must reach the parent's OnCommand directly.
        HWND plain = ::CreateWindowExA(0, "BUTTON", "p", WS_CHILD | BS_PUSHBUTTON, 0, 30, 50, 20, parent.hwnd(),
                                       reinterpret_cast<HMENU>(78), nullptr, nullptr);
        REQUIRE(plain);
        ::SendMessageA(plain, BM_CLICK, 0, 0);
        CHECK(parent.commands == std::vector<int>{78});
        CHECK(child.reflected.empty());
    }
    // Destroying the parent also destroys the subclassed button, which must clear the child
    // object's handle.
    parent.Destroy();
    CHECK(child.hwnd() == nullptr);
}

// SubclassDlgItem must replace the edit's window procedure, a second object must be refused the
// same window, and Unsubclass must put the saved procedure back.
TEST_CASE("subclassing binds a control and unbinding restores its procedure") {
    TestWnd parent;
    REQUIRE(parent.CreateHidden());
    HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 80, 20, parent.hwnd(), reinterpret_cast<HMENU>(90),
                                  nullptr, nullptr);
    REQUIRE(edit);
    // Saved before subclassing so it can be compared after Unsubclass.
    LONG_PTR original = ::GetWindowLongPtrA(edit, GWLP_WNDPROC);

    ReflectingControl control;
    CHECK(control.SubclassDlgItem(90, parent.hwnd()));
    CHECK(::GetWindowLongPtrA(edit, GWLP_WNDPROC) != original);
    // The control keeps working through its own procedure.
    ::SetWindowTextA(edit, "typed");
    CHECK(control.GetText() == "typed");

    ReflectingControl second;
    CHECK_FALSE(second.Subclass(edit));  // already bound

    control.Unsubclass();
    CHECK(::GetWindowLongPtrA(edit, GWLP_WNDPROC) == original);
    CHECK(win::Wnd::FromHandle(edit) == nullptr);
    CHECK(control.hwnd() == nullptr);
    // The parent has no child with id 12345, so SubclassDlgItem must report failure.
    CHECK_FALSE(control.SubclassDlgItem(12345, parent.hwnd()));
}
