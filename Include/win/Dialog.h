// Dialog base: modal and modeless dialogs from dialog templates. Templates
// are looked up in the current resource source (the language module while
// one is selected, else the program), so a language module can supply them.
#pragma once

#include "Include/win/Wnd.h"

namespace win {

class Dialog : public Wnd {
public:
    explicit Dialog(UINT templateId = 0);
    ~Dialog() override;

    UINT TemplateId() const { return templateId_; }

    // Modal: runs until EndDialog and returns its result, or -1 when the
    // template cannot be found or the dialog cannot be created.
    INT_PTR DoModal(HWND parent);
    // Modal, from a template already in memory (for example one built at run
    // time). Same results as DoModal.
    INT_PTR DoModalIndirect(const DLGTEMPLATE* tmpl, HWND parent, HINSTANCE instance = nullptr);
    // Modeless, from the template of the current resource source.
    bool Create(HWND parent);
    // Modeless, from a template already in memory (for example one locked
    // from a module that is not the current resource source).
    bool CreateIndirect(const DLGTEMPLATE* tmpl, HWND parent, HINSTANCE instance = nullptr);

    bool IsModal() const { return modal_; }
    // Modal: ends the dialog with `result`. Modeless: hides it.
    void EndDialog(INT_PTR result);

    std::string ItemText(int id) const;
    bool SetItemText(int id, const std::string& text);

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

protected:
    // Return true to let the dialog manager set the focus to the first
    // control, false when the handler set the focus itself.
    virtual bool OnInitDialog();
    virtual void OnOK();      // EndDialog(IDOK)
    virtual void OnCancel();  // EndDialog(IDCANCEL)
    // IDOK and IDCANCEL go to OnOK/OnCancel; override and call the base for
    // the others.
    bool OnCommand(int id, int code, HWND control) override;

    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // Marks the message as not handled: the dialog manager does its default.
    LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    UINT templateId_;
    bool modal_ = false;
    bool defaulted_ = false;
};

}  // namespace win
