// The "Airtide Settings" panel (template 140): temperature control of fan 1
// on and off, and its high and low temperatures on a two-thumb range control
// over the reference temperature's bounds.
#pragma once

#include "Tacmon/panels/PanelDialog.h"

class VMSmartFan;

class SmartFanDlg : public PanelDialog {
public:
    explicit SmartFanDlg(PanelHost* host);
    ~SmartFanDlg() override;

    // Binds fan 1 (whatever the command) and shows its settings. (Showing
    // the window is Open's task.)
    void Show(UINT command);
    VMSmartFan* GetItem() const { return m_item; }

    void OnOK() override;
    void OnCancel() override;
    void OnDefault();

protected:
    bool OnCommand(int id, int code, HWND control) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void ShowTemps(int high, int low);

    VMSmartFan* m_item = nullptr;
};
