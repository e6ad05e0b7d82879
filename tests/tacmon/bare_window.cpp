// The reference for the main window's start-up: the least a Win32 program
// does to show something (a 640x480 window that paints one text). Prints the
// time from its process start to the end of its first paint.
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

int64_t FileTimeMs(const FILETIME& ft) {
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        static const char kText[] = "GPU temperature 41 C";
        ::TextOutA(dc, 20, 20, kText, sizeof(kText) - 1);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

int64_t MsSinceStart() {
    FILETIME created, exited, kernel, user, now;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    ::GetSystemTimeAsFileTime(&now);
    return FileTimeMs(now) - FileTimeMs(created);
}

}  // namespace

int main() {
    const int64_t atMain = MsSinceStart();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "BareWindow";
    if (!::RegisterClassA(&wc)) return 2;
    HWND hwnd = ::CreateWindowA("BareWindow", "Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640,
                                480, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd) return 2;
    const int64_t atWindow = MsSinceStart();
    ::ShowWindow(hwnd, SW_SHOW);
    ::UpdateWindow(hwnd);
    ::GdiFlush();
    const int64_t atPaint = MsSinceStart();
    std::printf("bare window: first paint %lld ms after process start (main %lld, window %lld)\n",
                static_cast<long long>(atPaint), static_cast<long long>(atMain), static_cast<long long>(atWindow));
    ::DestroyWindow(hwnd);
    return 0;
}
