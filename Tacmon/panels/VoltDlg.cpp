/*
 * Edits one voltage item of the host's monitor. Show binds voltage 1 to 4 from the clicked command
 * and fills the level track bar, the two-thumb range in hundredths of a volt and the switches.
 * Moving either control updates m_level or the limit labels, and OnOK writes the labels' volts,
 * the switches and m_level to the item. One class serves three templates; OnInitDialog keeps the
 * template's title so that a borrowed title is undone on the next Show.
 */
#include "Tacmon/panels/VoltDlg.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Tacmon/panels/PanelHost.h"
#include "VGA/VgaMonitor.h"
#include "Tacmon/res/resource_panels.h"

// Rounds to the nearest hundredth rather than truncating, so 1.15 V gives 115.
int Hundredths(double volts) { return NearestUp(volts * 100.0); }

namespace {

std::string Volts(double value) {
    char text[32];
    // Two decimals: 1.2 becomes "1.20". OnOK parses this text back, so stored limits are in whole
    // hundredths.
    std::snprintf(text, sizeof text, "%1.2f", value);
    return text;
}

}  // namespace

VoltDlg::VoltDlg(UINT templateId, PanelHost* panelHost) : PanelDialog(templateId, panelHost) {}

VoltDlg::~VoltDlg() {}

bool VoltDlg::OnInitDialog() {
    PanelDialog::OnInitDialog();
    m_item = nullptr;
    // Read once, while the label still shows the template's own text.
    m_templateTitle = ItemText(IDC_PANEL_TITLE);
    return true;
}

void VoltDlg::EnableLevel(bool enable) {
    if (HWND level = Item(IDC_VOLT_LEVEL)) ::EnableWindow(level, enable ? TRUE : FALSE);
}

void VoltDlg::Show(UINT command) {
    VgaMonitor* monitor = host ? host->Monitor() : nullptr;
    m_item = nullptr;
    // Subtracting 5105 maps the commands to voltages: 5106 gives 1 and 5108 gives 3.
    if (monitor && command >= 5106 && command <= 5109) m_item = monitor->GetVoltage(static_cast<int>(command - 5105));
    // Voltages 1 and 2 have panels of their own; the others borrow one and
    // show their own name on it.
    const bool borrowed = m_item && command >= 5108 && !m_item->GetName().empty();
    // Without a borrowed name the template's title is restored, which clears a name shown by an
    // earlier opening.
    SetLabel(IDC_PANEL_TITLE, borrowed ? m_item->GetName() : m_templateTitle);
    EnableControls({IDC_VOLT_RANGE, IDC_VOLT_BEEP, IDC_VOLT_SHUTDOWN, IDC_PANEL_DEFAULT}, m_item != nullptr);
    if (!m_item) {
        // Nothing of an earlier item stays on show.
        EnableLevel(false);
        SetLabel(IDC_VOLT_HIGH, "");
        SetLabel(IDC_VOLT_LOW, "");
        SetChecked(IDC_VOLT_BEEP, false);
        SetChecked(IDC_VOLT_SHUTDOWN, false);
        return;
    }

    // Level: the highest level at the top of the track bar. Without level
    // control OK applies the item's own level again, never one left over
    // from an earlier opening.
    m_level = m_item->GetCurrentLevel();
    if (m_item->IsLevelEnabled()) {
        const int n = m_item->GetLevelNum();
        if (n > 0) {
            EnableLevel(true);
            if (TSliderCtrl* slider = Slider(IDC_VOLT_LEVEL)) {
                slider->SetRange(0, n - 1);
                slider->SetTicFreq(1);
                // Mirrored like the temperature bar: with n = 4 and level 1 the position is 4 - 1
                // - 1 = 2, and OnLevelMoved turns 2 back into 1.
                slider->SetPos(n - m_level - 1);
            }
        } else {
            // An item that claims level control but reports no levels has level control switched
            // off.
            m_item->SetLevelEnabled(false);
            EnableLevel(false);
        }
    } else {
        EnableLevel(false);
    }

    double hb = 0, lb = 0, hl = 0, ll = 0;
    m_item->GetBounds(hb, lb);
    m_item->GetLimits(hl, ll);
    if (CTriSliderCtrl* range = Range(IDC_VOLT_RANGE)) {
        range->SetRange(Hundredths(lb), Hundredths(hb));
        range->SetHigh(Hundredths(hl));
        range->SetLow(Hundredths(ll));
        ::InvalidateRect(range->hwnd(), nullptr, FALSE);
    }
    ShowLimits(hl, ll);
    SetChecked(IDC_VOLT_BEEP, m_item->IsBeepEnabled());
    SetChecked(IDC_VOLT_SHUTDOWN, m_item->IsShutDownEnabled());
}

void VoltDlg::ShowLimits(double hi, double lo) {
    SetLabel(IDC_VOLT_HIGH, Volts(hi));
    SetLabel(IDC_VOLT_LOW, Volts(lo));
}

void VoltDlg::OnLevelMoved() {
    TSliderCtrl* slider = Slider(IDC_VOLT_LEVEL);
    if (!slider || !m_item) return;
    const int n = m_item->GetLevelNum();
    const int level = n - slider->GetPos() - 1;
    // A position past n - 1 would give a negative level; it is clamped to 0.
    m_level = static_cast<uint8_t>(level < 0 ? 0 : level);
}

void VoltDlg::OnRangeMoved() {
    CTriSliderCtrl* range = Range(IDC_VOLT_RANGE);
    if (!range) return;
    // Positions are hundredths, so 115 shows as "1.15".
    ShowLimits(range->GetHigh() / 100.0, range->GetLow() / 100.0);
}

LRESULT VoltDlg::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VSCROLL && lp != 0) {
        HWND from = reinterpret_cast<HWND>(lp);
        if (from == Item(IDC_VOLT_LEVEL)) {
            OnLevelMoved();
            return 0;
        }
        if (from == Item(IDC_VOLT_RANGE)) {
            OnRangeMoved();
            return 0;
        }
    }
    return PanelDialog::WndProc(msg, wp, lp);
}

bool VoltDlg::OnCommand(int id, int code, HWND control) {
    if (id == IDC_PANEL_DEFAULT && (code == BN_CLICKED || code == 0)) {
        OnDefault();
        return true;
    }
    return PanelDialog::OnCommand(id, code, control);
}

void VoltDlg::OnOK() {
    if (m_item) {
        // These labels hold the item's limits from Show or the thumbs from OnRangeMoved; atof
        // gives 0 for text it cannot read.
        const double hi = std::atof(ItemText(IDC_VOLT_HIGH).c_str());
        const double lo = std::atof(ItemText(IDC_VOLT_LOW).c_str());
        m_item->SetLimits(hi, lo);
        m_item->WriteLimits();
        m_item->SetBeep(IsChecked(IDC_VOLT_BEEP));
        m_item->SetShutDown(IsChecked(IDC_VOLT_SHUTDOWN));
        m_item->SetWarning(true);
        // Does nothing for an item without level control.
        m_item->SetLevel(m_level);
    }
    CloseAndShutDoors(IDOK);
}

void VoltDlg::OnCancel() { CloseAndShutDoors(IDCANCEL); }

void VoltDlg::OnDefault() {
    if (m_item) {
        if (VgaMonitor* monitor = host ? host->Monitor() : nullptr) {
            monitor->LoadItemDefault(m_item);
            m_item->WriteLimits();
        }
    }
    // The defaults are written at once; IDCANCEL then drops the remaining edits, including the
    // level.
    CloseAndShutDoors(IDCANCEL);
}
