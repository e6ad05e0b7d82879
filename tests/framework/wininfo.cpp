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
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name);
    if (!mutex) return 1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Plain;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "WininfoHung";
    ::RegisterClassA(&wc);
    HWND hwnd = ::CreateWindowExA(0, wc.lpszClassName, "Hung Instance", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd) return 1;
    std::printf("holding\n");
    std::fflush(stdout);
    ::Sleep(static_cast<DWORD>(seconds) * 1000);  // never pumps messages
    ::CloseHandle(mutex);
    return 0;
}

bool MutexExists(const char* name) {
    HANDLE mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, name);
    if (!mutex) return false;
    ::CloseHandle(mutex);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "show") == 0) return Show(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "minimize") == 0) return Minimize(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return Close(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return Hold(argv[2], std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "mutex") == 0) return MutexExists(argv[2]) ? 0 : 1;
    std::fprintf(stderr, "usage: wininfo show|minimize|close TITLE | hold NAME SECONDS | mutex NAME\n");
    return 2;
}
