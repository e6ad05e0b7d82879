/*
 * Drives the monitor panel's three drop-down lists through a DisplayModeSettings object it does
 * not own. InitPanel hands the lists to that object, each selection change is forwarded to it, and
 * OK asks it to apply the chosen mode. Detach releases the lists before another object is
 * attached, on OK, on Cancel and on destruction, so no object keeps lists of a panel that is gone.
 * Each warning loads its strings from the host's language module for that one message.
 */
#include "Tacmon/panels/MonitorDlg.h"

#include "display/DisplayModeSettings.h"
#include "adapter/GraphicsCard.h"
#include "Include/base/MsgHandle.h"
#include "Tacmon/panels/PanelHost.h"
#include "Include/base/ResourceManager.h"
#include "Tacmon/res/resource_monitor.h"

MonitorDlg::MonitorDlg(PanelHost* panelHost) : PanelDialog(IDD_MONITOR, panelHost) {}

MonitorDlg::~MonitorDlg() { Detach(); }

void MonitorDlg::InitPanel(GraphicsCard* card) { InitPanel(card ? card->GetModes() : nullptr); }

void MonitorDlg::InitPanel(DisplayModeSettings* displayModes) {
    // Releasing the lists from the previous object first means two objects never hold the same
    // three controls.
    Detach();
    modes = displayModes;
    if (modes) {
        modes->FillLists(Item(IDC_MON_AREA), Item(IDC_MON_COLOR), Item(IDC_MON_RATE));
        return;
    }
    // Without a mode object the lists are emptied, so no modes from an earlier card stay
    // selectable.
    for (int id : {IDC_MON_AREA, IDC_MON_COLOR, IDC_MON_RATE}) ::SendMessageA(Item(id), CB_RESETCONTENT, 0, 0);
}

bool MonitorDlg::OnCommand(int id, int code, HWND control) {
    if (code == CBN_SELCHANGE && modes) {
        switch (id) {
        case IDC_MON_AREA: modes->OnResolutionChanged(); return true;
        case IDC_MON_COLOR: modes->OnDepthChanged(); return true;
        case IDC_MON_RATE: modes->OnRateChanged(); return true;
        default: break;
        }
    }
    return PanelDialog::OnCommand(id, code, control);
}

void MonitorDlg::OnOK() {
    if (modes) {
        ::Sleep(switchDelay);
        switch (modes->Apply()) {
        case DisplayModeSettings::Applied::kNoSelection:
            // Nothing was switched: the panel stays open for a choice.
            Tell(IDS_MODE_NOT_CHOSEN);
            return;
        case DisplayModeSettings::Applied::kRefused: Tell(IDS_MODE_REFUSED); break;
        // Any other outcome closes the panel without a warning.
        default: break;
        }
    }
    Detach();
    CloseAndShutDoors(IDOK);
}

void MonitorDlg::Tell(UINT text) {
    ResourceManager resources;
    const std::string path = host ? host->ResourcePath() : std::string();
    // With no path or a failed load, the strings are read without selecting a module.
    if (!path.empty() && resources.Load(path)) resources.Select(1);
    const std::string message = resources.LoadString(text);
    const std::string caption = resources.LoadString(IDS_MODE_CAPTION);
    resources.Unload();
    MsgHandle(hwnd_).Warning(message.c_str(), caption.c_str());
}

void MonitorDlg::OnCancel() {
    Detach();
    CloseAndShutDoors(IDCANCEL);
}

void MonitorDlg::Detach() {
    if (modes) modes->DetachLists();
    modes = nullptr;
}
