// The "Overclocking Settings" panel: two vertical sliders for the core and
// memory clocks (the top end is the highest clock), Default, Apply, the
// "Load setting on startup" check box, OK and Cancel. A modeless child
// dialog of the main view on the panel picture, created once from template
// 139 (CreatePanel), like the other setting panels.
#pragma once

#include <windows.h>

#include <string>

#include "Tacmon/clock/ClockSlider.h"
#include "Tacmon/panels/PanelDialog.h"
#include "adapter/StartupClocks.h"

class ClockPanelHost;
class GraphicsCard;

class VGADlg : public PanelDialog {
public:
    explicit VGADlg(ClockPanelHost* host);
    ~VGADlg() override;

    // Called each time the panel is opened: slider ranges from the clock
    // bounds, positions and texts from the current clocks, the check box
    // from the start-up setting; Apply disabled, OK and the check box
    // enabled, whatever state an earlier opening was left in.
    void InitPanel(GraphicsCard* card);

    // The button handlers (also reached through WM_COMMAND).
    void OnDefault();
    void OnApply();
    void OnOK() override;
    void OnCancel() override;

    bool GetSavedLoadOnStartup() const { return savedLoadOnStartup; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnSliderMoved(HWND slider);
    // Shows both clocks in the texts and moves the sliders to them.
    void ShowClocks(uint16_t core, uint16_t mem);
    void ShowCurrentClocks();
    // Shows what the card reported from the last clock change, if anything.
    void ShowFailure();
    void StoreCheckBox();
    // Tells the user that Windows refused the start-up setting.
    void WarnNotStored();
    // A string of the language module (or the program's own table).
    std::string PanelString(UINT id) const;
    bool IsChecked() const;
    void SetChecked(bool checked);
    void SetText(int id, unsigned value);
    void EnableItem(int id, bool enable);
    // The user's answer to the overclocking warning: true for Yes.
    bool ConfirmOverclock();

    ClockPanelHost* clockHost;
    GraphicsCard* card = nullptr;
    ClockSlider core;
    ClockSlider mem;
    bool savedLoadOnStartup = false;
    // The start-up settings as stored when the panel was opened; Cancel
    // puts them back exactly.
    bool openedLoadOnStartup = false;
    StartupClocks openedClocks;
};
