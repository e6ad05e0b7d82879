/*
 * Drives the overclocking panel. InitPanel loads slider ranges, clocks and the start-up flag from
 * the card each time the panel opens. A slider move only updates its text and locks OK and the
 * check box. Default and Apply write clocks to the card and unlock them again, and Cancel puts
 * back the start-up settings recorded at opening. Until InitPanel runs, card is null and both
 * ranges are empty; every string comes through PanelString.
 */
#include "Tacmon/clock/VGADlg.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "Tacmon/clock/ClockPanelHost.h"
#include "adapter/GraphicsCard.h"
#include "Tacmon/app/LayerFailure.h"
#include "Include/base/MsgHandle.h"
#include "Include/base/ResourceManager.h"
#include "Tacmon/res/resource_clock.h"
#include "Tacmon/res/resource_panels.h"

namespace {

std::string Number(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

// Range first, then position: the trackbar keeps its position inside the range it holds, so the
// position must come after the new bounds. Only the last call repaints, and tics are drawn every
// 10 units.
void SetupSlider(HWND slider, const ClockSlider& range, uint16_t clock) {
    if (!slider) return;
    ::SendMessageA(slider, TBM_SETRANGEMIN, FALSE, range.Lower());
    ::SendMessageA(slider, TBM_SETRANGEMAX, FALSE, range.Upper());
    ::SendMessageA(slider, TBM_SETTICFREQ, 10, 0);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, range.PositionOf(clock));
}

}  // namespace

VGADlg::VGADlg(ClockPanelHost* panelHost) : PanelDialog(IDD_VGA_OVERCLOCK, nullptr), clockHost(panelHost) {}

VGADlg::~VGADlg() = default;

bool VGADlg::OnInitDialog() {
    // Both 3D items start hidden, and InitPanel hides them again at each opening.
    PanelDialog::OnInitDialog();
    ::ShowWindow(Item(IDC_VGA_CORE_3D), SW_HIDE);
    ::ShowWindow(Item(IDC_VGA_MEM_3D), SW_HIDE);
    return true;
}

void VGADlg::InitPanel(GraphicsCard* facade) {
    card = facade;
    // Without a card every bound and clock stays 0, so both sliders are empty and both texts show
    // 0.
    uint16_t coreUpper = 0, coreLower = 0, memUpper = 0, memLower = 0;
    uint16_t coreClock = 0, memClock = 0;
    if (card) {
        card->GetClockBounds(coreUpper, coreLower, memUpper, memLower);
        card->GetCurrentClocks(coreClock, memClock);
    }
    core = ClockSlider(coreUpper, coreLower);
    mem = ClockSlider(memUpper, memLower);
    SetupSlider(Item(IDC_VGA_CORE_SLIDER), core, coreClock);
    SetupSlider(Item(IDC_VGA_MEM_SLIDER), mem, memClock);
    SetText(IDC_VGA_CORE_TEXT, coreClock);
    SetText(IDC_VGA_MEM_TEXT, memClock);

    // The opening values are kept apart from savedLoadOnStartup so that Cancel can restore them
    // after Default or Apply has changed the stored setting.
    savedLoadOnStartup = card && card->GetLoadOnStartup();
    openedLoadOnStartup = savedLoadOnStartup;
    openedClocks = StartupClocks::Read();
    SetChecked(savedLoadOnStartup);
    // A panel hidden by another element after a slider move (without Cancel)
    // must not reopen with OK and the check box disabled.
    EnableItem(IDC_VGA_APPLY, false);
    EnableItem(IDOK, true);
    EnableItem(IDC_VGA_LOAD_ON_STARTUP, true);
    ::ShowWindow(Item(IDC_VGA_CORE_3D), SW_HIDE);
    ::ShowWindow(Item(IDC_VGA_MEM_3D), SW_HIDE);
}

bool VGADlg::OnCommand(int id, int code, HWND control) {
    if (code == BN_CLICKED || code == 0) {
        if (id == IDC_VGA_DEFAULT) {
            OnDefault();
            return true;
        }
        if (id == IDC_VGA_APPLY) {
            OnApply();
            return true;
        }
    }
    return PanelDialog::OnCommand(id, code, control);
}

LRESULT VGADlg::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // For a trackbar, lp carries the sending control; 0 means the window's own scroll bar, which
    // is left to the base class.
    if (msg == WM_VSCROLL && lp != 0) {
        HWND slider = reinterpret_cast<HWND>(lp);
        if (slider == Item(IDC_VGA_CORE_SLIDER) || slider == Item(IDC_VGA_MEM_SLIDER)) {
            OnSliderMoved(slider);
            return 0;
        }
    }
    return PanelDialog::WndProc(msg, wp, lp);
}

void VGADlg::OnSliderMoved(HWND slider) {
    // The card is untouched here; OK and the check box stay disabled until Default or Apply
    // enables them again.
    const int position = static_cast<int>(::SendMessageA(slider, TBM_GETPOS, 0, 0));
    if (slider == Item(IDC_VGA_CORE_SLIDER)) SetText(IDC_VGA_CORE_TEXT, core.ClockAt(position));
    else SetText(IDC_VGA_MEM_TEXT, mem.ClockAt(position));
    EnableItem(IDC_VGA_APPLY, true);
    EnableItem(IDOK, false);
    EnableItem(IDC_VGA_LOAD_ON_STARTUP, false);
}

void VGADlg::OnDefault() {
    // Like Apply, the start-up flag is cleared and stored before any clock is written.
    SetChecked(false);
    StoreCheckBox();

    uint16_t currentCore = 0, currentMem = 0, defaultCore = 0, defaultMem = 0;
    if (card) {
        card->GetCurrentClocks(currentCore, currentMem);
        card->GetDefaultClocks(defaultCore, defaultMem);
    }
    // changed tells SetClocks whether the defaults differ from the clocks in force now.
    const bool changed = !(currentCore == defaultCore && currentMem == defaultMem);
    // The defaults are shown before the write, so when SetClocks fails the texts and sliders keep
    // showing them while Apply and OK keep their states.
    ShowClocks(defaultCore, defaultMem);
    const bool set = card && card->SetClocks(defaultCore, defaultMem, changed);
    ShowFailure();
    if (set) {
        EnableItem(IDC_VGA_APPLY, false);
        EnableItem(IDOK, true);
        EnableItem(IDC_VGA_LOAD_ON_STARTUP, true);
        ShowCurrentClocks();
    }
    // The check box is enabled whether or not the write succeeded.
    EnableItem(IDC_VGA_LOAD_ON_STARTUP, true);
}

void VGADlg::OnApply() {
    SetChecked(false);
    StoreCheckBox();

    uint16_t currentCore = 0, currentMem = 0;
    if (card) card->GetCurrentClocks(currentCore, currentMem);
    const uint16_t wantedCore =
        core.ClockAt(static_cast<int>(::SendMessageA(Item(IDC_VGA_CORE_SLIDER), TBM_GETPOS, 0, 0)));
    const uint16_t wantedMem =
        mem.ClockAt(static_cast<int>(::SendMessageA(Item(IDC_VGA_MEM_SLIDER), TBM_GETPOS, 0, 0)));
    // Compared before any write, so changed reflects the clocks in force when Apply was pressed.
    const bool changed = !(wantedCore == currentCore && wantedMem == currentMem);
    if (clockHost) clockHost->RepaintMainWindow();

    uint16_t defaultCore = 0, defaultMem = 0;
    if (card) card->GetDefaultClocks(defaultCore, defaultMem);
    bool go = true;
    // Each clock is tested against its own default; answering No leaves the card as it is, but the
    // texts and sliders are still reset to the current clocks below.
    if (ClockSlider::IsOverclock(wantedCore, defaultCore) || ClockSlider::IsOverclock(wantedMem, defaultMem))
        go = ConfirmOverclock();
    if (go && card) card->SetClocks(wantedCore, wantedMem, changed);
    ShowFailure();

    ShowCurrentClocks();
    EnableItem(IDC_VGA_APPLY, false);
    EnableItem(IDOK, true);
    EnableItem(IDC_VGA_LOAD_ON_STARTUP, true);
    // The part of the main window under the panel is invalidated first; the panel then stays
    // hidden while the doors close and open again.
    if (clockHost) clockHost->InvalidateUnder(hwnd_);
    ::ShowWindow(hwnd_, SW_HIDE);
    if (clockHost) {
        clockHost->SetDoors(false);
        clockHost->SetDoors(true);
    }
    ::ShowWindow(hwnd_, SW_SHOW);
}

void VGADlg::OnOK() {
    // OK keeps the start-up flag that the check box stored; unlike Cancel, it restores nothing.
    StoreCheckBox();
    EndDialog(IDOK);
    if (clockHost) clockHost->SetDoors(false);
}

void VGADlg::OnCancel() {
    EndDialog(IDCANCEL);
    // The start-up settings go back to what was stored at the opening: the
    // clocks stored then, not the clocks in force now.
    if (card && card->SetLoadOnStartup(openedLoadOnStartup)) openedClocks.Restore();
    savedLoadOnStartup = openedLoadOnStartup;
    SetChecked(savedLoadOnStartup);
    EnableItem(IDC_VGA_APPLY, false);
    EnableItem(IDOK, true);
    EnableItem(IDC_VGA_LOAD_ON_STARTUP, true);
    if (clockHost) clockHost->SetDoors(false);
}

void VGADlg::ShowClocks(uint16_t coreClock, uint16_t memClock) {
    SetText(IDC_VGA_CORE_TEXT, coreClock);
    SetText(IDC_VGA_MEM_TEXT, memClock);
    ::SendMessageA(Item(IDC_VGA_CORE_SLIDER), TBM_SETPOS, TRUE, core.PositionOf(coreClock));
    ::SendMessageA(Item(IDC_VGA_MEM_SLIDER), TBM_SETPOS, TRUE, mem.PositionOf(memClock));
}

void VGADlg::ShowFailure() {
    // Called right after each clock write; a result without failure shows nothing.
    if (card) ShowLayerFailure(card->TakeFailure(), [this](UINT id) { return PanelString(id); });
}

void VGADlg::ShowCurrentClocks() {
    uint16_t coreClock = 0, memClock = 0;
    if (card) card->GetCurrentClocks(coreClock, memClock);
    ShowClocks(coreClock, memClock);
}

void VGADlg::StoreCheckBox() {
    const bool checked = IsChecked();
    if (!card) {
        savedLoadOnStartup = checked;
        return;
    }
    const bool stored = card->SetLoadOnStartup(checked);
    // The box shows what the registry holds, whatever was asked.
    savedLoadOnStartup = card->GetLoadOnStartup();
    SetChecked(savedLoadOnStartup);
    // Warns only when the write failed and the stored flag differs from what was asked; a failed
    // write that left the flag as asked stays silent.
    if (!stored && savedLoadOnStartup != checked) WarnNotStored();
}

std::string VGADlg::PanelString(UINT id) const {
    ResourceManager resources;
    const std::string path = clockHost ? clockHost->ResourcePath() : std::string();
    // A module is loaded and unloaded for every string; with no path, or a module that fails to
    // load, no table is selected and the program's own table serves.
    if (!path.empty() && resources.Load(path)) resources.Select(1);
    const std::string text = resources.LoadString(id);
    resources.Unload();
    return text;
}

void VGADlg::WarnNotStored() {
    MsgHandle(hwnd_).Warning(PanelString(IDS_STARTUP_NOT_STORED).c_str(), PanelString(IDS_VGA_WARNING_CAPTION).c_str());
}

bool VGADlg::IsChecked() const { return PanelDialog::IsChecked(IDC_VGA_LOAD_ON_STARTUP); }

void VGADlg::SetChecked(bool checked) { PanelDialog::SetChecked(IDC_VGA_LOAD_ON_STARTUP, checked); }

void VGADlg::SetText(int id, unsigned value) { SetLabel(id, Number(value)); }

void VGADlg::EnableItem(int id, bool enable) {
    if (HWND item = Item(id)) ::EnableWindow(item, enable ? TRUE : FALSE);
}

bool VGADlg::ConfirmOverclock() {
    const std::string caption = PanelString(IDS_VGA_WARNING_CAPTION);
    const std::string text = PanelString(IDS_VGA_OVERCLOCK_WARNING);
    // Question adds its own icon bits; the exclamation icon covers them.
    const int answer = MsgHandle(hwnd_).Question(text.c_str(), caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION);
    return answer == IDYES;
}
