/*
 * Drives a VGADlg panel as a user would, by sending the messages its controls would send. A
 * PanelTestHost serves as the panel's host, so every request the panel makes lands in the host's
 * calls; the query methods read the controls back.
 */
#include "OverclockPanel.h"

#include <commctrl.h>

namespace clocktest {

// host is declared before panel, so it already exists when the panel receives its address. The
// panel is created only when the host has a window.
OverclockPanel::OverclockPanel() : panel(&host) {
    if (host.hwnd()) panelCreated = panel.CreatePanel(host.hwnd());
}

OverclockPanel::~OverclockPanel() {
    if (panel.hwnd()) DestroyWindow(panel.hwnd());
}

void OverclockPanel::Open(GraphicsCard* card) {
    calls.clear();
    panel.InitPanel(card);
    ShowWindow(panel.hwnd(), SW_SHOW);
}

// Sets the thumb, then tells the panel what a vertical trackbar tells its parent: a thumb
// position, then the end of tracking.
void OverclockPanel::MoveSlider(int id, int position) {
    HWND slider = Item(id);
    SendMessageA(slider, TBM_SETPOS, TRUE, position);
    SendMessageA(panel.hwnd(), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(slider));
    SendMessageA(panel.hwnd(), WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
}

void OverclockPanel::Click(int id) {
    SendMessageA(panel.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
}

void OverclockPanel::ToggleCheckBox() { SendMessageA(Item(1058), BM_CLICK, 0, 0); }

int OverclockPanel::SliderPos(int id) const { return static_cast<int>(SendMessageA(Item(id), TBM_GETPOS, 0, 0)); }
int OverclockPanel::SliderMin(int id) const { return static_cast<int>(SendMessageA(Item(id), TBM_GETRANGEMIN, 0, 0)); }
int OverclockPanel::SliderMax(int id) const { return static_cast<int>(SendMessageA(Item(id), TBM_GETRANGEMAX, 0, 0)); }

std::string OverclockPanel::Text(int id) const {
    char buffer[256] = {0};
    GetWindowTextA(Item(id), buffer, sizeof buffer);
    return buffer;
}

bool OverclockPanel::Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
// Reads only the control's own WS_VISIBLE bit, so a control counts as visible even while its
// hidden panel hides it on screen.
bool OverclockPanel::Visible(int id) const { return (GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
bool OverclockPanel::Checked() const { return IsDlgButtonChecked(panel.hwnd(), 1058) == BST_CHECKED; }

}  // namespace clocktest
