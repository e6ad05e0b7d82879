// The "Temperature Warning" panel (template 138): the high limit of one
// temperature item on a vertical track bar (the top end is the highest
// limit), its value in C and F, and the beeper and shutdown switches.
#pragma once

#include "Tacmon/panels/PanelDialog.h"

class VMItem;

class TempDlg : public PanelDialog {
public:
    explicit TempDlg(PanelHost* host);
    ~TempDlg() override;

    // Binds the item of the clicked readout (5103: temperature 1, 5104:
    // temperature 2, anything else: none) and shows its settings. Without
    // an item the controls are disabled, so no edit can be lost. (Showing
    // the window is Open's task.)
    void Show(UINT command);
    VMItem* GetItem() const { return m_item; }

    void OnOK() override;
    void OnCancel() override;
    void OnDefault();

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnSliderMoved();
    void ShowLimit(int celsius);

    VMItem* m_item = nullptr;
};
