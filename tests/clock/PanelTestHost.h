// A small stand-in for the main window: a top-level window that hosts the
// overclocking panel as its child and records what the panel asks of it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Tacmon/clock/ClockPanelHost.h"
#include "Tacmon/clock/VGADlg.h"

namespace clocktest {

class PanelTestHost : public ClockPanelHost {
public:
    PanelTestHost();
    ~PanelTestHost() override;

    bool Ok() const { return window != nullptr && panelCreated; }
    HWND Window() const { return window; }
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
    std::vector<std::string> calls;

    std::string ResourcePath() const override { return resourcePath; }
    void RepaintMainWindow() override { calls.push_back("repaint"); }
    void InvalidateUnder(HWND) override { calls.push_back("invalidate"); }
    void SetDoors(bool open) override { calls.push_back(open ? "doors open" : "doors close"); }

    std::string resourcePath;

private:
    HWND Item(int id) const { return GetDlgItem(panel.hwnd(), id); }

    HWND window = nullptr;
    VGADlg panel;
    bool panelCreated = false;
};

}  // namespace clocktest
