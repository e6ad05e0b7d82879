// Benchmark of the main window: time from process start to the first painted
// readouts, private memory after 100 refreshes, and GDI and USER object
// counts after 10 and after 1,000 refreshes. Runs from a copy of the program
// folder on the frozen virtual board; every refresh changes two readings so
// the readouts repaint; then the time to shape a readout by a checkerboard
// mask of its own size and by a huge one. Exit code 1 when the object counts
// grew.
//
//   bench_tacmon.exe startup   only the start-up, as one line of phases: the
//                              time from process start to the end of each
//                              phase, in ms (main, identification and
//                              configuration, frame and view windows, skin,
//                              first refresh, first paint), with the program's
//                              finer marks in between, in the order taken
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Tacmon/app/CMainFrame.h"
#include "Tacmon/app/CTacmonDoc.h"
#include "Tacmon/app/CTacmonView.h"
#include "Include/base/StartupMarks.h"
#include "Include/controls/SkinImage.h"
#include "Include/win/Handles.h"

namespace {

int64_t FileTimeMs(const FILETIME& ft) {
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000;
}

int64_t MsSinceProcessStart() {
    FILETIME created, exited, kernel, user, now;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    ::GetSystemTimeAsFileTime(&now);
    return FileTimeMs(now) - FileTimeMs(created);
}

void Pump(UINT which = 0) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | which)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// GDI objects of this process. Where the system does not count them (Wine),
// the handle table is probed: its entries answer short handles.
unsigned GdiObjects(const char** method) {
    DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (n != 0) {
        *method = "GetGuiResources";
        return n;
    }
    *method = "handle table";
    unsigned count = 0;
    for (uintptr_t h = 1; h <= 0xFFFF; ++h)
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(h)) != 0) ++count;
    return count;
}

// What the handle table holds, by kind (empty where the table cannot be read).
std::string GdiKinds() {
    struct Kind {
        DWORD type;
        const char* name;
        unsigned count;
    } kinds[] = {{OBJ_BITMAP, "bitmaps", 0},   {OBJ_FONT, "fonts", 0},  {OBJ_BRUSH, "brushes", 0},
                 {OBJ_REGION, "regions", 0},   {OBJ_PEN, "pens", 0},    {OBJ_DC, "DCs", 0},
                 {OBJ_MEMDC, "memory DCs", 0}, {OBJ_PAL, "palettes", 0}};
    unsigned other = 0;
    for (uintptr_t h = 1; h <= 0xFFFF; ++h) {
        const DWORD type = ::GetObjectType(reinterpret_cast<HGDIOBJ>(h));
        if (type == 0) continue;
        bool known = false;
        for (Kind& k : kinds) {
            if (k.type == type) {
                ++k.count;
                known = true;
            }
        }
        if (!known) ++other;
    }
    std::string text;
    for (const Kind& k : kinds) {
        if (k.count) text += (text.empty() ? "" : ", ") + std::to_string(k.count) + " " + k.name;
    }
    if (other) text += (text.empty() ? "" : ", ") + std::to_string(other) + " others";
    return text;
}

BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++*reinterpret_cast<unsigned*>(lp);
    return TRUE;
}

BOOL CALLBACK CountTop(HWND hwnd, LPARAM lp) {
    ++*reinterpret_cast<unsigned*>(lp);
    ::EnumChildWindows(hwnd, &CountChild, lp);
    return TRUE;
}

// USER objects; without the system's count, this thread's windows.
unsigned UserObjects(const char** method) {
    DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    if (n != 0) {
        *method = "GetGuiResources";
        return n;
    }
    *method = "windows";
    unsigned count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountTop, reinterpret_cast<LPARAM>(&count));
    return count;
}

// A checkerboard mask of `size` x `size` pixels (black and white).
HBITMAP Checkerboard(int size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    DWORD* p = static_cast<DWORD*>(bits);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) p[y * size + x] = (x + y) % 2 ? 0 : 0xFFFFFF;
    return bitmap;
}

double Ms(LONGLONG from, LONGLONG to);
LONGLONG Counter();

// Time to shape a readout-sized window (58 x 70) by `mask`.
double ShapeMs(HWND parent, HBITMAP mask) {
    HWND w = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 58, 70, parent, nullptr, nullptr, nullptr);
    const LONGLONG t0 = Counter();
    SkinImage::ShapeWindow(w, mask, SkinImage::kCopy);
    const double ms = Ms(t0, Counter());
    ::DestroyWindow(w);
    return ms;
}

double Ms(LONGLONG from, LONGLONG to) {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(to - from) * 1000.0 / static_cast<double>(f.QuadPart);
}

LONGLONG Counter() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

}  // namespace

int main(int argc, char** argv) {
    const bool startupOnly = argc > 1 && std::strcmp(argv[1], "startup") == 0;
    const double atMain = static_cast<double>(MsSinceProcessStart());
    const LONGLONG mainMark = Counter();
    CTacmonDoc doc;
    CTacmonDoc::Failure failure;
    if (!doc.Start(failure)) {
        std::printf("start-up failed: string %u\n", failure.text);
        return 2;
    }
    startup::MarkNow("identify");
    CMainFrame frame;
    if (!frame.Create()) return 2;
    startup::MarkNow("windows.tray");
    CTacmonView view(doc);
    if (!view.Create(frame.hwnd())) return 2;
    view.OnInitialUpdate("");
    ::UpdateWindow(frame.hwnd());
    startup::MarkNow("paint.frame");
    // The first paint is over when no window waits for one; what the
    // start-up queued besides (the tray icon, for one) comes after it, as in
    // the program's message loop.
    Pump(PM_QS_PAINT);
    ::GdiFlush();
    startup::MarkNow("paint");
    Pump();
    if (startupOnly) {
        std::printf("startup main=%.0f", atMain);
        for (int i = 0; i < startup::MarkCount(); ++i) {
            const startup::Mark& mark = startup::MarkAt(i);
            std::printf(" %s=%.1f", mark.name, atMain + Ms(mainMark, mark.at));
        }
        std::printf("\n");
        frame.Destroy();
        return 0;
    }
    std::printf("start to first painted readouts: %lld ms\n", static_cast<long long>(MsSinceProcessStart()));

    const char* gdiMethod = "";
    const char* userMethod = "";
    unsigned gdi10 = 0, user10 = 0, gdiEnd = 0, userEnd = 0;
    LARGE_INTEGER f, t0, t1;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&t0);
    for (int i = 1; i <= 1000; ++i) {
        // New readings each time: the GPU temperature and the core voltage.
        uint8_t temp = static_cast<uint8_t>(40 + i % 2), volt = static_cast<uint8_t>(180 + i % 3);
        doc.m_monitor.Bus().Write(0x2E, 0x26, 1, &temp);
        doc.m_monitor.Bus().Write(0x2E, 0x20, 1, &volt);
        view.RefreshAll();
        Pump();
        if (i == 10) {
            gdi10 = GdiObjects(&gdiMethod);
            user10 = UserObjects(&userMethod);
        }
        if (i == 100) {
            PROCESS_MEMORY_COUNTERS_EX pmc{};
            pmc.cb = sizeof(pmc);
            ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc),
                                   sizeof(pmc));
            // Wine leaves PrivateUsage empty; the committed pages say the same there.
            const SIZE_T priv = pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage;
            std::printf("private memory after 100 refreshes: %lu KiB (working set %lu KiB)\n",
                        static_cast<unsigned long>(priv / 1024), static_cast<unsigned long>(pmc.WorkingSetSize / 1024));
        }
    }
    ::QueryPerformanceCounter(&t1);
    gdiEnd = GdiObjects(&gdiMethod);
    userEnd = UserObjects(&userMethod);
    std::printf("refresh with repaint: %.2f ms each\n",
                static_cast<double>(t1.QuadPart - t0.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart) / 1000.0);
    std::printf("GDI objects (%s): %u after 10 refreshes, %u after 1000\n", gdiMethod, gdi10, gdiEnd);
    std::printf("GDI objects by kind: %s\n", GdiKinds().c_str());
    std::printf("USER objects (%s): %u after 10 refreshes, %u after 1000\n", userMethod, user10, userEnd);
    {
        win::AutoBitmap small(Checkerboard(58));
        win::AutoBitmap huge(Checkerboard(2200));
        std::printf(
            "shaping a 58 x 70 readout: %.2f ms with a 58 x 58 checkerboard mask, %.2f ms with a 2200 x 2200 one\n",
            ShapeMs(view.hwnd(), small), ShapeMs(view.hwnd(), huge));
    }
    frame.Destroy();
    const bool grew = gdiEnd > gdi10 || userEnd > user10;
    if (grew) std::printf("FAIL: object counts grew\n");
    return grew ? 1 : 0;
}
