// Test helper for the HDTV program, run inside the Wine prefix:
//
//   hdtvprobe standin LOG [-first] [-hang] [-stay] TITLE...
//       A stand-in for the display properties, or for another program's
//       dialogs: one dialog (class "#32770") per title. Unless -first is
//       given, a hidden top-most window of the same process comes first in
//       the window list, as with the system's dialog host, so the dialogs
//       carry no program file there. Every activation, key and close request
//       a dialog receives is appended to LOG as "<index> hotkey",
//       "<index> syskey <vk>", "<index> key <vk>", "<index> close". A dialog
//       asked to close closes (not with -stay); when the last one has closed
//       the stand-in ends with exit code 4. With -hang it answers no message
//       at all once its windows are up. Signals the event "HdtvStandInReady"
//       when its windows are up; ends by itself with exit code 3 after 60
//       seconds.
//   hdtvprobe box CAPTION [SEC]
//       Waits up to SEC seconds (default 60) for a message box titled
//       CAPTION, prints its text and presses its OK button. Exit 1: none.
//   hdtvprobe setting [480i] [480p] [720p] [1080i] [16:9] [startup]
//       Waits for the "HDTV Setting" window, prints the ticked boxes, sets
//       exactly the named ones and presses OK. Exit 1: no window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kReadyEvent[] = "HdtvStandInReady";

std::vector<HWND> g_dialogs;
std::string g_log;
WNDPROC g_dialogProc = nullptr;
bool g_stay = false;
int g_open = 0;

int IndexOf(HWND window) {
    for (size_t i = 0; i < g_dialogs.size(); ++i)
        if (window == g_dialogs[i] || ::IsChild(g_dialogs[i], window)) return int(i);
    return -1;
}

void Log(int index, const char* what, unsigned value = 0, bool withValue = false) {
    FILE* f = std::fopen(g_log.c_str(), "a");
    if (!f) return;
    if (withValue) std::fprintf(f, "%d %s %u\n", index, what, value);
    else std::fprintf(f, "%d %s\n", index, what);
    std::fclose(f);
}

LRESULT CALLBACK StandInProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_HOTKEY) Log(IndexOf(window), "hotkey");
    if (msg == WM_CLOSE) {
        Log(IndexOf(window), "close");
        if (!g_stay) ::DestroyWindow(window);
        return 0;
    }
    if (msg == WM_NCDESTROY && --g_open == 0) ::PostQuitMessage(4);
    // No menu loop on Alt: the keys are only recorded.
    if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP || msg == WM_SYSCHAR) return 0;
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_KEYMENU) return 0;
    return ::CallWindowProcA(g_dialogProc, window, msg, wp, lp);
}

int StandIn(int argc, char** argv) {
    if (argc < 4) return 2;
    g_log = argv[2];
    int first = 3;
    bool dialogFirst = false, hang = false;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "-first") == 0) dialogFirst = true;
        else if (std::strcmp(argv[first], "-hang") == 0) hang = true;
        else if (std::strcmp(argv[first], "-stay") == 0) g_stay = true;
        else return 2;
    }
    for (int i = first; i < argc; ++i) {
        HWND dialog = ::CreateWindowExA(0, "#32770", argv[i], WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                        40 + 30 * i, 40 + 30 * i, 240, 120, nullptr, nullptr, nullptr, nullptr);
        if (!dialog) return 2;
        g_dialogProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StandInProc)));
        g_dialogs.push_back(dialog);
        ++g_open;
    }
    if (!dialogFirst) {
        ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          nullptr, nullptr);
    }
    HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, kReadyEvent);
    if (ready) ::SetEvent(ready);
    if (hang) {
        ::Sleep(60000);
        return 3;
    }
    ::SetTimer(nullptr, 0, 60000, nullptr);
    MSG msg;
    BOOL got;
    while ((got = ::GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
        const int index = IndexOf(msg.hwnd);
        if (index >= 0) {
            if (msg.message == WM_SYSKEYDOWN) Log(index, "syskey", unsigned(msg.wParam), true);
            if (msg.message == WM_KEYDOWN) Log(index, "key", unsigned(msg.wParam), true);
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return got == 0 ? int(msg.wParam) : 3;
}

HWND WaitForWindow(const char* title, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        HWND found = ::FindWindowA("#32770", title);
        if (found && ::IsWindowVisible(found)) return found;
        ::Sleep(100);
    }
    return nullptr;
}

BOOL CALLBACK BoxText(HWND child, LPARAM out) {
    char cls[64] = "";
    ::GetClassNameA(child, cls, sizeof cls);
    char text[512] = "";
    ::GetWindowTextA(child, text, sizeof text);
    if (_stricmp(cls, "Static") == 0 && text[0]) *reinterpret_cast<std::string*>(out) = text;
    return TRUE;
}

int Box(int argc, char** argv) {
    if (argc < 3) return 2;
    HWND box = WaitForWindow(argv[2], argc > 3 ? std::atoi(argv[3]) : 60);
    if (!box) return 1;
    std::string text;
    ::EnumChildWindows(box, &BoxText, reinterpret_cast<LPARAM>(&text));
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}

int Setting(int argc, char** argv) {
    struct Box {
        const char* name;
        int id;
    };
    static const Box boxes[] = {{"480i", 1010},  {"480p", 1011}, {"720p", 1012},
                                {"1080i", 1014}, {"16:9", 1015}, {"startup", 1022}};
    std::vector<std::string> wanted(argv + 2, argv + argc);
    HWND window = WaitForWindow("HDTV Setting", 60);
    if (!window) return 1;
    std::string ticked;
    for (const Box& b : boxes) {
        if (::IsDlgButtonChecked(window, b.id) == BST_CHECKED)
            ticked += std::string(ticked.empty() ? "" : " ") + b.name;
        bool on = false;
        for (const std::string& w : wanted) on = on || w == b.name;
        ::SendMessageA(::GetDlgItem(window, b.id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    std::printf("ticked=%s\n", ticked.c_str());
    std::fflush(stdout);
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "standin") == 0) return StandIn(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "box") == 0) return Box(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "setting") == 0) return Setting(argc, argv);
    std::fprintf(stderr, "usage: hdtvprobe standin LOG [-first] TITLE... | box CAPTION [SEC] | setting [BOX...]\n");
    return 2;
}
