/*
 * Implements the panel test window and its helpers. The host registers a plain class and creates a
 * visible 400 x 440 window with a caption, destroying it with the object. The mail calls store
 * what a panel passes and count the calls. BoxRecorder points the message-box seam at a recorder
 * while it lives, collecting text, caption and owner, and answering OK. The input helpers drive
 * dialog controls with messages instead of real input.
 */
#include "PanelTestHost.h"

#include <commctrl.h>

#include "Include/base/Seams.h"
#include "mapi/MailMan.h"
#include "Include/base/MsgHandle.h"

// One list shared by all recorders; each new recorder clears it.
std::vector<BoxRecorder::Box> BoxRecorder::boxes;

namespace {

const char kHostClass[] = "TacmonPanelTestHost";

int RecordBox(HWND owner, const char* text, const char* caption, UINT)
{
    // A null text or caption is stored as an empty string.
    BoxRecorder::boxes.push_back(BoxRecorder::Box{text ? text : "", caption ? caption : "", owner});
    return IDOK;
}

}  // namespace

PanelTestHost::PanelTestHost()
{
    // COLOR_WINDOW + 1 is the Win32 form for using a system colour as the class brush.
    win::Wnd::RegisterClass(kHostClass, CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr,
                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    Create(kHostClass, "Panel host", WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 400, 440,
           nullptr);
}

PanelTestHost::~PanelTestHost()
{
    Destroy();
}

void PanelTestHost::SetMailer(std::unique_ptr<MailMan> sender)
{
    mailer = std::move(sender);
    // The counter lets tests see how many times a panel handed over a mailer.
    ++mailersSet;
}

void PanelTestHost::SetMailSettings(bool enabled, const std::string& address)
{
    mailEnabled = enabled;
    mailAddress = address;
    ++mailSettingsSet;
}

BoxRecorder::BoxRecorder()
{
    boxes.clear();
    seam::SetShowBox(&RecordBox);
}

BoxRecorder::~BoxRecorder()
{
    seam::SetShowBox(nullptr);
}

void Press(HWND dialog, int id)
{
    HWND button = ::GetDlgItem(dialog, id);
    // If the button is missing, hidden or disabled, the dialog gets the BN_CLICKED command
    // directly instead of a click on the button.
    if (button && ::IsWindowVisible(button) && ::IsWindowEnabled(button))
        ::SendMessageA(button, BM_CLICK, 0, 0);
    else
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void MoveTrackBar(HWND dialog, int id, int position)
{
    HWND slider = ::GetDlgItem(dialog, id);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
    // Vertical track bars notify their parent through WM_VSCROLL, horizontal ones through
    // WM_HSCROLL.
    const UINT msg = (::GetWindowLongPtrA(slider, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    ::SendMessageA(dialog, msg, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(slider));
    ::SendMessageA(dialog, msg, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
}

// The points are in the control's client coordinates, and one move is sent between press and
// release.
void Drag(HWND control, POINT from, POINT to)
{
    ::SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}
