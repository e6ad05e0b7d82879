/*
 * Implements modal and modeless dialogs by passing the Dialog object as the creation parameter.
 * StaticDlgProc attaches the window on WM_INITDIALOG, registers modeless dialogs with App, routes
 * each message through Dispatch and converts the result to the dialog-procedure return convention.
 * A handler counts as unhandled when it falls through to DefaultProc, which sets the defaulted_
 * flag. Modeless windows are unregistered and destroyed by the destructor or end on WM_NCDESTROY;
 * modal ones end through EndDialog.
 */
#include "Include/win/Dialog.h"

#include "Include/win/ResourceSource.h"
#include "Include/win/App.h"

namespace win {

Dialog::Dialog(UINT templateId) : templateId_(templateId) {}

Dialog::~Dialog() {
    // Modal dialogs are ended and destroyed by the dialog manager, so only a modeless window is
    // destroyed here. The handle is copied because Detach runs before DestroyWindow.
    if (hwnd_ && !modal_) {
        HWND hwnd = hwnd_;
        if (App* app = App::Get()) app->RemoveModeless(hwnd);
        Detach();
        if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    }
}

INT_PTR Dialog::DoModal(HWND parent) {
    // A Dialog already bound to a window gets -1, the same result as a failed DialogBoxParam.
    if (hwnd_) return -1;
    modal_ = true;
    INT_PTR result = ::DialogBoxParamA(GetResourceHandle(), MAKEINTRESOURCEA(templateId_), parent,
                                       &Dialog::StaticDlgProc, reinterpret_cast<LPARAM>(this));
    modal_ = false;
    return result;
}

INT_PTR Dialog::DoModalIndirect(const DLGTEMPLATE* tmpl, HWND parent, HINSTANCE instance) {
    if (hwnd_ || !tmpl) return -1;
    if (!instance) instance = ::GetModuleHandleA(nullptr);
    modal_ = true;
    INT_PTR result =
        ::DialogBoxIndirectParamA(instance, tmpl, parent, &Dialog::StaticDlgProc, reinterpret_cast<LPARAM>(this));
    modal_ = false;
    return result;
}

bool Dialog::Create(HWND parent) {
    if (hwnd_) return false;
    modal_ = false;
    HWND hwnd = ::CreateDialogParamA(GetResourceHandle(), MAKEINTRESOURCEA(templateId_), parent, &Dialog::StaticDlgProc,
                                     reinterpret_cast<LPARAM>(this));
    // True only when WM_INITDIALOG attached the returned window to this object.
    return hwnd != nullptr && hwnd == hwnd_;
}

bool Dialog::CreateIndirect(const DLGTEMPLATE* tmpl, HWND parent, HINSTANCE instance) {
    if (hwnd_ || !tmpl) return false;
    modal_ = false;
    if (!instance) instance = ::GetModuleHandleA(nullptr);
    HWND hwnd =
        ::CreateDialogIndirectParamA(instance, tmpl, parent, &Dialog::StaticDlgProc, reinterpret_cast<LPARAM>(this));
    return hwnd != nullptr && hwnd == hwnd_;
}

void Dialog::EndDialog(INT_PTR result) {
    if (!hwnd_) return;
    // A modeless dialog is only hidden: it stays registered and keeps its window.
    if (modal_) ::EndDialog(hwnd_, result);
    else ::ShowWindow(hwnd_, SW_HIDE);
}

std::string Dialog::ItemText(int id) const {
    HWND item = Item(id);
    if (!item) return std::string();
    int len = ::GetWindowTextLengthA(item);
    if (len <= 0) return std::string();
    // The buffer includes room for the terminator, and the string is then shrunk to the count
    // actually copied. For example, with a length of 5 the buffer holds 6 and becomes 5 characters
    // long after a full copy.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    int got = ::GetWindowTextA(item, &text[0], len + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

bool Dialog::SetItemText(int id, const std::string& text) {
    return ::SetDlgItemTextA(hwnd_, id, text.c_str()) != FALSE;
}

bool Dialog::OnInitDialog() { return true; }

void Dialog::OnOK() { EndDialog(IDOK); }

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

bool Dialog::OnCommand(int id, int, HWND) {
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

LRESULT Dialog::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) return OnInitDialog() ? TRUE : FALSE;
    return Wnd::WndProc(msg, wp, lp);
}

LRESULT Dialog::DefaultProc(UINT, WPARAM, LPARAM) {
    // Setting the flag makes StaticDlgProc return FALSE so the dialog manager applies its default
    // handling.
    defaulted_ = true;
    return 0;
}

INT_PTR CALLBACK Dialog::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Dialog* self;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lp);
        if (self) {
            self->Attach(hwnd);
            if (!self->modal_) {
                if (App* app = App::Get()) app->AddModeless(hwnd);
            }
        }
    } else {
        // Any message whose window holds no object in GWLP_USERDATA gets FALSE below and is left
        // to the dialog manager.
        self = reinterpret_cast<Dialog*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }
    if (!self) return FALSE;

    // The flag is saved and restored so that a message sent while Dispatch runs cannot overwrite
    // the outer message's flag.
    bool savedDefaulted = self->defaulted_;
    self->defaulted_ = false;
    LRESULT result = self->Dispatch(msg, wp, lp);
    bool handled = !self->defaulted_;
    self->defaulted_ = savedDefaulted;

    // WM_NCDESTROY is the window's last message. The dialog is unregistered and detached, and the
    // object is not touched after OnFinalMessage.
    if (msg == WM_NCDESTROY) {
        if (App* app = App::Get()) app->RemoveModeless(hwnd);
        self->Detach();
        self->OnFinalMessage();
        return FALSE;
    }
    // FALSE tells the dialog manager to do its default processing.
    if (!handled) return FALSE;
    switch (msg) {
    // These return their result directly instead of through DWLP_MSGRESULT.
    case WM_INITDIALOG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return static_cast<INT_PTR>(result);
    // Every other handled message passes its result through DWLP_MSGRESULT and returns TRUE.
    default: ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result); return TRUE;
    }
}

}  // namespace win
