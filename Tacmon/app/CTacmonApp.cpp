/*
 * Keeps the program to one instance with a named mutex. When the name is already taken, every
 * top-level window is asked a registered question, and the one that answers with the message's own
 * number is brought forward. Otherwise the document's start-up checks run, then the frame and then
 * the view are created, and the frame is shown. ExitInstance destroys the view, frame and document
 * in that order.
 */
#include "Tacmon/app/CTacmonApp.h"

#include "Tacmon/app/CMainFrame.h"
#include "Tacmon/app/CTacmonDoc.h"
#include "Tacmon/app/CTacmonView.h"

const char CTacmonApp::kMutexName[] = "Orvo Tacmon";
const char CTacmonApp::kAreYouMeName[] = "UWM_ARE_YOU_ME";
const char CTacmonApp::kAppTitle[] = "VGA Clokra";

namespace {

// How long one window may take to answer the single-instance question.
const UINT kAskTimeoutMs = 200;

// Carries the question to each window and returns the one that answered.
struct SearchState {
    UINT message;
    HWND found;
};

// Returning FALSE stops the enumeration at the first match. Hung windows are skipped, and a silent
// window costs at most 200 ms.
BOOL CALLBACK AskWindow(HWND hwnd, LPARAM lp) {
    auto* state = reinterpret_cast<SearchState*>(lp);
    DWORD_PTR answer = 0;
    LRESULT ok =
        ::SendMessageTimeoutA(hwnd, state->message, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, kAskTimeoutMs, &answer);
    // The frame answers with the message number itself, so a window that merely returns nonzero
    // does not match.
    if (ok && answer == state->message) {
        state->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

CTacmonApp::CTacmonApp() = default;

CTacmonApp::~CTacmonApp() = default;

CTacmonApp* GetTacmonApp() { return static_cast<CTacmonApp*>(win::App::Get()); }

UINT CTacmonApp::AreYouMeMessage() {
    // Registered once per process. A failed registration gives 0, and then no search is made.
    static const UINT message = ::RegisterWindowMessageA(kAreYouMeName);
    return message;
}

HWND CTacmonApp::FindRunningInstance() {
    SearchState state{AreYouMeMessage(), nullptr};
    if (state.message == 0) return nullptr;
    ::EnumWindows(&AskWindow, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

void CTacmonApp::ActivateInstance(HWND hwnd) {
    if (!hwnd) return;
    ::SetForegroundWindow(hwnd);
    if (::IsIconic(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
}

bool CTacmonApp::ClaimInstanceMutex() {
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, kMutexName);
    // The error is read at once, before any other call can change it.
    DWORD error = ::GetLastError();
    m_instanceMutex.Reset(mutex);
    // Without a handle, only a denied access counts as another copy; other failures let this copy
    // run.
    if (!mutex) return error != ERROR_ACCESS_DENIED;
    // The existing mutex's handle is still kept.
    return error != ERROR_ALREADY_EXISTS;
}

bool CTacmonApp::InitInstance() {
    if (!ClaimInstanceMutex()) {
        ActivateInstance(FindRunningInstance());
        return false;
    }

    // Every start-up check; a failure ends the process after its message.
    m_doc.reset(new CTacmonDoc());
    // Returns only on success; any failure ends the process here.
    m_doc->StartOrExit();

    m_frame.reset(new CMainFrame());
    if (!m_frame->Create()) return false;
    // The frame must be the main window before the view is created as its child.
    SetMainWindow(m_frame->hwnd());
    // The view holds a reference to the document, which is why the document is destroyed last.
    m_view.reset(new CTacmonView(*m_doc));
    if (!m_view->Create(m_frame->hwnd())) return false;
    m_view->OnInitialUpdate(CommandLine().c_str());

    ::SetForegroundWindow(m_frame->hwnd());
    m_frame->Show(SW_SHOW);
    ::UpdateWindow(m_frame->hwnd());
    return true;
}

int CTacmonApp::ExitInstance(int loopCode) {
    // The view sends its last clock packet; the document then saves the
    // monitor's settings and leaves the fans at high duty.
    m_view.reset();
    // Frame after view: the view is the frame's child.
    m_frame.reset();
    m_doc.reset();
    return loopCode;
}
