/*
 * Base for the setting panels. It registers the trackbar and progress classes, then creates the
 * dialog from a template id or from memory. OnInitDialog subclasses each recognised child control
 * with an object kept in controls_ and indexed by id in byId_. The typed getters look up that
 * index and cast, so they return null for an unbound id or a control of another kind. The free
 * helpers turn Celsius into label text.
 */
#include "PanelDialog.h"

#include <commctrl.h>

#include <climits>
#include <cmath>
#include <cstdio>

#include "PanelHost.h"
#include "win/Resources.h"
#include "resource_panels.h"

// Clamps instead of casting out of range: NaN gives 0, 3e9 gives INT_MAX, and 12.9 truncates to
// 12.
int WholePart(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int Fahrenheit(int celsius)
{
    // Truncates rather than rounds: 37 gives 98.6, shown as 98; -40 gives -40.
    return WholePart(celsius * 1.8 + 32.0);
}

std::string CelsiusText(int celsius)
{
    char text[48];
    // For 25 this is "25 C/ 77 F".
    std::snprintf(text, sizeof text, "%d C/ %d F", celsius, Fahrenheit(celsius));
    return text;
}

PanelDialog::PanelDialog(UINT templateId, PanelHost* panelHost) : BkDialog(templateId), host(panelHost) {}

PanelDialog::~PanelDialog() {}

bool PanelDialog::CreatePanel(HWND parent)
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    // Trackbars and progress bars are common controls; their classes must be registered before the
    // template's controls are created.
    controls.dwICC = ICC_BAR_CLASSES | ICC_PROGRESS_CLASS;
    ::InitCommonControlsEx(&controls);
    return Create(parent);
}

bool PanelDialog::CreatePanelFrom(const DLGTEMPLATE* tmpl, HWND parent, HINSTANCE module)
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_BAR_CLASSES | ICC_PROGRESS_CLASS;
    ::InitCommonControlsEx(&controls);
    return CreateIndirect(tmpl, parent, module);
}

bool PanelDialog::OnInitDialog()
{
    // Must run first: Button below looks only in the index this fills, and a missing icon falls
    // back to a drawn tick or cross.
    BindControls();
    if (IconButton* ok = Button(IDOK)) {
        HICON icon = win::LoadResIcon(IDI_PANEL_OK, 16, 16);
        ok->SetIcon(icon ? icon : MakeTickIcon());
    }
    if (IconButton* cancel = Button(IDCANCEL)) {
        HICON icon = win::LoadResIcon(IDI_PANEL_CANCEL, 16, 16);
        cancel->SetIcon(icon ? icon : MakeCrossIcon());
    }
    return true;
}

void PanelDialog::BindControls()
{
    // Visits only direct children; controls inside nested child windows get no object.
    for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[64] = {};
        ::GetClassNameA(child, cls, sizeof cls);
        const int id = ::GetDlgCtrlID(child);
        // Other classes, other button kinds, and controls whose subclassing fails stay unbound.
        std::unique_ptr<win::Wnd> control;
        if (lstrcmpiA(cls, "Static") == 0) {
            auto text = std::make_unique<TStatic>();
            if (text->SubclassControl(child))
                control = std::move(text);
        } else if (lstrcmpiA(cls, "Button") == 0) {
            // The mask keeps only the button kind, so other style bits do not matter; radio
            // buttons and group boxes are skipped.
            const LONG_PTR type = ::GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK;
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
                auto button = std::make_unique<IconButton>();
                if (button->SubclassControl(child))
                    control = std::move(button);
            } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
                auto check = std::make_unique<CheckBox>();
                if (check->SubclassControl(child))
                    control = std::move(check);
            }
        } else if (lstrcmpiA(cls, TRACKBAR_CLASSA) == 0) {
            auto slider = std::make_unique<TSliderCtrl>();
            if (slider->SubclassControl(child))
                control = std::move(slider);
        } else if (lstrcmpiA(cls, PROGRESS_CLASSA) == 0) {
            auto range = std::make_unique<CTriSliderCtrl>();
            if (range->SubclassControl(child))
                control = std::move(range);
        }
        if (control) {
            // A second child with the same id replaces the index entry, but both objects stay in
            // controls_.
            byId_[id] = control.get();
            controls_.push_back(std::move(control));
        }
    }
}

win::Wnd* PanelDialog::Find(int id) const
{
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

TStatic* PanelDialog::Text(int id) const
{
    return dynamic_cast<TStatic*>(Find(id));
}

CheckBox* PanelDialog::Check(int id) const
{
    return dynamic_cast<CheckBox*>(Find(id));
}

TSliderCtrl* PanelDialog::Slider(int id) const
{
    return dynamic_cast<TSliderCtrl*>(Find(id));
}

CTriSliderCtrl* PanelDialog::Range(int id) const
{
    return dynamic_cast<CTriSliderCtrl*>(Find(id));
}

IconButton* PanelDialog::Button(int id) const
{
    return dynamic_cast<IconButton*>(Find(id));
}

bool PanelDialog::IsChecked(int id) const
{
    // Asks the dialog, so it works whether or not a CheckBox is bound.
    return ::IsDlgButtonChecked(hwnd_, id) == BST_CHECKED;
}

void PanelDialog::SetChecked(int id, bool checked)
{
    ::CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void PanelDialog::SetLabel(int id, const std::string& text)
{
    // Falls back to the dialog item's text when no TStatic is bound to the id.
    if (TStatic* label = Text(id))
        label->SetText(text);
    else
        SetItemText(id, text);
}

void PanelDialog::CloseAndShutDoors(INT_PTR result)
{
    // The doors shut after the dialog ends; with no host, only the dialog ends.
    EndDialog(result);
    if (host)
        host->SetDoors(false);
}
