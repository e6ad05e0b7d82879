// Test helper: looks at and drives top-level windows from inside the Wine
// prefix, where the X side cannot tell minimised windows apart.
//
//   wininfo show TITLE      prints count, iconic, visible and the rectangle of
//                           the first window titled TITLE (top-level or one
//                           level down); exit 1 if none
//   wininfo minimize TITLE  minimises it and waits until it is iconic or hidden
//   wininfo close TITLE     asks it to close and waits until it is gone
//   wininfo hold NAME SEC   holds mutex NAME and a window that never answers
//                           messages, for SEC seconds
//   wininfo mutex NAME      exit 0 when a mutex NAME exists, else 1
//   wininfo box SEC [TITLE] waits up to SEC seconds for a message box (whose
//                           title starts with TITLE), prints its title and
//                           text; exit 1 if none
//   wininfo answer ID [TITLE]
//                           presses button ID (IDOK 1, IDCANCEL 2, IDRETRY 4
//                           ...) of that message box; exit 1 if none
//   wininfo click TITLE ID  waits up to 60 s for a window whose title starts
//                           with TITLE and
//                           presses its button ID (a wizard's Next is 1)
//   wininfo tick TITLE N    waits up to 60 s for a tree of check boxes in that
//                           window and clicks the check box of its root item N
//                           (from 0)
//   wininfo run PROGRAM [ARG...]
//                           runs PROGRAM, waits for it and prints its whole
//                           exit code (Wine passes on only the low byte)
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Include/win/Handles.h"

namespace {

struct Search {
    const char* title;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    char text[256] = "";
    ::GetWindowTextA(hwnd, text, sizeof(text));
    if (std::strcmp(text, s->title) == 0) s->found.push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK CollectWithChildren(HWND hwnd, LPARAM lp) {
    Collect(hwnd, lp);
    // A window hidden in the notification area hangs below a parking window.
    ::EnumChildWindows(hwnd, &Collect, lp);
    return TRUE;
}

std::vector<HWND> Find(const char* title) {
    Search s{title, {}};
    ::EnumWindows(&CollectWithChildren, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

int Show(const char* title) {
    std::vector<HWND> found = Find(title);
    if (found.empty()) {
        std::printf("count=0\n");
        return 1;
    }
    HWND hwnd = found[0];
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    std::printf("count=%u iconic=%d visible=%d x=%ld y=%ld w=%ld h=%ld\n", static_cast<unsigned>(found.size()),
                ::IsIconic(hwnd) ? 1 : 0, ::IsWindowVisible(hwnd) ? 1 : 0, rc.left, rc.top, rc.right - rc.left,
                rc.bottom - rc.top);
    return 0;
}

int Minimize(const char* title) {
    std::vector<HWND> found = Find(title);
    if (found.empty()) return 1;
    ::ShowWindowAsync(found[0], SW_MINIMIZE);
    for (int i = 0; i < 100; ++i) {
        if (::IsIconic(found[0]) || !::IsWindowVisible(found[0])) return 0;
        ::Sleep(100);
    }
    return 2;
}

int Close(const char* title) {
    std::vector<HWND> found = Find(title);
    if (found.empty()) return 1;
    ::PostMessageA(found[0], WM_CLOSE, 0, 0);
    for (int i = 0; i < 100; ++i) {
        if (!::IsWindow(found[0])) return 0;
        ::Sleep(100);
    }
    return 2;
}

LRESULT CALLBACK Plain(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcA(hwnd, msg, wp, lp); }

int Hold(const char* name, int seconds) {
    const win::AutoHandle mutex(::CreateMutexA(nullptr, FALSE, name));
    if (!mutex.IsValid()) return 1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Plain;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "WininfoHung";
    ::RegisterClassA(&wc);
    HWND hwnd = ::CreateWindowExA(0, wc.lpszClassName, "Hung Instance", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    if (!hwnd) return 1;
    std::printf("holding\n");
    std::fflush(stdout);
    ::Sleep(static_cast<DWORD>(seconds) * 1000);  // never pumps messages
    return 0;
}

bool MutexExists(const char* name) { return win::AutoHandle(::OpenMutexA(SYNCHRONIZE, FALSE, name)).IsValid(); }

// A message box: a dialog with its text in the static control 0xFFFF and
// answer buttons (OK 1 to Continue 11); a progress window has no buttons.
bool HasAnswer(HWND dialog) {
    for (int id = IDOK; id <= 11; ++id)
        if (::GetDlgItem(dialog, id)) return true;
    return false;
}

struct BoxSearch {
    const char* title;
    HWND found;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<BoxSearch*>(lp);
    char cls[16] = "", title[256] = "";
    ::GetClassNameA(hwnd, cls, sizeof(cls));
    ::GetWindowTextA(hwnd, title, sizeof(title));
    if (std::strcmp(cls, "#32770") != 0 || !::IsWindowVisible(hwnd) || !::GetDlgItem(hwnd, 0xFFFF) ||
        !HasAnswer(hwnd) || std::strncmp(title, search->title, std::strlen(search->title)) != 0)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND MessageBoxShown(const char* title) {
    BoxSearch search{title, nullptr};
    ::EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Box(int seconds, const char* title) {
    for (int i = 0; i <= seconds * 10; ++i) {
        if (HWND box = MessageBoxShown(title)) {
            char title[256] = "", text[1024] = "";
            ::GetWindowTextA(box, title, sizeof(title));
            ::GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
            std::printf("title=%s\ntext=%s\n", title, text);
            return 0;
        }
        ::Sleep(100);
    }
    return 1;
}

int Answer(int id, const char* title) {
    HWND box = MessageBoxShown(title);
    if (!box || !::GetDlgItem(box, id)) return 1;
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
    for (int i = 0; i < 100; ++i) {
        if (!::IsWindow(box)) return 0;
        ::Sleep(100);
    }
    return 2;
}

BOOL CALLBACK FindTitleStart(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<BoxSearch*>(lp);
    char title[256] = "";
    ::GetWindowTextA(hwnd, title, sizeof(title));
    if (!::IsWindowVisible(hwnd) || std::strncmp(title, search->title, std::strlen(search->title)) != 0) return TRUE;
    search->found = hwnd;
    return FALSE;
}

// A wizard adds its page's name to the title ("... Setup: Installation Options").
HWND WaitForWindow(const char* title) {
    for (int i = 0; i < 600; ++i) {
        BoxSearch search{title, nullptr};
        ::EnumWindows(&FindTitleStart, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        ::Sleep(100);
    }
    return nullptr;
}

int Click(const char* title, int id) {
    HWND window = WaitForWindow(title);
    if (!window) return 1;
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
    return 0;
}

BOOL CALLBACK FindTree(HWND hwnd, LPARAM lp) {
    char cls[64] = "";
    ::GetClassNameA(hwnd, cls, sizeof(cls));
    // The class name may carry a version prefix ("6.0...!SysTreeView32").
    if (!std::strstr(cls, WC_TREEVIEWA) || !::IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
}

int Tick(const char* title, int index) {
    HWND window = WaitForWindow(title);
    if (!window) return 1;
    for (int i = 0; i < 600; ++i) {
        HWND tree = nullptr;
        ::EnumChildWindows(window, &FindTree, reinterpret_cast<LPARAM>(&tree));
        if (tree) {
            // Item handles, not pointers, cross the process boundary.
            LRESULT item = ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
            for (int n = 0; n < index && item; ++n) item = ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, item);
            if (!item) return 2;
            ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, item);
            // A click on the item's check box (the state picture at the row's
            // left end), as the mouse gives it.
            const int height = static_cast<int>(::SendMessageA(tree, TVM_GETITEMHEIGHT, 0, 0));
            const LPARAM at = MAKELPARAM(8, index * height + height / 2);
            ::PostMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::PostMessageA(tree, WM_LBUTTONUP, 0, at);
            return 0;
        }
        ::Sleep(100);
    }
    return 1;
}

int Run(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        const bool quote = std::strchr(argv[i], ' ') != nullptr;
        line += (i ? " " : "") + std::string(quote ? "\"" : "") + argv[i] + (quote ? "\"" : "");
    }
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::printf("exit=none\n");
        return 1;
    }
    const win::ProcessHandles owned(pi);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    std::printf("exit=%lu\n", static_cast<unsigned long>(code));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "show") == 0) return Show(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "minimize") == 0) return Minimize(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return Close(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return Hold(argv[2], std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "mutex") == 0) return MutexExists(argv[2]) ? 0 : 1;
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "box") == 0)
        return Box(std::atoi(argv[2]), argc == 4 ? argv[3] : "");
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "answer") == 0)
        return Answer(std::atoi(argv[2]), argc == 4 ? argv[3] : "");
    if (argc == 4 && std::strcmp(argv[1], "click") == 0) return Click(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "tick") == 0) return Tick(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && std::strcmp(argv[1], "run") == 0) return Run(argc - 2, argv + 2);
    std::fprintf(
        stderr,
        "usage: wininfo show|minimize|close TITLE | hold NAME SECONDS | mutex NAME | box SECONDS [TITLE] | answer ID [TITLE] | click TITLE ID | tick TITLE N | run PROGRAM [ARG...]\n");
    return 2;
}
