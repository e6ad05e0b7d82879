// The mode notice: which boards get which notice, the window it shows, the
// 35 ticks and the Run value that the check box removes.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modesense/ModeSenseCheck.h"
#include "ModeSenseRig.h"
#include "modesense/ModeSenseRun.h"
#include "modesense/resource.h"
#include "Include/win/Handles.h"

using mstest::Record;
using mstest::TestDlg;

namespace {

// Subsystem 0x0003 is listed twice, first as kind 2 and then as kind 1, and 0x00A1 is stored
// upper-case for the lower-case lookup.
const std::vector<std::pair<uint16_t, uint16_t>> kTable = {{1, 0x0002}, {2, 0x0003}, {0, 0x0004},
                                                           {3, 0x0005}, {2, 0x00A1}, {1, 0x0003}};

// Top-most is an extended style bit, so it is read from GWL_EXSTYLE rather than GWL_STYLE.
bool IsTopMost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

}  // namespace

TEST_CASE("which boards get a notice") {
    const std::string table = mstest::WriteTable("check-ravn.sys", kTable);
    struct Case {
        const char* vendor;
        const char* subVendor;
        const char* subsystem;
        bool show;
        uint16_t kind;
    };
    // By these rows a board is looked up when the chip vendor is 1002 or the subsystem vendor is
    // 1E2D. With neither, nothing is shown, whatever the table lists.
    const Case cases[] = {
        {"1002", "1E2D", "0002", true, 1},   // the maker's ATI board, normal mode
        {"1002", "1E2D", "0003", true, 2},   // Overdrift (the first of two entries wins)
        {"1002", "1E2D", "00a1", true, 2},   // the id is upper-cased before comparing
        {"1002", "1E2D", "0004", false, 0},  // kind 0: nothing shown
        {"1002", "1E2D", "0005", false, 3},  // kind 3: nothing shown
        {"1002", "1E2D", "0009", false, 0},  // not listed
        {"1002", "1458", "0002", true, 1},   // an ATI card of another maker is looked up too
        {"10DE", "1E2D", "0003", true, 2},   // the maker's board on another chip likewise
        {"10DE", "1458", "0002", false, 0},  // neither: not looked up
    };
    for (const Case& c : cases) {
        CAPTURE(c.subsystem);
        CAPTURE(c.vendor);
        CAPTURE(c.subVendor);
        // Check takes the table path directly, so these cases need no window.
        ModeNotice n = ModeSenseCheck::Check(Record(c.vendor, c.subVendor, c.subsystem), table);
        CHECK(n.show == c.show);
        // The kind is compared only for shown notices; the kind column of silent rows is not
        // checked.
        if (c.show) CHECK(n.kind == c.kind);
    }
    // A missing table shows nothing.
    CHECK_FALSE(ModeSenseCheck::Check(Record("1002", "1E2D", "0002"), mstest::MissingTable()).show);
    // CHECK does not abort the case, so the temp table is deleted even after a failure.
    DeleteFileA(table.c_str());
}

TEST_CASE("the two notices") {
    // ForKind maps a kind to the label text, its colour and the bitmap resource id.
    ModeNotice normal = ModeSenseCheck::ForKind(1);
    CHECK(normal.text == "Normal Mode");
    CHECK(normal.color == RGB(0, 255, 0));
    CHECK(normal.bitmap == IDB_MODE_NORMAL);
    ModeNotice overdrift = ModeSenseCheck::ForKind(2);
    CHECK(overdrift.text == "Overdrift Mode");
    CHECK(overdrift.color == RGB(255, 0, 0));
    CHECK(overdrift.bitmap == IDB_MODE_OVERDRIFT);
    // The pictures: 300 x 225, 24 bits per pixel.
    const UINT pictures[] = {IDB_MODE_NORMAL, IDB_MODE_OVERDRIFT};
    for (UINT id : pictures) {
        CAPTURE(id);
        // LR_CREATEDIBSECTION loads the picture as a DIB section, so GetObject reports the
        // resource's own bit depth rather than the screen's.
        const win::AutoBitmap bmp(static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        // The pictures are loaded from the test program's own module, so the bitmap resources have
        // to be linked into it.
        REQUIRE(bmp.Get() != nullptr);
        BITMAP bm;
        REQUIRE(GetObjectA(bmp.Get(), sizeof bm, &bm) != 0);
        CHECK(bm.bmWidth == 300);
        CHECK(bm.bmHeight == 225);
        CHECK(bm.bmBitsPixel == 24);
    }
}

TEST_CASE("boards without a notice end the program before anything is shown") {
    const std::string table = mstest::WriteTable("silent-ravn.sys", kTable);
    struct Case {
        const char* what;
        bool detects;
        const char* vendor;
        const char* subVendor;
        const char* subsystem;
        bool missingTable;
    };
    const Case cases[] = {
        {"no display device", false, "1002", "1E2D", "0002", false},
        {"kind 0", true, "1002", "1E2D", "0004", false},
        {"kind 3", true, "1002", "1E2D", "0005", false},
        {"not listed", true, "1002", "1E2D", "0009", false},
        {"another vendor and maker", true, "10DE", "1458", "0002", false},
        {"table missing", true, "1002", "1E2D", "0002", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        TestDlg dlg;
        dlg.detects = c.detects;
        dlg.record = Record(c.vendor, c.subVendor, c.subsystem);
        dlg.table = c.missingTable ? mstest::MissingTable() : table;
        // Create itself runs the check. In each silent case Quit is called once during creation,
        // and no background picture is loaded.
        REQUIRE(dlg.Create(nullptr));
        CHECK(dlg.quits == 1);
        CHECK_FALSE(dlg.Notice().show);
        CHECK(dlg.Background() == nullptr);
    }
    DeleteFileA(table.c_str());
}

TEST_CASE("the notice window, its ticks and the Run value") {
    const std::string table = mstest::WriteTable("show-ravn.sys", kTable);
    // The value is set once for both cases, and only the second one ticks the box. The unticked
    // case must therefore run first, or it would find the value already gone.
    mstest::SetRunValue();
    struct Case {
        const char* subsystem;
        const char* text;
        COLORREF color;
        bool tick;  // tick the check box before the last tick
    };
    const Case cases[] = {
        {"0002", "Normal Mode", RGB(0, 255, 0), false},
        {"0003", "Overdrift Mode", RGB(255, 0, 0), true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.subsystem);
        TestDlg dlg;
        dlg.record = Record("1002", "1E2D", c.subsystem);
        dlg.table = table;
        REQUIRE(dlg.Create(nullptr));
        CHECK(dlg.quits == 0);
        CHECK(IsTopMost(dlg.hwnd()));
        // WS_CAPTION is two bits (border and dialog frame), so the masked value is compared with
        // the whole mask and not with zero.
        CHECK((GetWindowLongA(dlg.hwnd(), GWL_STYLE) & WS_CAPTION) != WS_CAPTION);
        CHECK(dlg.Background() != nullptr);
        CHECK(dlg.ModeLabel().GetText() == c.text);
        CHECK(dlg.ModeLabel().Style().textColor == c.color);
        CHECK(dlg.ModeLabel().Style().raised);
        CHECK(dlg.ModeLabel().Style().raisedStyle == 2);
        CHECK(dlg.ModeLabel().Style().shadowColor == RGB(0x50, 0x50, 0x50));
        RECT r;
        GetWindowRect(dlg.ModeLabel().hwnd(), &r);
        // The label is 260 pixels wide and as high as the 225-pixel picture.
        CHECK(r.right - r.left == 260);
        CHECK(r.bottom - r.top == 225);
        // The whole picture drags the window.
        POINT p = {5, 5};
        ClientToScreen(dlg.hwnd(), &p);
        // Client point (5,5) is converted to screen coordinates as WM_NCHITTEST expects. HTCAPTION
        // there means a press on the picture moves the window.
        CHECK(SendMessageA(dlg.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTCAPTION);

        // Ticks are driven by hand. With kTicks at 35, these 34 calls must not quit, and the box
        // is set just before the last one.
        for (int i = 1; i < ModeSenseDlg::kTicks; ++i) dlg.Tick();
        CHECK(dlg.quits == 0);
        if (c.tick) CheckDlgButton(dlg.hwnd(), IDC_DONT_SHOW, BST_CHECKED);
        dlg.Tick();  // the 35th: 3.5 seconds
        CHECK(dlg.quits == 1);
        // The Run value is removed only when the box is ticked at the moment of quitting.
        CHECK(mstest::RunValueExists() == !c.tick);
        // A tick after the quit must not call Quit again.
        dlg.Tick();
        CHECK(dlg.quits == 1);
    }
    mstest::ClearRunValue();
    DeleteFileA(table.c_str());
}

TEST_CASE("leaving early honours the check box") {
    const std::string table = mstest::WriteTable("cancel-ravn.sys", kTable);
    struct Case {
        const char* how;
        UINT msg;
        WPARAM wp;
        bool tick;
    };
    const Case cases[] = {
        {"Esc, ticked", WM_COMMAND, IDCANCEL, true},
        {"Esc, clear", WM_COMMAND, IDCANCEL, false},
        {"closed, ticked", WM_CLOSE, 0, true},
        {"closed, clear", WM_CLOSE, 0, false},
        {"session end, ticked", WM_ENDSESSION, TRUE, true},
        {"session end, clear", WM_ENDSESSION, TRUE, false},
    };
    for (const Case& c : cases) {
        const std::string how = c.how;
        CAPTURE(how);
        // Set again for each case, because every ticked case removes it.
        mstest::SetRunValue();
        TestDlg dlg;
        dlg.record = Record("1002", "1E2D", "0002");
        dlg.table = table;
        REQUIRE(dlg.Create(nullptr));
        // One tick first, so the window is left part-way through the countdown.
        dlg.Tick();
        if (c.tick) CheckDlgButton(dlg.hwnd(), IDC_DONT_SHOW, BST_CHECKED);
        SendMessageA(dlg.hwnd(), c.msg, c.wp, 0);
        // Closing posts the cancel command.
        MSG m;
        while (PeekMessageA(&m, dlg.hwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) DispatchMessageA(&m);
        // Whether Esc, close or session end, the notice quits exactly once after the queued
        // command is handled.
        CHECK(dlg.quits == 1);
        CHECK(mstest::RunValueExists() == !c.tick);
        // The timer running out afterwards changes nothing.
        for (int i = 0; i < ModeSenseDlg::kTicks; ++i) dlg.Tick();
        CHECK(dlg.quits == 1);
    }
    mstest::ClearRunValue();
    DeleteFileA(table.c_str());
}

TEST_CASE("shown modally, the timer ends the notice after 35 ticks") {
    const std::string table = mstest::WriteTable("modal-ravn.sys", kTable);
    TestDlg dlg;
    dlg.record = Record("1002", "1E2D", "0003");
    dlg.table = table;
    // Quit only counts unless endOnQuit is set, and this is what lets DoModal return here.
    dlg.endOnQuit = true;
    dlg.DoModal(nullptr);
    CHECK(dlg.quits == 1);
    // Reaching exactly kTicks shows the real timer drove the countdown and no tick arrived after
    // the quit.
    CHECK(dlg.Ticks() == ModeSenseDlg::kTicks);
    DeleteFileA(table.c_str());
}

namespace {

// 32-bit pixels (blue, green, red, unused) of a device context's area.
std::vector<DWORD> Pixels(HDC source, int x, int y, int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height gives a top-down DIB, so index y*w+x in the buffer matches the screen's
    // row order.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const win::AutoBitmap dib(CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    std::vector<DWORD> pixels;
    // On failure the vector is empty, and callers REQUIRE the full size.
    if (!dib.Get()) return pixels;
    const win::MemDC mem(source);
    {
        // The inner scope restores the old selection, and GdiFlush makes sure the BitBlt has
        // written the bits before they are read.
        const win::SelectObj keep(mem.Get(), dib.Get());
        BitBlt(mem.Get(), 0, 0, w, h, source, x, y, SRCCOPY);
        GdiFlush();
    }
    const DWORD* p = static_cast<const DWORD*>(bits);
    pixels.assign(p, p + size_t(w) * size_t(h));
    // Each DWORD holds 0xXXRRGGBB; the unused top byte is cleared, leaving 0x00RRGGBB.
    for (DWORD& px : pixels) px &= 0xFFFFFF;
    return pixels;
}

// Each of the three colour bytes may differ by at most 8. 0x00FF00 and 0x08F708 match; 0x0A0000
// and 0x000000 do not.
bool Near(DWORD a, DWORD b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > 8 || d < -8) return false;
    }
    return true;
}

// COLORREF keeps red in the low byte; this repacks it to the 0x00RRGGBB order that Pixels returns,
// so RGB(255,0,0) becomes 0xFF0000.
DWORD Bgr(COLORREF c) { return DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c); }

void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG m;
    // The difference is unsigned, so it still measures elapsed time if GetTickCount wraps.
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_TIMER) continue;  // the notice's ticks are the test's
            DispatchMessageA(&m);
        }
        Sleep(20);
    }
}

}  // namespace

TEST_CASE("on screen: the text on its black line, the picture below it and the check box") {
    const std::string table = mstest::WriteTable("screen-ravn.sys", kTable);
    const char* const subsystems[] = {"0002", "0003"};
    // Each id is copied into a std::string so CAPTURE can print it.
    for (const std::string subsystem : subsystems) {
        CAPTURE(subsystem);
        TestDlg dlg;
        dlg.record = Record("1002", "1E2D", subsystem.c_str());
        dlg.table = table;
        REQUIRE(dlg.Create(nullptr));
        // Moved on screen and made top-most, so the screen read finds the notice and not whatever
        // lies under it.
        SetWindowPos(dlg.hwnd(), HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        RedrawWindow(dlg.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(500);

        RECT client;
        GetClientRect(dlg.hwnd(), &client);
        POINT origin = {0, 0};
        ClientToScreen(dlg.hwnd(), &origin);
        BITMAP bm;
        REQUIRE(GetObjectA(dlg.Background(), sizeof bm, &bm) != 0);
        // Only the area covered by both the client and the picture is compared.
        const int w = std::min<int>(client.right, bm.bmWidth), h = std::min<int>(client.bottom, bm.bmHeight);
        MESSAGE("window " << client.right << " x " << client.bottom);
        REQUIRE(w > 0);
        REQUIRE(h > 0);
        // The expected pixels are read from the background bitmap with the same Pixels routine, so
        // both sides share one format.
        HDC picture = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(picture, dlg.Background());
        const std::vector<DWORD> expected = Pixels(picture, 0, 0, w, h);
        SelectObject(picture, old);
        DeleteDC(picture);

        auto Rect = [&](HWND control) {
            RECT r;
            GetWindowRect(control, &r);
            // Both corners are mapped from screen to dialog client coordinates, the same space as
            // x and y in the scan.
            MapWindowPoints(nullptr, dlg.hwnd(), reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        const RECT label = Rect(dlg.ModeLabel().hwnd());
        const RECT box = Rect(GetDlgItem(dlg.hwnd(), IDC_DONT_SHOW));
        // The text's line: a band as high as two lines of the label's font.
        const int textBottom = label.top + 2 * 28;

        int textPixels = 0, pictureChecked = 0, pictureWrong = 0, boxPixels = 0, boxBlack = 0;
        // Under a loaded machine the window may not be painted (or still be
        // covered by another test's window) at the first read: read the
        // screen again a bounded number of times until it shows the window.
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (attempt > 0) {
                SetWindowPos(dlg.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
                PumpFor(500);
            }
            HDC screen = GetDC(nullptr);
            const std::vector<DWORD> shown = Pixels(screen, origin.x, origin.y, w, h);
            ReleaseDC(nullptr, screen);
            REQUIRE(shown.size() == size_t(w) * size_t(h));
            // The counters restart on each attempt, so only the last read is judged.
            textPixels = pictureChecked = pictureWrong = boxPixels = boxBlack = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const POINT p = {x, y};
                    const DWORD px = shown[size_t(y) * size_t(w) + size_t(x)];
                    // Each pixel belongs to one region, in this order: the check box, the label's
                    // text band, or the picture, which must match the bitmap.
                    if (PtInRect(&box, p)) {
                        ++boxPixels;
                        if (px == 0) ++boxBlack;
                    } else if (PtInRect(&label, p) && y < textBottom) {
                        // In the text band only pixels near the notice colour are counted; the
                        // black around the letters is not compared.
                        if (Near(px, Bgr(dlg.Notice().color))) ++textPixels;
                    } else {
                        ++pictureChecked;
                        if (!Near(px, expected[size_t(y) * size_t(w) + size_t(x)])) ++pictureWrong;
                    }
                }
            }
            // Stops once the text shows and the picture matches; otherwise the last attempt's
            // counts go to the checks below.
            if (textPixels > 50 && pictureWrong == 0) break;
        }
        CHECK(textPixels > 50);
        // At least half of the area must be compared against the picture, so a run with little
        // picture area cannot pass.
        CHECK(pictureChecked > w * h / 2);
        CHECK(pictureWrong == 0);
        CHECK(boxPixels > 0);
        // The check box must be painted over the picture, not left mostly black.
        CHECK(boxBlack < boxPixels / 2);
        dlg.Tick();
    }
    DeleteFileA(table.c_str());
}
