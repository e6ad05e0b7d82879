// The main program's top-level window: a borderless 640 x 480 popup centred
// on the screen that holds the skinned view and owns the tray icon.
// Minimising hides it into the tray; the icon's menu brings it back.
#pragma once

#include "Include/controls/SystemTray.h"
#include "Include/win/Handles.h"
#include "Include/win/Wnd.h"

class CTacmonApp;

class CMainFrame : public win::Wnd {
public:
    static const int kWidth = 640;
    static const int kHeight = 480;
    static const char kClassName[];
    static const UINT kTrayMessage = 32778;
    static const char kTrayTip[];  // "Orvo VGA Clokra - Right click on me!"

    CMainFrame();
    ~CMainFrame() override;

    // Registers the window class, creates the hidden frame at its place and
    // the tray icon's window. The icon itself is added once the messages
    // queued during the start-up are handled, after the first paint (or,
    // when the taskbar refuses it, later). False when a window cannot be
    // created.
    bool Create();

    // The frame's place: centred on the primary screen.
    static POINT CentredOrigin();

    // Into the tray and back (the tray menu's commands).
    void GoToTray();
    void ComeFromTray();

    CSystemTray& Tray() { return m_tray; }

    // Which tray menu commands are enabled for the frame's state.
    static void TrayMenuStates(bool iconic, bool visible, bool& maximize, bool& minimize);

    // The registered message "TACMON_STATE": the frame answers it with the
    // program's state bits below (for support tools and tests).
    static UINT StateMessage();
    enum StateBits { kBeeping = 1, kBackground = 2, kDoorsOpen = 4, kInTray = 8 };
    static LRESULT StateBitsOf(CTacmonApp* app);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;
    void OnDestroy() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void SetInTray(bool inTray);
    // The session ends: save the settings, smart fans to their high duty,
    // beeper off; the process is ended by Windows afterwards.
    void EndSession();
    void InitTrayMenu(HMENU menu);
    // Leaves the tray for good (close, end of session).
    void RemoveTrayIcon();

    win::AutoIcon m_icon;
    win::AutoIcon m_smallIcon;
    CSystemTray m_tray;
    bool m_placing = false;
    // The icon's addition is queued and not yet done.
    bool m_trayIconQueued = false;
};
