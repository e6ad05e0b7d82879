/*
 * Makes a plain top-level window that stands in for the main window, creates the overclocking
 * panel as its child and acts as that panel's ClockPanelHost, recording each callback in calls.
 * The other methods drive the panel's controls by message and read them back.
 */
#include "PanelTestHost.h"

#include <commctrl.h>

namespace clocktest {

namespace {
const char kHostClass[] = "OrvoTestPanelHost";
}

// The panel receives this host at construction. A second RegisterClassA fails because the class
// already exists, and the window is then made from the class registered earlier.
PanelTestHost::PanelTestHost() : panel(this) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
    window = CreateWindowExA(0, kHostClass, "VGA Clokra (test host)", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                             640, 480, nullptr, nullptr, wc.hInstance, nullptr);
    if (window) {
        // Shown without activation so the test window does not take the focus. The panel is
        // created only when the window exists, and Ok reports both.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        panelCreated = panel.CreatePanel(window);
    }
}

PanelTestHost::~PanelTestHost() {
    // The child panel is destroyed before its parent window.
    if (panel.hwnd()) DestroyWindow(panel.hwnd());
    if (window) DestroyWindow(window);
}

void PanelTestHost::Open(GraphicsCard* card) {
    calls.clear();
    panel.InitPanel(card);
    ShowWindow(panel.hwnd(), SW_SHOW);
}

void PanelTestHost::MoveSlider(int id, int position) {
    HWND slider = Item(id);
    SendMessageA(slider, TBM_SETPOS, TRUE, position);
    SendMessageA(panel.hwnd(), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(slider));
    SendMessageA(panel.hwnd(), WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
}

void PanelTestHost::Click(int id) {
    SendMessageA(panel.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
}

void PanelTestHost::ToggleCheckBox() { SendMessageA(Item(1058), BM_CLICK, 0, 0); }

int PanelTestHost::SliderPos(int id) const { return static_cast<int>(SendMessageA(Item(id), TBM_GETPOS, 0, 0)); }
int PanelTestHost::SliderMin(int id) const {
    return static_cast<int>(SendMessageA(Item(id), TBM_GETRANGEMIN, 0, 0));
}
int PanelTestHost::SliderMax(int id) const {
    return static_cast<int>(SendMessageA(Item(id), TBM_GETRANGEMAX, 0, 0));
}

std::string PanelTestHost::Text(int id) const {
    char buffer[256] = {0};
    GetWindowTextA(Item(id), buffer, sizeof buffer);
    return buffer;
}

bool PanelTestHost::Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
bool PanelTestHost::Visible(int id) const { return (GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
bool PanelTestHost::Checked() const { return IsDlgButtonChecked(panel.hwnd(), 1058) == BST_CHECKED; }

}  // namespace clocktest
