/*
 * Implements the test host window, whose overrides record each panel request in public fields for
 * tests to read afterwards. It also provides helpers that drive dialog controls with the messages
 * user input would produce. The constructor registers the class and creates a 640 x 480 window,
 * and the destructor destroys it.
 */
#include "tests/support/PanelTestHost.h"

#include <commctrl.h>

#include "mapi/MailMan.h"

namespace {

const char kHostClass[] = "TacmonPanelTestHost";

}  // namespace

PanelTestHost::PanelTestHost() {
    win::Wnd::RegisterClass(kHostClass, CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr,
                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // The window is shown only when Create succeeds.
    if (Create(kHostClass, "VGA Clokra (test host)", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 0, 640, 480, nullptr))
        ::ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
}

PanelTestHost::~PanelTestHost() { Destroy(); }

void PanelTestHost::SetDoors(bool open) {
    // Each door change goes to the ordered call list and to doors, so tests can check its place
    // among all calls or the door moves alone.
    calls.push_back(open ? "doors open" : "doors close");
    doors.push_back(open);
}

void PanelTestHost::SetMailer(std::unique_ptr<MailMan> sender) {
    mailer = std::move(sender);
    // mailersSet counts every call, null senders included, while mailer keeps only the latest
    // sender.
    ++mailersSet;
}

void PanelTestHost::SetMailSettings(bool enabled, const std::string& address) {
    mailEnabled = enabled;
    mailAddress = address;
    ++mailSettingsSet;
}

void Press(HWND dialog, int id) {
    HWND button = ::GetDlgItem(dialog, id);
    // BM_CLICK goes through the button only when it exists and is visible and enabled. Otherwise
    // the dialog gets WM_COMMAND with BN_CLICKED directly, with a null lParam when the id names no
    // control.
    if (button && ::IsWindowVisible(button) && ::IsWindowEnabled(button)) ::SendMessageA(button, BM_CLICK, 0, 0);
    else ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void MoveTrackBar(HWND dialog, int id, int position) {
    HWND slider = ::GetDlgItem(dialog, id);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
    // The slider's TBS_VERT style picks WM_VSCROLL, otherwise WM_HSCROLL. The thumb-track code is
    // sent before TB_ENDTRACK, so the dialog sees the move and then its end.
    const UINT msg = (::GetWindowLongPtrA(slider, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    ::SendMessageA(dialog, msg, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(slider));
    ::SendMessageA(dialog, msg, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
}

// Down, one move straight to the end point, then up, all in the control's client coordinates.
void Drag(HWND control, POINT from, POINT to) {
    ::SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}
