// The notification-area ("tray") icon of a window: a hidden window of its
// own receives the icon's notifications, shows the icon's menu and sends its
// default command; the icon comes back when the taskbar is recreated.
// MinimiseToTray and MaximiseFromTray hide a window into the tray area and
// bring it back with the system's minimize animation.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "Include/win/Wnd.h"

class CSystemTray : public win::Wnd {
public:
    static const int kMaxTipLength = 63;
    static const UINT kRetryMs = 2000;
    static const int kMaxRetries = 90;  // three minutes
    static const UINT_PTR kRetryTimer = 1;

    // Test seam: called instead of Shell_NotifyIcon when set.
    typedef bool (*NotifyHook)(DWORD message, const NOTIFYICONDATAA& data);
    static void SetNotifyHook(NotifyHook hook);

    CSystemTray();
    ~CSystemTray() override;

    // Creates the tray's hidden window and, unless `hidden`, adds the icon.
    // The icon's owner is `parent` or, without one, the tray's own window.
    // Returns whether the icon was added (true when hidden). An add that
    // fails (the taskbar is not there yet early at logon) is tried again
    // whenever the taskbar is created and every kRetryMs for a bounded time.
    bool Create(HWND parent, UINT callbackMessage, const char* tip, HICON icon, UINT id, bool hidden = false);

    bool AddIcon();
    bool RemoveIcon();
    bool HideIcon();
    bool ShowIcon();
    bool SetTooltipText(const char* tip);
    bool SetTooltipText(UINT stringId);
    std::string GetTooltipText() const;
    bool SetIcon(HICON icon);
    bool SetIcon(UINT resourceId);
    bool SetStandardIcon(LPCSTR systemIcon);
    bool SetCallbackMessage(UINT message);
    bool SetNotificationWnd(HWND hwnd);
    void SetTargetWnd(HWND hwnd) { m_target = hwnd; }
    HWND GetTargetWnd() const;

    // The default item of the icon's menu (menu resource = the icon's id).
    // False when the menu cannot be loaded.
    bool SetMenuDefaultItem(UINT item, bool byPosition);
    UINT GetMenuDefaultItem() const { return m_defaultItem; }
    bool IsDefaultByPosition() const { return m_defaultByPos; }

    // The callback message: right button up shows the menu, a left double
    // click sends the default command to the target window.
    virtual LRESULT OnTrayNotification(WPARAM id, LPARAM event);

    bool IsIconShown() const { return m_enabled && !m_removed && !m_hidden; }
    // An icon that should be shown but could not be added yet.
    bool IsAddPending() const { return m_showPending != 0; }
    bool IsRetrying() const { return m_retrying; }
    // The message a recreated taskbar sends to every top-level window.
    UINT TaskbarCreatedMessage() const { return m_taskbarCreated; }
    UINT Id() const { return m_data.uID; }
    UINT CallbackMessage() const { return m_data.uCallbackMessage; }

    // Hides `window` into the tray area (it loses its taskbar button) and
    // brings it back.
    static void MinimiseToTray(HWND window);
    static void MaximiseFromTray(HWND window);
    // True while `window` is hidden in the tray by MinimiseToTray.
    static bool IsInTray(HWND window);
    // The rectangle the minimize animation aims at.
    static RECT TrayAreaRect();

    static const char kClassName[];

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    static bool AnimationEnabled();
    static HWND ParkingWindow();
    // Adds the icon again when it should be shown: always after the taskbar
    // was recreated (its icons are gone), else only when an add is pending.
    void ReAdd(bool taskbarRecreated);
    void StartRetry();
    void StopRetry();
    bool Notify(DWORD message);

    NOTIFYICONDATAA m_data;
    int m_enabled = 0;
    int m_hidden = 1;
    int m_removed = 1;
    int m_showPending = 0;
    HWND m_target = nullptr;
    UINT m_defaultItem = 0;
    bool m_defaultByPos = true;
    UINT m_createdFlags = 0;
    UINT m_taskbarCreated = 0;
    bool m_retrying = false;
    int m_retries = 0;
};
