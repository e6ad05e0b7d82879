/*
 * Implements the application object: a process-wide pointer to the first App constructed, the Run
 * sequence of InitInstance, loop and ExitInstance, and two message loops. Both loops first offer
 * keyboard messages to the registered modeless dialogs and translate and dispatch only what those
 * decline.
 */
#include "Include/win/App.h"

#include <algorithm>

namespace win {

namespace {
App* g_app = nullptr;
}

App::App() {
    // Only the first App constructed becomes the global one; later ones are never returned by Get.
    if (!g_app) g_app = this;
}

App::~App() {
    // Clears the global only when it points to this object.
    if (g_app == this) g_app = nullptr;
}

App* App::Get() { return g_app; }

int App::Run(HINSTANCE instance, const char* cmdLine, int showCmd) {
    // A null instance falls back to the executable's module handle.
    instance_ = instance ? instance : ::GetModuleHandleA(nullptr);
    cmdLine_ = cmdLine ? cmdLine : "";
    showCmd_ = showCmd;
    if (!InitInstance()) return 0;
    return ExitInstance(MessageLoop());
}

bool App::InitInstance() { return true; }

int App::ExitInstance(int loopCode) { return loopCode; }

void App::Quit(int exitCode) { ::PostQuitMessage(exitCode); }

void App::EndProcess(int exitCode) { ::ExitProcess(static_cast<UINT>(exitCode)); }

void App::AddModeless(HWND dialog) {
    if (dialog && std::find(modeless_.begin(), modeless_.end(), dialog) == modeless_.end()) modeless_.push_back(dialog);
}

void App::RemoveModeless(HWND dialog) {
    modeless_.erase(std::remove(modeless_.begin(), modeless_.end(), dialog), modeless_.end());
}

bool App::PreTranslate(MSG& msg) {
    // Only keyboard messages need dialog navigation, so the dialog scan is skipped for everything
    // else.
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    // A copy: a dialog may be destroyed while it handles the key.
    const std::vector<HWND> dialogs = modeless_;
    for (HWND dialog : dialogs) {
        if ((msg.hwnd == dialog || ::IsChild(dialog, msg.hwnd)) && ::IsDialogMessageA(dialog, &msg)) return true;
    }
    return false;
}

int App::MessageLoop() {
    MSG msg;
    for (;;) {
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(msg.wParam);
        // GetMessage returns -1 on error, which ends the loop with exit code 0.
        if (got == -1) return 0;
        if (PreTranslate(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

bool App::PumpPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (PreTranslate(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

}  // namespace win
