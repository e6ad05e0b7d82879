#include "Tacmon/app/CMainFrame.h"

#include "Tacmon/app/CTacmonApp.h"
#include "Tacmon/app/CTacmonDoc.h"
#include "Tacmon/app/CTacmonView.h"
#include "Tacmon/res/resource.h"
#include "Include/base/StartupMarks.h"
#include "Include/win/Resources.h"

const char CMainFrame::kClassName[] = "TacmonMainFrame";
const char CMainFrame::kTrayTip[] = "Orvo VGA Clokra - Right click on me!";

namespace {

// Adds the tray icon; posted by Create.
const UINT kAddTrayIconMessage = WM_APP + 2;

}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

POINT CMainFrame::CentredOrigin() {
    return POINT{(::GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, (::GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2};
}

bool CMainFrame::Create() {
    m_icon.Reset(win::LoadResIcon(IDR_MAINFRAME));
    m_smallIcon.Reset(
        win::LoadResIcon(IDR_MAINFRAME, ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON)));
    if (!RegisterClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, m_icon, m_smallIcon,
                       ::LoadCursor(nullptr, IDC_ARROW), nullptr))
        return false;
    POINT origin = CentredOrigin();
    if (!Wnd::Create(kClassName, CTacmonApp::kAppTitle, WS_POPUP | WS_CLIPCHILDREN, 0, origin.x, origin.y, kWidth,
                     kHeight, nullptr))
        return false;
    startup::MarkNow("windows.frame");
    // The shell takes its time over a new icon: it is added after the
    // first paint. Early at logon the taskbar may not take the icon yet:
    // the tray tries again when the taskbar appears, so the program starts
    // all the same.
    m_tray.Create(nullptr, kTrayMessage, kTrayTip, m_smallIcon, IDR_MAINFRAME, true);
    if (!m_tray.hwnd()) return false;
    m_trayIconQueued = Post(kAddTrayIconMessage);
    if (!m_trayIconQueued) m_tray.ShowIcon();
    return true;
}

void CMainFrame::SetInTray(bool inTray) {
    m_tray.SetMenuDefaultItem(inTray ? ID_TRAY_MAXIMIZE : ID_TRAY_MINIMIZE, false);
    if (CTacmonApp* app = GetTacmonApp()) app->m_inTray = inTray;
}

void CMainFrame::GoToTray() {
    CSystemTray::MinimiseToTray(hwnd_);
    SetInTray(true);
}

void CMainFrame::ComeFromTray() {
    CSystemTray::MaximiseFromTray(hwnd_);
    SetInTray(false);
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED) {
        GoToTray();
        return;
    }
    if (type == SIZE_MAXIMIZED) {
        ComeFromTray();
        return;
    }
    if (m_placing) return;
    // Restored from outside (for example by a second copy) while in the
    // tray: the window leaves the tray.
    if (CSystemTray::IsInTray(hwnd_)) {
        ::SetWindowLongPtrA(hwnd_, GWLP_HWNDPARENT, 0);
        SetInTray(false);
    }
    // The frame always stands centred at 640 x 480, whatever size was asked.
    m_placing = true;
    POINT origin = CentredOrigin();
    ::SetWindowPos(hwnd_, nullptr, origin.x, origin.y, kWidth, kHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
    m_placing = false;
    // The view fills the client area.
    if (HWND view = ::GetWindow(hwnd_, GW_CHILD)) {
        RECT rc;
        ::GetClientRect(hwnd_, &rc);
        ::MoveWindow(view, 0, 0, rc.right, rc.bottom, TRUE);
    }
    (void)cx;
    (void)cy;
}

void CMainFrame::TrayMenuStates(bool iconic, bool visible, bool& maximize, bool& minimize) {
    // A window hidden into the tray by the skin's Minimize button is also
    // minimised: Maximize brings it back in either case.
    maximize = iconic || !visible;
    minimize = visible && !iconic;
}

void CMainFrame::InitTrayMenu(HMENU menu) {
    bool maximize = false, minimize = false;
    TrayMenuStates(::IsIconic(hwnd_) != FALSE, ::IsWindowVisible(hwnd_) != FALSE, maximize, minimize);
    ::EnableMenuItem(menu, ID_TRAY_MAXIMIZE, MF_BYCOMMAND | (maximize ? MF_ENABLED : MF_GRAYED));
    ::EnableMenuItem(menu, ID_TRAY_MINIMIZE, MF_BYCOMMAND | (minimize ? MF_ENABLED : MF_GRAYED));
}

bool CMainFrame::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case ID_TRAY_MAXIMIZE: ComeFromTray(); return true;
    case ID_TRAY_MINIMIZE: GoToTray(); return true;
    case ID_TRAY_EXIT: Post(WM_CLOSE); return true;
    default: break;
    }
    return Wnd::OnCommand(id, code, control);
}

LRESULT CMainFrame::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A second copy of the program looks for us with this question.
    if (msg == CTacmonApp::AreYouMeMessage() && msg != 0) return static_cast<LRESULT>(msg);
    if (msg == StateMessage() && msg != 0) return StateBitsOf(GetTacmonApp());
    if (msg == kAddTrayIconMessage) {
        if (m_trayIconQueued) m_tray.ShowIcon();
        m_trayIconQueued = false;
        return 0;
    }
    if (msg == WM_INITMENUPOPUP) {
        InitTrayMenu(reinterpret_cast<HMENU>(wp));
        return 0;
    }
    // At logoff or shutdown Windows ends the program without a close.
    if (msg == WM_QUERYENDSESSION) return TRUE;
    if (msg == WM_ENDSESSION) {
        if (wp) EndSession();
        return 0;
    }
    return Wnd::WndProc(msg, wp, lp);
}

void CMainFrame::EndSession() {
    // Only short, bounded steps: the beeper's stop waits a bounded time, the
    // save writes one small file, the fans take one transfer each.
    CTacmonApp* app = GetTacmonApp();
    if (CTacmonView* view = app ? app->View() : nullptr) view->StopActivity();
    if (CTacmonDoc* doc = app ? app->Document() : nullptr) doc->m_monitor.Finish();
    RemoveTrayIcon();
}

void CMainFrame::RemoveTrayIcon() {
    m_trayIconQueued = false;
    m_tray.RemoveIcon();
}

UINT CMainFrame::StateMessage() {
    static const UINT message = ::RegisterWindowMessageA("TACMON_STATE");
    return message;
}

LRESULT CMainFrame::StateBitsOf(CTacmonApp* app) {
    if (!app) return 0;
    LRESULT bits = app->m_inTray ? kInTray : 0;
    if (CTacmonDoc* doc = app->Document()) {
        if (doc->m_monitor.IsBeeping()) bits |= kBeeping;
    }
    if (CTacmonView* view = app->View()) {
        if (view->InBackground()) bits |= kBackground;
        if (view->DoorsOpen()) bits |= kDoorsOpen;
    }
    return bits;
}

void CMainFrame::OnClose() {
    CTacmonApp* app = GetTacmonApp();
    if (CTacmonDoc* doc = app ? app->Document() : nullptr) {
        if (!doc->SaveBeforeClose(hwnd())) return;
    }
    RemoveTrayIcon();
    Destroy();
}

void CMainFrame::OnDestroy() { win::App::Quit(0); }
