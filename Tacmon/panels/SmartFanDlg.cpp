/*
 * Shows and edits the temperature control of fan 1. Show binds the fan from the host's monitor and
 * loads its high and low temperatures into the two-thumb range control, and WndProc keeps the
 * Celsius labels in step while the thumbs move. OnOK writes the thumbs and the enable box back to
 * the fan. Default loads the fan's defaults through the monitor and closes with IDCANCEL.
 */
#include "Tacmon/panels/SmartFanDlg.h"

#include "Tacmon/panels/PanelHost.h"
#include "VGA/VgaMonitor.h"
#include "Tacmon/res/resource_panels.h"

namespace {

// Clamps to what uint8_t holds: 300 becomes 255 and -5 becomes 0.
uint8_t Degrees(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

}  // namespace

SmartFanDlg::SmartFanDlg(PanelHost* panelHost) : PanelDialog(IDD_SMARTFAN, panelHost) {}

SmartFanDlg::~SmartFanDlg() {}

void SmartFanDlg::Show(UINT) {
    VgaMonitor* monitor = host ? host->Monitor() : nullptr;
    m_item = monitor ? monitor->GetFan(1) : nullptr;
    // Without a host, monitor or fan, m_item stays null and the controls keep what they last
    // showed; OnOK then writes nothing to a fan.
    if (!m_item) return;

    uint8_t hi = 0, low = 0;
    m_item->GetTemps(hi, low);
    if (CTriSliderCtrl* range = Range(IDC_FAN_RANGE)) {
        // The reference temperature's bounds; a fan without a valid
        // reference keeps the range the control had.
        const int r = m_item->GetReferenceTempItem();
        // Only reference items 1 and 2 are looked up; any other value leaves the range the control
        // already had.
        if (VMTemperature* reference = (r == 1 || r == 2) ? monitor->GetTemperature(r) : nullptr) {
            double hb = 0, lb = 0;
            reference->GetBounds(hb, lb);
            range->SetRange(WholePart(lb), WholePart(hb));
        }
        range->SetHigh(hi);
        range->SetLow(low);
        ::InvalidateRect(range->hwnd(), nullptr, FALSE);
    }
    ShowTemps(hi, low);
    SetChecked(IDC_FAN_ENABLE, m_item->IsSmartFanEnabled());
}

void SmartFanDlg::ShowTemps(int high, int low) {
    SetLabel(IDC_FAN_HIGH, CelsiusText(high));
    SetLabel(IDC_FAN_LOW, CelsiusText(low));
}

LRESULT SmartFanDlg::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The range control reports thumb moves as WM_VSCROLL with its own window in lp; messages from
    // other sources go to PanelDialog.
    if (msg == WM_VSCROLL && lp != 0 && reinterpret_cast<HWND>(lp) == Item(IDC_FAN_RANGE)) {
        if (CTriSliderCtrl* range = Range(IDC_FAN_RANGE)) ShowTemps(range->GetHigh(), range->GetLow());
        return 0;
    }
    return PanelDialog::WndProc(msg, wp, lp);
}

bool SmartFanDlg::OnCommand(int id, int code, HWND control) {
    if (id == IDC_PANEL_DEFAULT && (code == BN_CLICKED || code == 0)) {
        OnDefault();
        return true;
    }
    return PanelDialog::OnCommand(id, code, control);
}

void SmartFanDlg::OnOK() {
    if (m_item) {
        if (CTriSliderCtrl* range = Range(IDC_FAN_RANGE))
            m_item->SetTemps(Degrees(range->GetHigh()), Degrees(range->GetLow()));
        m_item->SetSmartFanEnabled(IsChecked(IDC_FAN_ENABLE));
    }
    CloseAndShutDoors(IDOK);
}

void SmartFanDlg::OnCancel() { CloseAndShutDoors(IDCANCEL); }

void SmartFanDlg::OnDefault() {
    VgaMonitor* monitor = host ? host->Monitor() : nullptr;
    // The defaults are loaded without any of the panel's edits, and closing with IDCANCEL discards
    // those edits.
    if (monitor) monitor->LoadItemDefault(monitor->GetFan(1));
    CloseAndShutDoors(IDCANCEL);
}
