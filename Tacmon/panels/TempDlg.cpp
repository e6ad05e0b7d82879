/*
 * Edits one temperature item's high limit and its warning switches. Show picks temperature 1 or 2
 * from the clicked command, puts the limit on a mirrored track bar and sets the switches. Moving
 * the bar rewrites the value label, and OnOK reads that label back as the new limit. The label
 * therefore carries the value from the bar to OnOK.
 */
#include "Tacmon/panels/TempDlg.h"

#include <cstdio>
#include <cstdlib>

#include "Tacmon/panels/PanelHost.h"
#include "VGA/VgaMonitor.h"
#include "Tacmon/res/resource_panels.h"

TempDlg::TempDlg(PanelHost* panelHost) : PanelDialog(IDD_TEMP, panelHost) {}

TempDlg::~TempDlg() {}

bool TempDlg::OnInitDialog() {
    PanelDialog::OnInitDialog();
    // No item is bound until Show runs.
    m_item = nullptr;
    return true;
}

void TempDlg::Show(UINT command) {
    VgaMonitor* monitor = host ? host->Monitor() : nullptr;
    m_item = nullptr;
    if (monitor && command == 5103) m_item = monitor->GetTemperature(1);
    else if (monitor && command == 5104) m_item = monitor->GetTemperature(2);
    EnableControls({IDC_TEMP_SLIDER, IDC_TEMP_BEEP, IDC_TEMP_SHUTDOWN, IDC_PANEL_DEFAULT}, m_item != nullptr);
    if (!m_item) {
        // Nothing of an earlier item stays on show.
        SetLabel(IDC_TEMP_VALUE, "");
        SetLabel(IDC_TEMP_TEXT, "");
        SetChecked(IDC_TEMP_BEEP, false);
        SetChecked(IDC_TEMP_SHUTDOWN, false);
        return;
    }

    double hb = 0, lb = 0, hl = 0, ll = 0;
    m_item->GetBounds(hb, lb);
    m_item->GetLimits(hl, ll);
    const int high = WholePart(hb), low = WholePart(lb), limit = WholePart(hl);
    // The track bar's top is its minimum: the position is mirrored so the
    // high end shows at the top.
    if (TSliderCtrl* slider = Slider(IDC_TEMP_SLIDER)) {
        slider->SetRange(low, high);
        slider->SetTicFreq(10);
        // Mirrored position: with bounds 30 to 110 and limit 90 the position is 110 + 30 - 90 =
        // 50, and the top position 30 stands for 110.
        slider->SetPos(high + low - limit);
    }
    ShowLimit(limit);
    SetChecked(IDC_TEMP_BEEP, m_item->IsBeepEnabled());
    SetChecked(IDC_TEMP_SHUTDOWN, m_item->IsShutDownEnabled());
}

void TempDlg::ShowLimit(int celsius) {
    char text[16];
    // Sixteen bytes hold any int with its sign and terminator.
    std::snprintf(text, sizeof text, "%d", celsius);
    SetLabel(IDC_TEMP_VALUE, text);
    SetLabel(IDC_TEMP_TEXT, CelsiusText(celsius));
}

void TempDlg::OnSliderMoved() {
    TSliderCtrl* slider = Slider(IDC_TEMP_SLIDER);
    if (!slider) return;
    // This reverses the mirroring in Show: position 50 on a 30 to 110 bar gives 110 + 30 - 50 =
    // 90.
    ShowLimit(slider->GetRangeMax() + slider->GetRangeMin() - slider->GetPos());
}

LRESULT TempDlg::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VSCROLL && lp != 0 && reinterpret_cast<HWND>(lp) == Item(IDC_TEMP_SLIDER)) {
        OnSliderMoved();
        return 0;
    }
    return PanelDialog::WndProc(msg, wp, lp);
}

bool TempDlg::OnCommand(int id, int code, HWND control) {
    if (id == IDC_PANEL_DEFAULT && (code == BN_CLICKED || code == 0)) {
        OnDefault();
        return true;
    }
    return PanelDialog::OnCommand(id, code, control);
}

void TempDlg::OnOK() {
    if (m_item) {
        double hb = 0, lb = 0;
        m_item->GetBounds(hb, lb);
        // The limit comes from the value label that ShowLimit last wrote, not from the bar; text
        // atoi cannot read gives 0.
        const int hi = std::atoi(ItemText(IDC_TEMP_VALUE).c_str());
        // The low limit is the lowest the item allows.
        m_item->SetLimits(hi, lb);
        // The limits are written only after both are set, so the write carries the new pair.
        m_item->WriteLimits();
        m_item->SetBeep(IsChecked(IDC_TEMP_BEEP));
        m_item->SetShutDown(IsChecked(IDC_TEMP_SHUTDOWN));
        // Confirming the panel switches the item's warnings on.
        m_item->SetWarning(true);
    }
    CloseAndShutDoors(IDOK);
}

void TempDlg::OnCancel() { CloseAndShutDoors(IDCANCEL); }

void TempDlg::OnDefault() {
    if (m_item) {
        if (VgaMonitor* monitor = host ? host->Monitor() : nullptr) {
            monitor->LoadItemDefault(m_item);
            m_item->WriteLimits();
        }
    }
    // The defaults are written at once, while closing with IDCANCEL drops the unsaved switch
    // changes.
    CloseAndShutDoors(IDCANCEL);
}
