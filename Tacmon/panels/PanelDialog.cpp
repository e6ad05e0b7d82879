/*
 * Base behaviour shared by every setting panel. Creation registers the common control classes.
 * OnInitDialog wraps the template's texts, buttons, check boxes, track bars and progress bars in
 * drawing controls, which are kept by identifier for typed lookup. FitInto scales every child to
 * the room the view gives the panel, shrinks the font when the panel shrank, and fits the title
 * before moving the panel itself. The two fonts it may create are owned here, because the controls
 * only borrow them.
 */
#include "Tacmon/panels/PanelDialog.h"

#include <commctrl.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Tacmon/panels/PanelHost.h"
#include "Tacmon/panels/PanelLayout.h"
#include "Include/win/CommonControls.h"
#include "Include/win/Resources.h"
#include "Tacmon/res/resource_panels.h"

// Example: 37 C gives 37 x 1.8 + 32 = 98.6, whose whole part is 98.
int Fahrenheit(int celsius) { return WholePart(celsius * 1.8 + 32.0); }

std::string CelsiusText(int celsius) {
    // 48 bytes hold two ints of up to 11 characters each plus the separators, so the text is never
    // cut.
    char text[48];
    std::snprintf(text, sizeof text, "%d C/ %d F", celsius, Fahrenheit(celsius));
    return text;
}

PanelDialog::PanelDialog(UINT templateId, PanelHost* panelHost) : BkDialog(templateId), host(panelHost) {}

PanelDialog::~PanelDialog() {}

bool PanelDialog::CreatePanel(HWND parent) {
    // The trackbar and progress classes must be registered before the template's controls of those
    // classes can be created.
    win::InitCommonControls(ICC_BAR_CLASSES | ICC_PROGRESS_CLASS);
    return Create(parent);
}

bool PanelDialog::CreatePanelFrom(const DLGTEMPLATE* tmpl, HWND parent, HINSTANCE module) {
    win::InitCommonControls(ICC_BAR_CLASSES | ICC_PROGRESS_CLASS);
    return CreateIndirect(tmpl, parent, module);
}

bool PanelDialog::OnInitDialog() {
    // Binding comes first so Button can find OK and Cancel; a missing icon resource falls back to
    // a drawn tick or cross.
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

void PanelDialog::BindControls() {
    // Only direct children are walked. A wrapper whose subclassing fails is dropped, and its
    // control stays unbound.
    for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[64] = {};
        ::GetClassNameA(child, cls, sizeof cls);
        const int id = ::GetDlgCtrlID(child);
        std::unique_ptr<win::Wnd> control;
        if (lstrcmpiA(cls, "Static") == 0) {
            auto text = std::make_unique<TStatic>();
            if (text->SubclassControl(child)) control = std::move(text);
        } else if (lstrcmpiA(cls, "Button") == 0) {
            const LONG_PTR type = ::GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK;
            // Only push buttons and two-state check boxes get wrappers; other button styles, such
            // as radio buttons or group boxes, stay unbound.
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
                auto button = std::make_unique<IconButton>();
                if (button->SubclassControl(child)) control = std::move(button);
            } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
                auto check = std::make_unique<CheckBox>();
                if (check->SubclassControl(child)) control = std::move(check);
            }
        } else if (lstrcmpiA(cls, TRACKBAR_CLASSA) == 0) {
            auto slider = std::make_unique<TSliderCtrl>();
            if (slider->SubclassControl(child)) control = std::move(slider);
        } else if (lstrcmpiA(cls, PROGRESS_CLASSA) == 0) {
            // A progress-bar control in the template is bound as the two-thumb range control.
            auto range = std::make_unique<CTriSliderCtrl>();
            if (range->SubclassControl(child)) control = std::move(range);
        }
        if (control) {
            // controls_ owns the wrappers and byId_ points into them. With a duplicate id the map
            // keeps the last control, while both wrappers stay owned.
            byId_[id] = control.get();
            controls_.push_back(std::move(control));
        }
    }
}

win::Wnd* PanelDialog::Find(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// The typed lookups return null both for an unknown id and for an id bound to a different wrapper
// type.
TStatic* PanelDialog::Text(int id) const { return dynamic_cast<TStatic*>(Find(id)); }

CheckBox* PanelDialog::Check(int id) const { return dynamic_cast<CheckBox*>(Find(id)); }

TSliderCtrl* PanelDialog::Slider(int id) const { return dynamic_cast<TSliderCtrl*>(Find(id)); }

CTriSliderCtrl* PanelDialog::Range(int id) const { return dynamic_cast<CTriSliderCtrl*>(Find(id)); }

IconButton* PanelDialog::Button(int id) const { return dynamic_cast<IconButton*>(Find(id)); }

// These act on the window by id, so they also work for buttons the binding skipped.
bool PanelDialog::IsChecked(int id) const { return ::IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }

void PanelDialog::SetChecked(int id, bool checked) {
    ::CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void PanelDialog::EnableControls(std::initializer_list<int> ids, bool enable) {
    for (int id : ids) {
        if (HWND control = Item(id)) ::EnableWindow(control, enable ? TRUE : FALSE);
    }
}

void PanelDialog::SetLabel(int id, const std::string& text) {
    // Ids without a bound text wrapper fall back to the plain window text.
    if (TStatic* label = Text(id)) label->SetText(text);
    else SetItemText(id, text);
}

void PanelDialog::CloseAndShutDoors(INT_PTR result) {
    // The dialog ends before the doors shut; ClosePanel ends it without this step.
    EndDialog(result);
    if (host) host->SetDoors(false);
}

void PanelDialog::FitInto(const RECT& area) {
    // There is nothing to lay out before the window exists.
    if (!hwnd_) return;
    RECT client;
    ::GetClientRect(hwnd_, &client);
    const SIZE room{area.right - area.left, area.bottom - area.top};
    // The client size is compared with the room: a 400x300 client in a 320x300 room gives x 0.8, y
    // 1, font 0.8.
    const PanelLayout::Scale scale = PanelLayout::ScaleFor(SIZE{client.right, client.bottom}, room);

    // The font, smaller by the same measure as the places when it must.
    HFONT font = reinterpret_cast<HFONT>(Send(WM_GETFONT));
    LOGFONTA record{};
    // known needs the whole LOGFONT to be read; without it neither the panel font nor the title is
    // changed.
    const bool known = font && ::GetObjectA(font, sizeof record, &record) == sizeof record;
    if (known && scale.font < 1) {
        record.lfHeight = PanelLayout::ScaleFontHeight(record.lfHeight, scale.font);
        // A zero width lets the font mapper pick a width to suit the new height.
        record.lfWidth = 0;
        // font_ keeps the new font alive for the panel's lifetime, replacing the one from an
        // earlier call.
        font_.Reset(::CreateFontIndirectA(&record));
        if (font_.IsValid()) font = font_.Get();
    }

    struct Placed {
        HWND hwnd;
        RECT rect;
    };
    std::vector<Placed> placed;
    Placed* title = nullptr;
    // Every child's rectangle is collected and scaled before any is moved, so the title's old
    // bottom is still known when the others are shifted below it.
    for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        // A drop-down list is placed with its list's height.
        char cls[32] = {};
        ::GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "ComboBox") == 0) {
            RECT dropped;
            // The dropped rectangle spans the edit field and the open list. A failed or empty
            // answer keeps the window's own height.
            if (::SendMessageA(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)) &&
                dropped.bottom > dropped.top)
                r.bottom = r.top + (dropped.bottom - dropped.top);
        }
        placed.push_back(Placed{child, PanelLayout::ScaleRect(r, scale)});
        // The font is sent only when it differs, and without a redraw.
        if (font && font != reinterpret_cast<HFONT>(::SendMessageA(child, WM_GETFONT, 0, 0)))
            ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    for (Placed& p : placed) {
        // If several children carry the title id, the last one wins. The pointer stays valid
        // because placed no longer grows.
        if (::GetDlgCtrlID(p.hwnd) == IDC_PANEL_TITLE) title = &p;
    }

    // The title: one line in its font or a little smaller, else lines.
    if (title && known) {
        char buffer[256] = {};
        ::GetWindowTextA(title->hwnd, buffer, sizeof buffer);
        const std::string text = buffer;
        win::WindowDC dc(title->hwnd);
        // Each trial builds a font of the asked height with the panel font's lfHeight sign, so a
        // negative height still means character height. DrawText then computes the text's size, on
        // one line when wrapWidth is 0 and word-wrapped otherwise.
        auto measure = [&](int height, int wrapWidth) {
            LOGFONTA lf = record;
            lf.lfHeight = record.lfHeight < 0 ? -height : height;
            lf.lfWidth = 0;
            win::AutoFont trial(::CreateFontIndirectA(&lf));
            // If the trial font cannot be made, the panel font measures instead.
            win::SelectObj sel(dc, trial.IsValid() ? trial.Get() : font);
            RECT need{0, 0, wrapWidth, 0};
            ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &need,
                        DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
            return SIZE{need.right - need.left, need.bottom - need.top};
        };
        const int height = static_cast<int>(std::labs(record.lfHeight));
        const RECT before = title->rect;
        const PanelLayout::TitleFit fit =
            PanelLayout::FitTitle(before.right - before.left, before.bottom - before.top, height, measure);
        // A title font is created only when FitTitle chose a smaller height; a wrapped title keeps
        // the panel's font.
        if (fit.fontHeight != height) {
            LOGFONTA lf = record;
            lf.lfHeight = record.lfHeight < 0 ? -fit.fontHeight : fit.fontHeight;
            titleFont_.Reset(::CreateFontIndirectA(&lf));
            if (titleFont_.IsValid())
                ::SendMessageA(title->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.Get()), FALSE);
        }
        // FitTitle never returns less than the control's height, so the title only grows and the
        // controls below it are squeezed into what remains.
        title->rect.bottom = title->rect.top + fit.height;
        for (Placed& p : placed) {
            if (&p != title) p.rect = PanelLayout::BelowTitle(p.rect, before.bottom, title->rect.bottom, room.cy);
        }
    }

    // All children move first, then the panel, which is also raised to the top of its siblings.
    for (const Placed& p : placed)
        ::SetWindowPos(p.hwnd, nullptr, p.rect.left, p.rect.top, p.rect.right - p.rect.left, p.rect.bottom - p.rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(hwnd_, HWND_TOP, area.left, area.top, room.cx, room.cy, SWP_NOACTIVATE);
}
