// Application object: one per program. Runs the user-interface thread's
// message loop and keeps keyboard navigation working in modeless dialogs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win {

class App {
public:
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The one application object, or null.
    static App* Get();

    // Entry point's whole work: InitInstance, then the message loop when it
    // returned true, then ExitInstance. The result is the process exit code:
    // 0 when InitInstance declined, else ExitInstance's result.
    int Run(HINSTANCE instance, const char* cmdLine, int showCmd);

    HINSTANCE Instance() const { return instance_; }
    const std::string& CommandLine() const { return cmdLine_; }
    int ShowCommand() const { return showCmd_; }

    HWND MainWindow() const { return mainWnd_; }
    void SetMainWindow(HWND hwnd) { mainWnd_ = hwnd; }

    // Ends the message loop; Run then returns `exitCode` (through ExitInstance).
    static void Quit(int exitCode = 0);
    // Ends the process at once with `exitCode`, for fatal start-up errors
    // after the user was told. No destructors run.
    [[noreturn]] static void EndProcess(int exitCode = 0);

    // Modeless dialogs register here so the loop gives them their keyboard
    // navigation (IsDialogMessage). Dialog does this itself.
    void AddModeless(HWND dialog);
    void RemoveModeless(HWND dialog);

    // The message loop: runs until WM_QUIT and returns its code.
    int MessageLoop();
    // Handles the queued messages without waiting; false after WM_QUIT
    // (which is posted again for the outer loop).
    bool PumpPending();

protected:
    // False ends the program with exit code 0 before any loop runs.
    virtual bool InitInstance();
    // Called after the loop ends; returns the exit code.
    virtual int ExitInstance(int loopCode);

private:
    bool PreTranslate(MSG& msg);

    HINSTANCE instance_ = nullptr;
    std::string cmdLine_;
    int showCmd_ = SW_SHOWNORMAL;
    HWND mainWnd_ = nullptr;
    std::vector<HWND> modeless_;
};

}  // namespace win
