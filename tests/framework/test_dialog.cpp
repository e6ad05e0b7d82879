// Dialogs from templates in the current resource source: modal with an
// automatic close, modeless children, templates supplied by a language
// module, and string/icon lookups that follow the resource source.
#include <doctest/doctest.h>

#include <string>

#include "Include/win/ResourceSource.h"
#include "framework_ids.h"
#include "Include/win/App.h"
#include "Include/win/Dialog.h"
#include "Include/win/Handles.h"
#include "Include/win/Resources.h"
#include "tests/support/Files.h"

namespace {

// Window class registered and used by Parent.
const char kParentClass[] = "FrameworkDialogParent";

// A plain top-level window that the dialogs use as their parent. It is created but never shown.
class Parent : public win::Wnd {
public:
    Parent() {
        REQUIRE(RegisterClass(kParentClass));
        REQUIRE(Create(kParentClass, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 0, 300, 300, nullptr));
    }
};

// Closes itself as soon as the message loop runs.
class AutoCloseDialog : public win::Dialog {
public:
    AutoCloseDialog() : Dialog(IDD_TEST_MODAL) {}
    std::string labelAtInit;
    bool okSeen = false;

protected:
    // The label is read while the controls exist. OK is posted, not sent, so the modal loop
    // handles it after init and ends the dialog.
    bool OnInitDialog() override {
        labelAtInit = ItemText(IDC_TEST_LABEL);
        Post(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDOK)));
        return true;
    }
    void OnOK() override {
        okSeen = true;
        // 77 becomes DoModal's return value.
        EndDialog(77);
    }
};

// Counts init calls and clicks on the test button. Every other command goes to the base class,
// which hides a modeless panel on Cancel.
class Panel : public win::Dialog {
public:
    Panel() : Dialog(IDD_TEST_PANEL) {}
    int inits = 0;
    int presses = 0;

protected:
    bool OnInitDialog() override {
        ++inits;
        return true;
    }
    bool OnCommand(int id, int code, HWND control) override {
        if (id == IDC_TEST_BUTTON && code == BN_CLICKED) {
            ++presses;
            return true;
        }
        // Falling through keeps the base handling of IDOK and IDCANCEL.
        return Dialog::OnCommand(id, code, control);
    }
};

// Selects a language module as the resource source for one scope.
class ModuleSource {
public:
    // Loads the language module from the test folder and makes it the resource source. REQUIRE
    // stops the test if the module is missing.
    ModuleSource() {
        module_.Reset(::LoadLibraryA((testsupport::TestFolder() + "FrameworkLang.dll").c_str()));
        REQUIRE(module_.IsValid());
        SetResourceHandle(module_);
    }
    // Runs before module_ is destroyed, so the resource source is reset to null before the module
    // is unloaded. Lookups then return to the program's own resources.
    ~ModuleSource() { SetResourceHandle(nullptr); }

private:
    win::AutoModule module_;
};

}  // namespace

TEST_CASE("a modal dialog runs from its template and returns EndDialog's result") {
    win::App app;
    AutoCloseDialog dlg;
    CHECK(dlg.DoModal(nullptr) == 77);
    CHECK(dlg.okSeen);
    CHECK(dlg.labelAtInit == "program modal");
    // The window is gone once the modal loop returns.
    CHECK(dlg.hwnd() == nullptr);
}

TEST_CASE("a missing template fails the dialog cleanly") {
    // 4711 names no template in either resource source. DoModal returns -1 and Create returns
    // false, and no window is left.
    win::Dialog missing(4711);
    CHECK(missing.DoModal(nullptr) == -1);
    CHECK_FALSE(missing.Create(nullptr));
    CHECK(missing.hwnd() == nullptr);
}

TEST_CASE("a modeless child dialog lives beside the message loop") {
    win::App app;
    Parent parent;
    Panel panel;
    REQUIRE(panel.Create(parent.hwnd()));
    CHECK(panel.inits == 1);
    CHECK(::GetParent(panel.hwnd()) == parent.hwnd());
    CHECK((::GetWindowLongA(panel.hwnd(), GWL_STYLE) & WS_CHILD) != 0);
    CHECK(panel.ItemText(IDC_TEST_LABEL) == "program panel");
    CHECK(panel.SetItemText(IDC_TEST_LABEL, "changed"));
    CHECK(panel.ItemText(IDC_TEST_LABEL) == "changed");
    // A second Create on an object that already has a window fails.
    CHECK_FALSE(panel.Create(parent.hwnd()));  // one window per object

    ::SendMessageA(panel.Item(IDC_TEST_BUTTON), BM_CLICK, 0, 0);
    CHECK(panel.presses == 1);

    // Enter/Escape hide a modeless panel; the window stays.
    panel.Show(SW_SHOW);
    // IDCANCEL with no control handle, as Escape sends it.
    panel.Send(WM_COMMAND, IDCANCEL, 0);
    CHECK(::IsWindow(panel.hwnd()));
    CHECK_FALSE(panel.IsVisible());

    // Posted messages reach it through the loop.
    panel.Post(WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED),
               reinterpret_cast<LPARAM>(panel.Item(IDC_TEST_BUTTON)));
    // Dispatches the posted WM_COMMAND; until then the press count stays at 1.
    app.PumpPending();
    CHECK(panel.presses == 2);

    HWND hwnd = panel.hwnd();
    // Destroying the parent destroys the child panel, and the wrapper's handle is cleared as well.
    parent.Destroy();
    CHECK_FALSE(::IsWindow(hwnd));
    CHECK(panel.hwnd() == nullptr);
}

// The program's resources are used first, the module's inside the inner scope, and the program's
// again after it.
TEST_CASE("templates, strings and icons come from the current resource source") {
    Parent parent;
    CHECK(LoadResString(IDS_TEST_TEXT) == "program string");
    {
        win::AutoIcon icon(win::LoadResIcon(IDI_TEST_ICON));
        CHECK(icon.IsValid());
    }
    {
        ModuleSource module;
        Panel panel;
        REQUIRE(panel.Create(parent.hwnd()));
        CHECK(panel.ItemText(IDC_TEST_LABEL) == "module panel");
        CHECK(LoadResString(IDS_TEST_TEXT) == "module string");
        // The module has no icon and no modal template.
        CHECK(win::LoadResIcon(IDI_TEST_ICON) == nullptr);
        win::Dialog modal(IDD_TEST_MODAL);
        // -1 because the module has no modal template, even though the program does.
        CHECK(modal.DoModal(parent.hwnd()) == -1);
    }
    Panel again;
    REQUIRE(again.Create(parent.hwnd()));
    CHECK(again.ItemText(IDC_TEST_LABEL) == "program panel");
}

TEST_CASE("a dialog can be created from a template locked from a module") {
    Parent parent;
    HINSTANCE self = ::GetModuleHandleA(nullptr);
    HRSRC info = ::FindResourceA(self, MAKEINTRESOURCEA(IDD_TEST_PANEL), MAKEINTRESOURCEA(5));
    REQUIRE(info);
    auto* tmpl = static_cast<const DLGTEMPLATE*>(::LockResource(::LoadResource(self, info)));
    REQUIRE(tmpl);
    Panel panel;
    // The template is passed in directly, so the current resource source is not consulted.
    REQUIRE(panel.CreateIndirect(tmpl, parent.hwnd()));
    CHECK(panel.inits == 1);
    CHECK(panel.ItemText(IDC_TEST_LABEL) == "program panel");
    // A null template fails, and the temporary Panel is left without a window.
    CHECK_FALSE(Panel().CreateIndirect(nullptr, parent.hwnd()));
}
