// Common base of the setting panels: a modeless child dialog of the main view
// on the skin's panel picture. When its window is made it binds its controls
// to the controls that draw over the picture (texts, check boxes, track bars,
// two-thumb range controls, icon buttons with OK's and Cancel's icons).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "Include/base/Rounding.h"
#include <vector>

#include "Include/controls/BkDialog.h"
#include "Include/win/Handles.h"
#include "Include/controls/CheckBox.h"
#include "Include/controls/IconButton.h"
#include "Include/controls/TSliderCtrl.h"
#include "Include/controls/TStatic.h"
#include "Include/controls/TriSliderCtrl.h"

class PanelHost;

class PanelDialog : public BkDialog {
public:
    PanelDialog(UINT templateId, PanelHost* host);
    ~PanelDialog() override;

    // Creates the panel (hidden) as a child of `parent` from the template of
    // the current resource source.
    bool CreatePanel(HWND parent);
    // The same from a template in memory (locked from a language module).
    bool CreatePanelFrom(const DLGTEMPLATE* tmpl, HWND parent, HINSTANCE module);
    // Shows the panel.
    void Open() { ::ShowWindow(hwnd_, SW_SHOW); }
    // Hides the panel (the dialog ends with result 0) without touching the doors.
    void ClosePanel() { EndDialog(0); }
    // Moves the panel into `area` (the view's client coordinates) and lays
    // its controls out for that size: places scaled, the font made smaller
    // when the panel had to shrink, the title fitted to its text.
    void FitInto(const RECT& area);

    // The bound controls by identifier (null when the panel has no such control).
    TStatic* Text(int id) const;
    CheckBox* Check(int id) const;
    TSliderCtrl* Slider(int id) const;
    CTriSliderCtrl* Range(int id) const;
    IconButton* Button(int id) const;

    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    // Sets a text control's text (redrawing what is under it).
    void SetLabel(int id, const std::string& text);
    // Enables or disables each control of `ids` that the panel has.
    void EnableControls(std::initializer_list<int> ids, bool enable);

protected:
    bool OnInitDialog() override;
    // Hides the panel with `result` and shuts the doors.
    void CloseAndShutDoors(INT_PTR result);

    PanelHost* host;

private:
    void BindControls();
    win::Wnd* Find(int id) const;

    std::vector<std::unique_ptr<win::Wnd>> controls_;
    std::map<int, win::Wnd*> byId_;
    win::AutoFont font_;       // the panel's font when it had to shrink
    win::AutoFont titleFont_;  // the title's when its text needs a smaller one
};

// Fahrenheit of whole degrees Celsius, truncated: C x 1.8 + 32.
int Fahrenheit(int celsius);
// "%d C/ %d F".
std::string CelsiusText(int celsius);
