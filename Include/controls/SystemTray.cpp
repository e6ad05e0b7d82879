/*
 * Keeps one notification-area icon, sending its record to the shell through Shell_NotifyIconA or
 * an installed hook, and hides a window in the tray and brings it back. Create makes a hidden
 * helper window whose WndProc handles the icon's callback message (when it is the notification
 * window), the shell's TaskbarCreated broadcast, work-area changes and a retry timer. Three flags
 * track the icon: m_removed (not in the shell), m_hidden (not to be shown) and m_showPending (a
 * failed add being retried). AddIcon, RemoveIcon, HideIcon and ShowIcon move between them, and
 * ReAdd brings the icon back; setters change the record and send NIM_MODIFY only while the icon is
 * shown.
 */
#include "Include/controls/SystemTray.h"

#include <cstring>

#include "Include/win/ResourceSource.h"
#include "Include/win/App.h"
#include "Include/win/Handles.h"
#include "Include/win/LateCalls.h"
#include "Include/win/Resources.h"

const char CSystemTray::kClassName[] = "TacmonSystemTray";

namespace {

// Class of the hidden owner window that takes minimized windows off the taskbar.
const char kParkingClass[] = "TacmonTrayParking";
// The icon record as the oldest shells know it (88 bytes in 32-bit
// programs): size, window, id, flags, message, icon and a 64-byte tip.
const DWORD kDataSize = NOTIFYICONDATAA_V1_SIZE;

// One parking window for the process, made at the first minimise and shared by every CSystemTray.
HWND g_parking = nullptr;
// Process-wide: when set, it replaces the shell call for every instance.
CSystemTray::NotifyHook g_notifyHook = nullptr;

LRESULT CALLBACK ParkingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcA(hwnd, msg, wp, lp); }

}  // namespace

CSystemTray::CSystemTray() {
    std::memset(&m_data, 0, sizeof(m_data));
    // With this size only the fields up to the 64-byte tip are used.
    m_data.cbSize = kDataSize;
}

CSystemTray::~CSystemTray() {
    // The icon is deleted while the window named in the record still exists.
    RemoveIcon();
    if (hwnd_) Destroy();
}

bool CSystemTray::Create(HWND parent, UINT callbackMessage, const char* tip, HICON icon, UINT id, bool hidden) {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExA(&version);
    // Below major version 4 m_enabled stays false and Create fails; later icon calls then send
    // nothing.
    m_enabled = version.dwMajorVersion >= 4;
    if (!m_enabled) return false;

    // A second Create reuses the helper window and only rebuilds the record.
    if (!hwnd_) {
        if (!RegisterClass(kClassName, 0)) return false;
        if (!Wnd::Create(kClassName, "", WS_POPUP, 0, 0, 0, 10, 10, nullptr)) return false;
    }
    // The shell broadcasts this message when the taskbar is created again; WndProc then calls
    // ReAdd(true).
    m_taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");

    std::memset(&m_data, 0, sizeof(m_data));
    m_data.cbSize = kDataSize;
    // Without a parent the helper window itself gets the callback message, and WndProc passes it
    // to OnTrayNotification.
    m_data.hWnd = parent ? parent : hwnd_;
    m_data.uID = id;
    m_data.hIcon = icon;
    m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_data.uCallbackMessage = callbackMessage;
    // lstrcpynA copies at most kMaxTipLength characters plus the terminator, cutting longer tips.
    lstrcpynA(m_data.szTip, tip ? tip : "", kMaxTipLength + 1);
    // Kept because the setters overwrite uFlags with just the field they change; AddIcon and ReAdd
    // restore the full set.
    m_createdFlags = m_data.uFlags;

    m_hidden = hidden ? 1 : 0;
    // A hidden start counts as removed, so ShowIcon adds the icon later.
    if (hidden) {
        m_removed = 1;
        return true;
    }
    return AddIcon();
}

void CSystemTray::SetNotifyHook(NotifyHook hook) { g_notifyHook = hook; }

bool CSystemTray::Notify(DWORD message) {
    // With a hook installed the shell is never called.
    if (g_notifyHook) return g_notifyHook(message, m_data);
    return win::late::Shell_NotifyIconA(message, &m_data) != FALSE;
}

bool CSystemTray::AddIcon() {
    if (!m_enabled) return false;
    // An icon still in the shell is deleted first, so the add does not meet our own id.
    if (!m_removed) RemoveIcon();
    m_data.uFlags = m_createdFlags;
    const bool added = Notify(NIM_ADD);
    // The icon stays wanted: a failed add is tried again later.
    m_hidden = 0;
    // A failed add leaves the icon removed and pending, and the timer started below calls ReAdd on
    // each tick.
    m_removed = added ? 0 : 1;
    m_showPending = added ? 0 : 1;
    if (added) StopRetry();
    else StartRetry();
    return added;
}

bool CSystemTray::RemoveIcon() {
    m_showPending = 0;
    StopRetry();
    // The pending add and its retries are cancelled even when nothing is in the shell; that case
    // reports success.
    if (!m_enabled || m_removed) return true;
    // A delete needs only the window and id, so no field flags are sent.
    m_data.uFlags = 0;
    const bool ok = Notify(NIM_DELETE);
    // A failed delete leaves the flags unchanged, so the icon still counts as shown.
    if (ok) m_removed = m_hidden = 1;
    return ok;
}

bool CSystemTray::HideIcon() {
    // An add still being retried is dropped instead of removing anything from the shell.
    if (m_showPending) {
        m_showPending = 0;
        StopRetry();
        m_hidden = 1;
        return true;
    }
    if (!m_enabled || m_removed || m_hidden) return true;
    // The oldest shells cannot hide an icon: it goes away.
    const bool ok = RemoveIcon();
    // m_hidden is set even when RemoveIcon failed, so ReAdd does not bring the icon back.
    m_hidden = 1;
    return ok;
}

bool CSystemTray::ShowIcon() {
    // Both a removed and a hidden icon go through AddIcon; a shown one needs nothing.
    if (m_removed) return AddIcon();
    if (!m_hidden) return true;
    return AddIcon();
}

bool CSystemTray::SetTooltipText(const char* tip) {
    if (!m_enabled) return false;
    // Only the tip is sent. While the icon is out of the shell the text waits in the record for
    // the next add, which restores all flags.
    m_data.uFlags = NIF_TIP;
    lstrcpynA(m_data.szTip, tip ? tip : "", kMaxTipLength + 1);
    if (m_removed || m_hidden) return true;
    return Notify(NIM_MODIFY);
}

bool CSystemTray::SetTooltipText(UINT stringId) { return SetTooltipText(LoadResString(stringId).c_str()); }

std::string CSystemTray::GetTooltipText() const { return m_data.szTip; }

bool CSystemTray::SetIcon(HICON icon) {
    if (!m_enabled) return false;
    m_data.uFlags = NIF_ICON;
    m_data.hIcon = icon;
    if (m_removed || m_hidden) return true;
    return Notify(NIM_MODIFY);
}

bool CSystemTray::SetIcon(UINT resourceId) {
    // Loaded at the system's small-icon size; a failed load returns false and leaves the record as
    // it was.
    HICON icon = win::LoadResIcon(resourceId, ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
    return icon && SetIcon(icon);
}

bool CSystemTray::SetStandardIcon(LPCSTR systemIcon) {
    HICON icon = ::LoadIconA(nullptr, systemIcon);
    return icon && SetIcon(icon);
}

bool CSystemTray::SetCallbackMessage(UINT message) {
    if (!m_enabled) return false;
    m_data.uFlags = NIF_MESSAGE;
    m_data.uCallbackMessage = message;
    if (m_removed || m_hidden) return true;
    return Notify(NIM_MODIFY);
}

bool CSystemTray::SetNotificationWnd(HWND hwnd) {
    // The window must exist now; it receives the icon's later messages.
    if (!m_enabled || !hwnd || !::IsWindow(hwnd)) return false;
    m_data.hWnd = hwnd;
    m_data.uFlags = 0;
    if (m_removed || m_hidden) return true;
    return Notify(NIM_MODIFY);
}

HWND CSystemTray::GetTargetWnd() const {
    // An explicit target wins; otherwise the application's main window, or null without an
    // application.
    if (m_target) return m_target;
    win::App* app = win::App::Get();
    return app ? app->MainWindow() : nullptr;
}

bool CSystemTray::SetMenuDefaultItem(UINT item, bool byPosition) {
    // The same setting again returns true without loading the menu.
    if (m_defaultItem == item && m_defaultByPos == byPosition) return true;
    m_defaultItem = item;
    m_defaultByPos = byPosition;
    // The menu named by the icon id is loaded only to report whether it exists, and released at
    // scope end.
    win::AutoMenu menu(win::LoadResMenu(m_data.uID));
    return menu.IsValid();
}

LRESULT CSystemTray::OnTrayNotification(WPARAM id, LPARAM event) {
    // Events of another icon id sent with the same message are ignored.
    if (id != m_data.uID) return 0;
    HWND target = GetTargetWnd();
    if (!target) return 0;

    // The low word holds the mouse message in the old callback format.
    if (LOWORD(event) == WM_RBUTTONUP) {
        win::AutoMenu menu(win::LoadResMenu(m_data.uID));
        if (!menu.IsValid()) return 0;
        // The popup is the first submenu of the menu resource.
        HMENU popup = ::GetSubMenu(menu, 0);
        if (!popup) return 0;
        ::SetMenuDefaultItem(popup, m_defaultItem, m_defaultByPos ? TRUE : FALSE);
        POINT pt;
        ::GetCursorPos(&pt);
        ::SetForegroundWindow(target);
        ::TrackPopupMenu(popup, TPM_LEFTBUTTON, pt.x, pt.y, 0, target, nullptr);
        // Lets the menu close when the user clicks elsewhere.
        ::PostMessageA(target, WM_NULL, 0, 0);
    } else if (LOWORD(event) == WM_LBUTTONDBLCLK) {
        ::SetForegroundWindow(target);
        // By id, the default item is the command itself.
        UINT command = m_defaultItem;
        if (m_defaultByPos) {
            win::AutoMenu menu(win::LoadResMenu(m_data.uID));
            if (!menu.IsValid()) return 0;
            HMENU popup = ::GetSubMenu(menu, 0);
            if (!popup) return 0;
            // By position, the command is that item's id; GetMenuItemID gives (UINT)-1 for a
            // submenu or a position out of range.
            command = ::GetMenuItemID(popup, static_cast<int>(m_defaultItem));
        }
        ::SendMessageA(target, WM_COMMAND, command, 0);
    }
    return 1;
}

void CSystemTray::ReAdd(bool taskbarRecreated) {
    // A hidden icon stays out of the shell.
    if (!m_enabled || m_hidden) return;
    // Acts only on a pending add, or on a taskbar restart while the icon counts as shown. For
    // example a work-area change with the icon shown and nothing pending does nothing.
    if (!m_showPending && (!taskbarRecreated || m_removed)) return;
    m_data.uFlags = m_createdFlags;
    bool added = Notify(NIM_ADD);
    // A taskbar that kept its icons refuses a second add of ours.
    if (!added && !m_showPending) added = Notify(NIM_MODIFY);
    m_removed = added ? 0 : 1;
    m_showPending = added ? 0 : 1;
    // On failure the timer keeps running and WndProc counts the ticks.
    if (added) StopRetry();
}

void CSystemTray::StartRetry() {
    // A running timer is kept with its count; without the helper window there are no retries.
    if (m_retrying || !hwnd_) return;
    m_retries = 0;
    // m_retrying records whether SetTimer succeeded.
    m_retrying = ::SetTimer(hwnd_, kRetryTimer, kRetryMs, nullptr) != 0;
}

void CSystemTray::StopRetry() {
    if (!m_retrying) return;
    if (hwnd_) ::KillTimer(hwnd_, kRetryTimer);
    m_retrying = false;
}

LRESULT CSystemTray::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The != 0 checks keep WM_NULL (0) from matching a message number that is unset.
    if (msg == m_data.uCallbackMessage && msg != 0) return OnTrayNotification(wp, lp);
    if (msg == m_taskbarCreated && msg != 0) {
        ReAdd(true);
        return 0;
    }
    // After ReAdd the work-area change still falls through to default handling.
    if (msg == WM_SETTINGCHANGE && wp == SPI_SETWORKAREA) ReAdd(false);
    if (msg == WM_TIMER && wp == kRetryTimer) {
        ReAdd(false);
        // Retries end after a bounded time; a taskbar created later still
        // gets the icon through its message.
        if (m_retrying && ++m_retries >= kMaxRetries) StopRetry();
        return 0;
    }
    return Wnd::WndProc(msg, wp, lp);
}

bool CSystemTray::AnimationEnabled() {
    ANIMATIONINFO info{};
    info.cbSize = sizeof(info);
    // A failed query counts as no animation.
    if (!::SystemParametersInfoA(SPI_GETANIMATION, sizeof(info), &info, 0)) return false;
    return info.iMinAnimate != 0;
}

HWND CSystemTray::ParkingWindow() {
    // An existing parking window is reused; a destroyed one is made again.
    if (g_parking && ::IsWindow(g_parking)) return g_parking;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ParkingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kParkingClass;
    ::RegisterClassA(&wc);
    g_parking = ::CreateWindowExA(0, kParkingClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    return g_parking;
}

bool CSystemTray::IsInTray(HWND window) {
    // A window is in the tray when its owner is the parking window, as MinimiseToTray sets it.
    return g_parking && window && reinterpret_cast<HWND>(::GetWindowLongPtrA(window, GWLP_HWNDPARENT)) == g_parking;
}

RECT CSystemTray::TrayAreaRect() {
    RECT rect{0, 0, 0, 0};
    if (HWND taskbar = ::FindWindowA("Shell_TrayWnd", nullptr)) {
        ::GetWindowRect(taskbar, &rect);
        struct Walk {
            RECT* rect;
            static BOOL CALLBACK Child(HWND hwnd, LPARAM lp) {
                Walk* walk = reinterpret_cast<Walk*>(lp);
                char cls[64] = "";
                ::GetClassNameA(hwnd, cls, sizeof(cls));
                // The notification area replaces the taskbar's rectangle and the walk goes on to
                // find the clock.
                if (lstrcmpiA(cls, "TrayNotifyWnd") == 0) {
                    ::GetWindowRect(hwnd, walk->rect);
                    return TRUE;
                }
                if (lstrcmpiA(cls, "TrayClockWClass") == 0) {
                    RECT clock;
                    ::GetWindowRect(hwnd, &clock);
                    // The clock is cut away and the walk stops: on a vertical taskbar (bottom more
                    // than 5 pixels below the clock's) the area starts below the clock, else it
                    // ends at the clock's left edge, e.g. 1700..1920 with the clock at 1850 gives
                    // 1700..1850.
                    if (walk->rect->bottom - clock.bottom > 5) walk->rect->top = clock.bottom;  // a vertical taskbar
                    else walk->rect->right = clock.left;
                    return FALSE;
                }
                return TRUE;
            }
        } walk{&rect};
        ::EnumChildWindows(taskbar, &Walk::Child, reinterpret_cast<LPARAM>(&walk));
        // A taskbar window without a size (a hidden stand-in) says nothing.
        if (!::IsRectEmpty(&rect)) return rect;
    }
    APPBARDATA bar{};
    bar.cbSize = sizeof(bar);
    // A box near the end of the taskbar, 100 to 16 pixels before its right edge or bottom: a
    // bottom bar ending at x 1920 gives 1820..1904 over its full height.
    if (win::late::SHAppBarMessage(ABM_GETTASKBARPOS, &bar) && !::IsRectEmpty(&bar.rc)) {
        rect = bar.rc;
        if (bar.uEdge == ABE_TOP || bar.uEdge == ABE_BOTTOM) {
            rect.left = bar.rc.right - 100;
            rect.right = bar.rc.right - 16;
        } else {
            rect.top = bar.rc.bottom - 100;
            rect.bottom = bar.rc.bottom - 16;
        }
        return rect;
    }
    RECT work{0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Last resort: 150 by 30 pixels at the work area's bottom-right corner; a failed query leaves
    // it zero, giving (-150, -30, 0, 0).
    return RECT{work.right - 150, work.bottom - 30, work.right, work.bottom};
}

void CSystemTray::MinimiseToTray(HWND window) {
    if (AnimationEnabled()) {
        // The caption animation runs from the window to the tray area before the window is hidden.
        RECT from, to = TrayAreaRect();
        ::GetWindowRect(window, &from);
        ::DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
    }
    // Owned by the hidden parking window, the window has no taskbar button
    // and stays a top-level window that a second copy can find.
    if (HWND parking = ParkingWindow())
        ::SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(parking));
    ::SetWindowLongPtrA(window, GWL_STYLE, ::GetWindowLongPtrA(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VISIBLE));
    ::ShowWindow(window, SW_HIDE);
}

void CSystemTray::MaximiseFromTray(HWND window) {
    if (AnimationEnabled()) {
        // The owner is cleared in both branches, so the window is top-level again before it is
        // shown.
        RECT from = TrayAreaRect(), to;
        ::GetWindowRect(window, &to);
        ::SetWindowLongPtrA(window, GWLP_HWNDPARENT, 0);
        ::DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
    } else {
        ::SetWindowLongPtrA(window, GWLP_HWNDPARENT, 0);
    }
    ::ShowWindow(window, ::IsIconic(window) ? SW_RESTORE : SW_SHOW);
    ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    if (g_parking && ::IsWindow(g_parking)) ::SetActiveWindow(g_parking);
    ::SetActiveWindow(window);
    ::SetForegroundWindow(window);
}
