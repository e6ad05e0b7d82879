// A setting panel as the main view hosts it: a modeless child dialog created
// once at start, prepared and shown when its element is clicked, hidden
// again by the view or by its own OK and Cancel.
#pragma once

#include <windows.h>

#include <string>

class SettingPanel {
public:
    virtual ~SettingPanel() {}

    // Creates the panel, hidden, as a child of `parent` from the template
    // `tmpl` (locked from the language module or the program), with
    // `instance` as the dialog's module; a null `tmpl` takes the panel's
    // template from the current resource source.
    virtual bool Create(HWND parent, const DLGTEMPLATE* tmpl, HINSTANCE instance) = 0;
    // The skin's "DialogBmp" picture as the panel's background (empty: none).
    virtual void SetBackground(const std::string& bitmap) { (void)bitmap; }
    // Moves the panel into `area` of its parent and lays it out for that size.
    virtual void Place(const RECT& area) = 0;
    // Called before the panel is shown by element `commandId`.
    virtual void Prepare(int commandId) = 0;
    virtual HWND Window() const = 0;
    // Ends the panel with result 0, which hides it.
    virtual void Close() = 0;
};
