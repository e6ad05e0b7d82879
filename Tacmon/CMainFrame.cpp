/*
 * Creates the program's main window. Create loads the large and small icons, registers the frame
 * class with them and a button-face background, and creates the hidden popup at the centred
 * origin. The frame answers a second copy's query and quits the message loop when it is destroyed.
 */
#include "CMainFrame.h"

#include "CTacmonApp.h"
#include "resource.h"
#include "win/Resources.h"

const char CMainFrame::kClassName[] = "TacmonMainFrame";

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

POINT CMainFrame::CentredOrigin() {
    // On an 800 x 600 screen this gives (80, 60); a screen smaller than 640 x 480 gives a negative
    // origin.
    return POINT{(::GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2};
}

bool CMainFrame::Create() {
    m_icon.Reset(win::LoadResIcon(IDR_MAINFRAME));
    m_smallIcon.Reset(win::LoadResIcon(IDR_MAINFRAME, ::GetSystemMetrics(SM_CXSMICON),
                                       ::GetSystemMetrics(SM_CYSMICON)));
    if (!RegisterClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, m_icon, m_smallIcon, nullptr,
                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return false;
    POINT origin = CentredOrigin();
    return Wnd::Create(kClassName, CTacmonApp::kAppTitle, WS_POPUP | WS_CLIPCHILDREN, 0, origin.x,
                       origin.y, kWidth, kHeight, nullptr);
}

LRESULT CMainFrame::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A second copy of the program looks for us with this question.
    if (msg == CTacmonApp::AreYouMeMessage() && msg != 0) return static_cast<LRESULT>(msg);
    return Wnd::WndProc(msg, wp, lp);
}

void CMainFrame::OnDestroy() {
    win::App::Quit(0);
}
