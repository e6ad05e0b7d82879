// The overclocking panel as the child of a test host window, driven as the
// user drives it; the host records what the panel asks of it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Tacmon/clock/VGADlg.h"
#include "tests/support/PanelTestHost.h"

namespace clocktest {

class OverclockPanel {
    PanelTestHost host;
    VGADlg panel;
    bool panelCreated = false;

public:
    OverclockPanel();
    ~OverclockPanel();

    bool Ok() const { return host.hwnd() != nullptr && panelCreated; }
    HWND Window() const { return host.hwnd(); }
    VGADlg& Panel() { return panel; }
    HWND PanelWindow() const { return panel.hwnd(); }

    // What the view does when the user opens the panel.
    void Open(GraphicsCard* card);

    // User actions on the panel.
    void MoveSlider(int id, int position);
    void Click(int id);
    void ToggleCheckBox();

    // Control state.
    int SliderPos(int id) const;
    int SliderMin(int id) const;
    int SliderMax(int id) const;
    std::string Text(int id) const;
    bool Enabled(int id) const;
    bool Visible(int id) const;
    bool Checked() const;

    // Calls from the panel, in order: "repaint", "invalidate", "doors open",
    // "doors close".
    std::vector<std::string>& calls = host.calls;
    std::string& resourcePath = host.resourcePath;

private:
    HWND Item(int id) const { return GetDlgItem(panel.hwnd(), id); }
};

}  // namespace clocktest
