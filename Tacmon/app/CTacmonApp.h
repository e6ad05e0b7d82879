// The main program's application object: keeps the program to one running
// instance, runs the document's start-up checks and creates the main frame
// and its view.
#pragma once

#include <windows.h>

#include <memory>

#include "Include/win/App.h"
#include "Include/win/Handles.h"

class CMainFrame;
class CTacmonDoc;
class CTacmonView;

class CTacmonApp : public win::App {
public:
    // Names shared with the frame and with a second copy of the program.
    static const char kMutexName[];     // "Orvo Tacmon"
    static const char kAreYouMeName[];  // "UWM_ARE_YOU_ME"
    static const char kAppTitle[];      // "VGA Clokra"

    CTacmonApp();
    ~CTacmonApp() override;

    // The registered message a running copy answers with its own number.
    static UINT AreYouMeMessage();

    // The first top-level window that answers AreYouMeMessage() with that
    // number within 200 ms, or null. Hung windows are skipped.
    static HWND FindRunningInstance();
    // Brings `hwnd` to the foreground and restores it when minimised.
    static void ActivateInstance(HWND hwnd);

    CTacmonView* View() const { return m_view.get(); }
    CTacmonDoc* Document() const { return m_doc.get(); }

    // True while the main window is hidden in the notification area. Only the
    // main frame writes it.
    bool m_inTray = false;

protected:
    bool InitInstance() override;
    int ExitInstance(int loopCode) override;

private:
    // Creates the instance mutex. False when another copy holds the name.
    bool ClaimInstanceMutex();

    // Held for the life of the process so the name stays taken.
    win::AutoHandle m_instanceMutex;
    // Destroyed view first, document last.
    std::unique_ptr<CTacmonDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CTacmonView> m_view;
};

// The running application object.
CTacmonApp* GetTacmonApp();
