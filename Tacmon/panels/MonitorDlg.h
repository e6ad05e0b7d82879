// The "Monitor Settings" panel (template 135): three dependent drop-down
// lists for screen area (1051), colours (1050) and refresh rate (1049). OK
// switches to the chosen mode, which the user must confirm within 15
// seconds; Cancel changes nothing. A modeless child dialog of the main view
// on the panel picture, like the other setting panels.
#pragma once

#include <windows.h>

#include "Tacmon/panels/PanelDialog.h"

class DisplayModeSettings;
class GraphicsCard;

class MonitorDlg : public PanelDialog {
public:
    explicit MonitorDlg(PanelHost* host);
    ~MonitorDlg() override;

    // Called each time the panel is opened: fills the lists through the
    // facade's display-mode object (empty lists when the facade has none).
    void InitPanel(GraphicsCard* card);
    // The same with a display-mode object of its own.
    void InitPanel(DisplayModeSettings* modes);

    // OK: after 200 ms switch to the selected mode (with confirmation), close
    // the panel and shut the doors; with nothing selected it says so and the
    // panel stays open, and a mode the display refused is reported. Cancel:
    // close and shut the doors.
    void OnOK() override;
    void OnCancel() override;

    // The pause before the switch (tests shorten it).
    void SetSwitchDelay(DWORD milliseconds) { switchDelay = milliseconds; }

protected:
    bool OnCommand(int id, int code, HWND control) override;

private:
    void Detach();
    // A warning with string `text` of the language module.
    void Tell(UINT text);

    DisplayModeSettings* modes = nullptr;
    DWORD switchDelay = 200;
};
