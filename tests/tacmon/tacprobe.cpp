// Test helper: looks at and drives the main program's window from inside the
// Wine prefix.
//
//   tacprobe wait SEC          waits until the main window shows a status text
//   tacprobe dump              one line per control of the main window:
//                              id, class, visible, enabled, rectangle (client
//                              coordinates of the view), text (\n as "|"),
//                              and for the alert indicators the screen colour
//                              at their centre; then the window's state
//   tacprobe click ID          clicks the element button ID (posted)
//   tacprobe command ID        sends the frame the command ID (posted)
//   tacprobe minimize          shows the main window minimised
//   tacprobe tray EVENT        sends the tray window its callback message with
//                              EVENT (dblclk or rup)
//   tacprobe box SEC           waits for a message box, prints its caption,
//                              text and icon, and presses its OK button
//   tacprobe close             asks the main window to close, waits until gone
//   tacprobe state             the program's state bits (beeping, background,
//                              doors open, in tray)
//   tacprobe panel ID          sends the visible setting panel the command ID
//   tacprobe paneldump         the visible setting panel: its title (text of
//                              control 1005), then one line per control: id,
//                              class, visible, enabled, checked, text and for
//                              track bars min, max and position
//   tacprobe panelclick ID     clicks control ID of the visible panel (BM_CLICK)
//   tacprobe panelslider ID POS  moves track bar ID of the visible panel to
//                              POS as a user's drag does (the panel hears of it)
//   tacprobe help              the help pane: visible flag and last address
//   tacprobe answer SEC ID     waits for a message box and presses button ID
//                              (6 Yes, 7 No, 1 OK); prints its text
//   tacprobe showpanel TITLE   hides the visible setting panel and shows the
//                              one whose title (control 1005) is TITLE
//   tacprobe shotcheck LABEL PROGDIR [SAVE.bmp]
//                              takes a picture of the main window from the
//                              screen (saved as a bitmap when asked) and checks
//                              the visible panel and the help pane in it: every
//                              control inside the panel's picture, nothing over
//                              the picture outside the controls, the title's
//                              text not cut, the help pane not one plain
//                              colour or white. PROGDIR is the program folder
//                              (its skin gives the panel picture). One line per
//                              rule ("ok" or "FAIL", then LABEL and the panel's
//                              title); exit code 3 when a rule fails.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Include/win/Handles.h"

namespace {

const char kTitle[] = "VGA Clokra";
const char kFrameClass[] = "TacmonMainFrame";
const char kViewClass[] = "TacmonView";
const char kTrayClass[] = "TacmonSystemTray";
const UINT kTrayMessage = 32778;
const UINT kTrayId = 128;

HWND Frame() { return ::FindWindowA(kFrameClass, kTitle); }

HWND View(HWND frame) { return frame ? ::FindWindowExA(frame, nullptr, kViewClass, nullptr) : nullptr; }

std::string Text(HWND hwnd) {
    char buf[512] = "";
    ::GetWindowTextA(hwnd, buf, sizeof(buf));
    std::string s;
    for (const char* p = buf; *p; ++p) {
        if (*p == '\n') s += '|';
        else if (*p != '\r') s += *p;
    }
    return s;
}

std::string ClassOf(HWND hwnd) {
    char cls[64] = "";
    ::GetClassNameA(hwnd, cls, sizeof(cls));
    return cls;
}

HWND StatusLine(HWND view) {
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::GetDlgCtrlID(c) == 5119) return c;
    return nullptr;
}

int Wait(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        HWND view = View(Frame());
        HWND status = view ? StatusLine(view) : nullptr;
        if (status && !Text(status).empty() && ::IsWindowVisible(view)) {
            std::printf("ready status=%s\n", Text(status).c_str());
            return 0;
        }
        ::Sleep(100);
    }
    std::printf("timeout\n");
    return 1;
}

int Dump() {
    HWND frame = Frame();
    HWND view = View(frame);
    if (!view) {
        std::printf("nowindow\n");
        return 1;
    }
    HDC screen = ::GetDC(nullptr);
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        RECT rc;
        ::GetWindowRect(c, &rc);
        POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&rc), 2);
        const int id = ::GetDlgCtrlID(c);
        const std::string cls = ClassOf(c);
        std::printf("ctl id=%d class=%s visible=%d enabled=%d rect=%ld,%ld,%ld,%ld", id, cls.c_str(),
                    ::IsWindowVisible(c) ? 1 : 0, ::IsWindowEnabled(c) ? 1 : 0, rc.left, rc.top, rc.right, rc.bottom);
        if (lstrcmpiA(cls.c_str(), "Static") == 0 && id >= 5100 && id < 5119 && rc.bottom > rc.top) {
            COLORREF colour = ::GetPixel(screen, centre.x, centre.y);
            std::printf(" colour=%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        }
        std::printf(" text=%s\n", Text(c).c_str());
    }
    ::ReleaseDC(nullptr, screen);
    RECT rc;
    ::GetWindowRect(frame, &rc);
    HWND owner = ::GetWindow(frame, GW_OWNER);
    std::printf("frame visible=%d iconic=%d owned=%d x=%ld y=%ld w=%ld h=%ld\n", ::IsWindowVisible(frame) ? 1 : 0,
                ::IsIconic(frame) ? 1 : 0, owner ? 1 : 0, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    return 0;
}

HWND Child(HWND view, int id, const char* cls) {
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::GetDlgCtrlID(c) == id && lstrcmpiA(ClassOf(c).c_str(), cls) == 0) return c;
    return nullptr;
}

int Click(int id) {
    HWND view = View(Frame());
    HWND button = view ? Child(view, id, "Button") : nullptr;
    if (!button) return 1;
    ::PostMessageA(view, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return 0;
}

int Command(int id) {
    HWND frame = Frame();
    if (!frame) return 1;
    ::PostMessageA(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return 0;
}

int Tray(const char* event) {
    HWND tray = ::FindWindowA(kTrayClass, nullptr);
    if (!tray) return 1;
    LPARAM lp = std::strcmp(event, "rup") == 0 ? WM_RBUTTONUP : WM_LBUTTONDBLCLK;
    ::PostMessageA(tray, kTrayMessage, kTrayId, lp);
    return 0;
}

struct BoxSearch {
    HWND found;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
    if (ClassOf(hwnd) == "#32770" && ::IsWindowVisible(hwnd)) {
        reinterpret_cast<BoxSearch*>(lp)->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Which system icon the static shows: its picture on the screen compared
// with each candidate drawn here on the same background.
const char* IdentifyIcon(HWND control) {
    RECT rc;
    ::GetWindowRect(control, &rc);
    const int w = 32, h = 32;
    HDC screen = ::GetDC(nullptr);
    HDC shot = ::CreateCompatibleDC(screen);
    const win::AutoBitmap shotBmp(::CreateCompatibleBitmap(screen, w, h));
    HGDIOBJ oldShot = ::SelectObject(shot, shotBmp);
    ::BitBlt(shot, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    const COLORREF background = ::GetPixel(shot, 0, 0);
    struct Candidate {
        const char* name;
        LPCSTR id;
    } candidates[] = {{"exclamation", IDI_EXCLAMATION},
                      {"stop", IDI_HAND},
                      {"information", IDI_ASTERISK},
                      {"question", IDI_QUESTION}};
    const char* best = "other";
    int bestScore = 0;
    for (const Candidate& c : candidates) {
        HDC dc = ::CreateCompatibleDC(screen);
        const win::AutoBitmap bmp(::CreateCompatibleBitmap(screen, w, h));
        HGDIOBJ old = ::SelectObject(dc, bmp);
        RECT all{0, 0, w, h};
        ::FillRect(dc, &all, win::AutoBrush(::CreateSolidBrush(background)));
        ::DrawIconEx(dc, 0, 0, ::LoadIconA(nullptr, c.id), w, h, 0, nullptr, DI_NORMAL);
        int score = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (::GetPixel(dc, x, y) == ::GetPixel(shot, x, y)) ++score;
        if (score > bestScore) {
            bestScore = score;
            best = c.name;
        }
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    ::SelectObject(shot, oldShot);
    ::DeleteDC(shot);
    ::ReleaseDC(nullptr, screen);
    // Alpha edges may blend a little differently: the clearly closest wins.
    return bestScore * 4 >= w * h * 3 ? best : "other";
}

int Box(int seconds) {
    BoxSearch search{nullptr};
    for (int i = 0; i < seconds * 10 && !search.found; ++i) {
        ::EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found) ::Sleep(100);
    }
    if (!search.found) {
        std::printf("nobox\n");
        return 1;
    }
    HWND box = search.found;
    ::Sleep(200);
    std::string text;
    for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (lstrcmpiA(ClassOf(c).c_str(), "Static") == 0 && ::GetDlgCtrlID(c) == 0xFFFF) text = Text(c);
    }
    const char* icon = "none";
    HWND iconCtl = nullptr;
    for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (lstrcmpiA(ClassOf(c).c_str(), "Static") == 0 && (::GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            iconCtl = c;
    }
    // A loaded machine may paint the box late: read its icon again a while.
    for (int i = 0; iconCtl && i < 25; ++i) {
        icon = IdentifyIcon(iconCtl);
        if (std::strcmp(icon, "other") != 0) break;
        ::Sleep(200);
    }
    std::printf("box caption=%s|%s|%s\n", Text(box).c_str(), icon, text.c_str());
    std::fflush(stdout);
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    for (int i = 0; i < 50 && ::IsWindow(box); ++i) ::Sleep(100);
    return 0;
}

int Close() {
    HWND frame = Frame();
    if (!frame) return 1;
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200; ++i) {
        if (!::IsWindow(frame)) return 0;
        ::Sleep(100);
    }
    return 2;
}

// The end of the Windows session as Windows announces it: the question, then
// the end itself, each answered within the time Windows grants (5 s).
int EndSession() {
    HWND frame = Frame();
    if (!frame) return 1;
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutA(frame, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer))
        return 2;
    std::printf("query=%d\n", answer ? 1 : 0);
    if (!::SendMessageTimeoutA(frame, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer))
        return 3;
    std::printf("ended\n");
    return 0;
}

int Minimize() {
    HWND frame = Frame();
    if (!frame) return 1;
    ::ShowWindowAsync(frame, SW_MINIMIZE);
    ::Sleep(500);
    return 0;
}

int State() {
    HWND frame = Frame();
    if (!frame) {
        std::printf("nowindow\n");
        return 1;
    }
    DWORD_PTR bits = 0;
    UINT message = ::RegisterWindowMessageA("TACMON_STATE");
    if (!::SendMessageTimeoutA(frame, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &bits)) return 1;
    std::printf("beeping=%d background=%d doors=%d tray=%d\n", (bits & 1) ? 1 : 0, (bits & 2) ? 1 : 0,
                (bits & 4) ? 1 : 0, (bits & 8) ? 1 : 0);
    return 0;
}

int Panel(int id) {
    HWND view = View(Frame());
    if (!view) return 1;
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (ClassOf(c) == "#32770" && ::IsWindowVisible(c)) {
            ::PostMessageA(c, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            return 0;
        }
    }
    return 1;
}

HWND VisiblePanel() {
    HWND view = View(Frame());
    if (!view) return nullptr;
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (ClassOf(c) == "#32770" && ::IsWindowVisible(c)) return c;
    return nullptr;
}

int PanelDump() {
    HWND panel = VisiblePanel();
    if (!panel) {
        std::printf("nopanel\n");
        return 1;
    }
    std::printf("panel title=%s\n", Text(::GetDlgItem(panel, 1005)).c_str());
    for (HWND c = ::GetWindow(panel, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        const std::string cls = ClassOf(c);
        std::printf("pctl id=%d class=%s visible=%d enabled=%d", ::GetDlgCtrlID(c), cls.c_str(),
                    ::IsWindowVisible(c) ? 1 : 0, ::IsWindowEnabled(c) ? 1 : 0);
        if (lstrcmpiA(cls.c_str(), "Button") == 0)
            std::printf(" checked=%d", ::SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        if (lstrcmpiA(cls.c_str(), TRACKBAR_CLASSA) == 0)
            std::printf(" min=%d max=%d pos=%d", static_cast<int>(::SendMessageA(c, TBM_GETRANGEMIN, 0, 0)),
                        static_cast<int>(::SendMessageA(c, TBM_GETRANGEMAX, 0, 0)),
                        static_cast<int>(::SendMessageA(c, TBM_GETPOS, 0, 0)));
        std::printf(" text=%s\n", Text(c).c_str());
    }
    return 0;
}

int PanelClick(int id) {
    HWND panel = VisiblePanel();
    HWND control = panel ? ::GetDlgItem(panel, id) : nullptr;
    if (!control) return 1;
    ::SendMessageA(control, BM_CLICK, 0, 0);
    return 0;
}

int PanelSlider(int id, int pos) {
    HWND panel = VisiblePanel();
    HWND slider = panel ? ::GetDlgItem(panel, id) : nullptr;
    if (!slider) return 1;
    ::SendMessageA(slider, TBM_SETPOS, TRUE, pos);
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(slider, GWL_STYLE));
    const UINT scroll = (style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    ::SendMessageA(panel, scroll, MAKEWPARAM(TB_THUMBPOSITION, pos), reinterpret_cast<LPARAM>(slider));
    ::SendMessageA(panel, scroll, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    return 0;
}

int Help() {
    HWND view = View(Frame());
    if (!view) return 1;
    HWND pane = nullptr;
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::GetDlgCtrlID(c) == 130) pane = c;
    DWORD_PTR atom = 0;
    const UINT message = ::RegisterWindowMessageA("TACMON_HELP_ADDRESS");
    if (!::SendMessageTimeoutA(view, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &atom)) return 1;
    char address[300] = "";
    if (atom) {
        ::GlobalGetAtomNameA(static_cast<ATOM>(atom), address, sizeof(address));
        ::GlobalDeleteAtom(static_cast<ATOM>(atom));
    }
    std::printf("help class=%s visible=%d address=%s\n", pane ? ClassOf(pane).c_str() : "none",
                pane && ::IsWindowVisible(pane) ? 1 : 0, address);
    return 0;
}

int Answer(int seconds, int button) {
    BoxSearch search{nullptr};
    for (int i = 0; i < seconds * 10 && !search.found; ++i) {
        ::EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found) ::Sleep(100);
    }
    if (!search.found) {
        std::printf("nobox\n");
        return 1;
    }
    HWND box = search.found;
    ::Sleep(200);
    std::string text;
    for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (lstrcmpiA(ClassOf(c).c_str(), "Static") == 0 && ::GetDlgCtrlID(c) == 0xFFFF) text = Text(c);
    std::printf("box caption=%s|%s\n", Text(box).c_str(), text.c_str());
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    for (int i = 0; i < 50 && ::IsWindow(box); ++i) ::Sleep(100);
    return 0;
}

HWND PanelTitled(const std::string& title) {
    HWND view = View(Frame());
    if (!view) return nullptr;
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (ClassOf(c) == "#32770" && Text(::GetDlgItem(c, 1005)) == title) return c;
    return nullptr;
}

int ShowPanel(const std::string& title) {
    HWND wanted = PanelTitled(title);
    if (!wanted) return 1;
    for (HWND shown = VisiblePanel(); shown; shown = VisiblePanel()) {
        if (shown == wanted) return 0;
        ::ShowWindow(shown, SW_HIDE);
    }
    ::ShowWindow(wanted, SW_SHOW);
    return 0;
}

// Pixels of a screen area, 0x00RRGGBB, rows top down.
struct Shot {
    RECT area{0, 0, 0, 0};
    std::vector<DWORD> px;
    int Width() const { return area.right - area.left; }
    int Height() const { return area.bottom - area.top; }
    // The pixel at screen point (x, y), which must lie in the area.
    DWORD At(int x, int y) const {
        return px[static_cast<size_t>(y - area.top) * static_cast<size_t>(Width()) +
                  static_cast<size_t>(x - area.left)];
    }
};

// Draws into a 32-bit top-down bitmap of w x h and reads it back.
template <class Paint>
std::vector<DWORD> Pixels(int w, int h, Paint paint) {
    std::vector<DWORD> px;
    if (w <= 0 || h <= 0) return px;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const win::AutoBitmap bmp(::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bmp && bits) {
        HGDIOBJ old = ::SelectObject(dc, bmp);
        paint(dc, screen);
        ::GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        px.assign(p, p + static_cast<size_t>(w) * static_cast<size_t>(h));
        for (DWORD& v : px) v &= 0xFFFFFF;
        ::SelectObject(dc, old);
    }
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return px;
}

Shot Grab(const RECT& area) {
    Shot shot;
    shot.area = area;
    shot.px = Pixels(shot.Width(), shot.Height(), [&](HDC dc, HDC screen) {
        ::BitBlt(dc, 0, 0, shot.Width(), shot.Height(), screen, area.left, area.top, SRCCOPY);
    });
    return shot;
}

// The shot as a 24-bit bitmap file.
bool SaveShot(const Shot& shot, const char* path) {
    const int w = shot.Width(), h = shot.Height();
    const int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(stride * h);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::fwrite(&file, sizeof file, 1, f);
    std::fwrite(&info, sizeof info, 1, f);
    std::vector<unsigned char> row(static_cast<size_t>(stride), 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const DWORD v = shot.px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            row[size_t(x) * 3] = static_cast<unsigned char>(v & 0xFF);
            row[size_t(x) * 3 + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
            row[size_t(x) * 3 + 2] = static_cast<unsigned char>((v >> 16) & 0xFF);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

// A value of a skin file with its "<Path>" token replaced by the program folder.
std::string SkinValue(const std::string& file, const char* section, const char* key, const std::string& folder) {
    char buf[MAX_PATH * 2] = "";
    ::GetPrivateProfileStringA(section, key, "", buf, sizeof buf, file.c_str());
    std::string value = buf;
    const size_t at = value.find("<Path>");
    if (at != std::string::npos) value.replace(at, 6, folder);
    return value;
}

// The panel picture of the skin, stretched as the panel stretches it over
// a client area of w x h.
std::vector<DWORD> PanelPicture(const std::string& folder, int w, int h) {
    const std::string skin = SkinValue(folder + "\\Root.ini", "IniInfo", "Tacmon", folder);
    const std::string picture = SkinValue(skin, "IniInfo", "DialogBmp", folder);
    const win::AutoBitmap bmp(static_cast<HBITMAP>(
        ::LoadImageA(nullptr, picture.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    if (!bmp) return std::vector<DWORD>();
    BITMAP info{};
    ::GetObjectA(bmp, sizeof info, &info);
    std::vector<DWORD> px = Pixels(w, h, [&](HDC dc, HDC screen) {
        HDC src = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(src, bmp);
        RECT all{0, 0, w, h};
        ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, 0, 0, w, h, src, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        ::SelectObject(src, old);
        ::DeleteDC(src);
    });
    return px;
}

int Difference(DWORD a, DWORD b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        if (d > most) most = d;
    }
    return most;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string RectText(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld-%ld,%ld", r.left, r.top, r.right, r.bottom);
    return text;
}

int ShotCheck(const std::string& label, const std::string& folder, const char* save) {
    HWND frame = Frame();
    HWND view = View(frame);
    HWND panel = VisiblePanel();
    if (!view || !panel) {
        std::printf("FAIL %s: no main window or no visible panel\n", label.c_str());
        return 3;
    }
    const std::string name = label + " / " + Text(::GetDlgItem(panel, 1005));
    int faults = 0;
    auto fail = [&](const std::string& what) {
        std::printf("FAIL %s: %s\n", name.c_str(), what.c_str());
        ++faults;
    };
    RECT window;
    ::GetWindowRect(frame, &window);
    const Shot shot = Grab(window);
    if (save && *save && !SaveShot(shot, save)) fail(std::string("cannot save the picture as ") + save);

    // The panel's picture: its client area, in front of everything else of the view.
    RECT picture;
    ::GetClientRect(panel, &picture);
    ::MapWindowPoints(panel, nullptr, reinterpret_cast<POINT*>(&picture), 2);
    RECT viewArea;
    ::GetClientRect(view, &viewArea);
    ::MapWindowPoints(view, nullptr, reinterpret_cast<POINT*>(&viewArea), 2);
    if (!Inside(picture, viewArea) || !Inside(picture, window))
        fail("panel picture " + RectText(picture) + " leaves the window");
    // What other windows of the view leave of it: a window over one side
    // of the picture cuts that side off.
    RECT visible = picture;
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (c == panel || !::IsWindowVisible(c)) continue;
        RECT r, overlap;
        ::GetWindowRect(c, &r);
        if (!::IntersectRect(&overlap, &r, &visible)) continue;
        fail("window " + std::to_string(::GetDlgCtrlID(c)) + " (" + ClassOf(c) + ") " + RectText(r) +
             " lies over the panel picture " + RectText(picture));
        const long keepLeft = (r.left - visible.left) * (visible.bottom - visible.top);
        const long keepRight = (visible.right - r.right) * (visible.bottom - visible.top);
        const long keepTop = (r.top - visible.top) * (visible.right - visible.left);
        const long keepBottom = (visible.bottom - r.bottom) * (visible.right - visible.left);
        const long best = std::max(std::max(keepLeft, keepRight), std::max(keepTop, keepBottom));
        if (best <= 0) visible.right = visible.left;
        else if (best == keepLeft) visible.right = r.left;
        else if (best == keepRight) visible.left = r.right;
        else if (best == keepTop) visible.bottom = r.top;
        else visible.top = r.bottom;
    }

    // Every control inside what shows of the picture.
    std::vector<RECT> controls;
    HWND title = ::GetDlgItem(panel, 1005);
    int inside = 0;
    for (HWND c = ::GetWindow(panel, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c)) continue;
        RECT r;
        ::GetWindowRect(c, &r);
        controls.push_back(r);
        if (Inside(r, visible)) ++inside;
        else
            fail("control " + std::to_string(::GetDlgCtrlID(c)) + " (" + ClassOf(c) + " \"" + Text(c) + "\") " +
                 RectText(r) + " outside the panel picture " + RectText(visible));
    }
    if (faults == 0) std::printf("ok %s: %d controls inside the panel picture\n", name.c_str(), inside);

    // Outside the controls the screen shows the picture itself.
    const int pw = picture.right - picture.left, ph = picture.bottom - picture.top;
    const std::vector<DWORD> expected = PanelPicture(folder, pw, ph);
    auto expectedAt = [&](int x, int y) {
        return expected[static_cast<size_t>(y - picture.top) * static_cast<size_t>(pw) +
                        static_cast<size_t>(x - picture.left)];
    };
    const bool canCompare = !expected.empty() && Inside(picture, shot.area);
    if (!canCompare) {
        fail("the skin's panel picture cannot be read from " + folder);
    } else {
        int differ = 0;
        RECT where{visible.right, visible.bottom, visible.left, visible.top};
        for (int y = visible.top; y < visible.bottom; ++y) {
            for (int x = visible.left; x < visible.right; ++x) {
                bool covered = false;
                for (const RECT& r : controls)
                    covered = covered || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                if (covered || Difference(shot.At(x, y), expectedAt(x, y)) <= 8) continue;
                ++differ;
                if (x < where.left) where.left = x;
                if (y < where.top) where.top = y;
                if (x + 1 > where.right) where.right = x + 1;
                if (y + 1 > where.bottom) where.bottom = y + 1;
            }
        }
        if (differ > 0)
            fail(std::to_string(differ) +
                 " pixels of the panel picture outside the controls are not the picture (within " + RectText(where) +
                 ")");
        else std::printf("ok %s: the panel picture shows whole outside the controls\n", name.c_str());
    }

    // The title: its letters inside the control with room on both sides,
    // centred, none in its last row.
    if (!title || !::IsWindowVisible(title)) {
        fail("no visible title");
    } else if (canCompare) {
        RECT t;
        ::GetWindowRect(title, &t);
        ::IntersectRect(&t, &t, &visible);
        RECT ink{t.right, t.bottom, t.left, t.top};
        int inkPixels = 0;
        for (int y = t.top; y < t.bottom; ++y) {
            for (int x = t.left; x < t.right; ++x) {
                if (Difference(shot.At(x, y), expectedAt(x, y)) <= 60) continue;
                ++inkPixels;
                if (x < ink.left) ink.left = x;
                if (y < ink.top) ink.top = y;
                if (x + 1 > ink.right) ink.right = x + 1;
                if (y + 1 > ink.bottom) ink.bottom = y + 1;
            }
        }
        const long left = ink.left - t.left, right = t.right - ink.right;
        const bool centred = (::GetWindowLongA(title, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER;
        char detail[160];
        std::snprintf(detail, sizeof detail,
                      "title \"%s\" letters %ld..%ld of %ld..%ld (margins %ld/%ld), rows %ld..%ld of %ld..%ld",
                      Text(title).c_str(), ink.left, ink.right, t.left, t.right, left, right, ink.top, ink.bottom,
                      t.top, t.bottom);
        if (inkPixels < 10) fail(std::string("no letters: ") + detail);
        else if (left < 1 || right < 1 || ink.bottom >= t.bottom || (centred && std::labs(left - right) > 4))
            fail(std::string("cut: ") + detail);
        else std::printf("ok %s: %s\n", name.c_str(), detail);
    }

    // The help pane: shown, and neither white nor one plain colour.
    HWND pane = nullptr;
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::GetDlgCtrlID(c) == 130) pane = c;
    if (!pane || !::IsWindowVisible(pane)) {
        fail("the help pane is not shown");
    } else {
        RECT h;
        ::GetWindowRect(pane, &h);
        ::IntersectRect(&h, &h, &shot.area);
        std::map<DWORD, int> counts;
        int white = 0, total = 0;
        for (int y = h.top; y < h.bottom; ++y) {
            for (int x = h.left; x < h.right; ++x) {
                const DWORD v = shot.At(x, y);
                ++counts[v];
                ++total;
                if (Difference(v, 0xFFFFFF) <= 10) ++white;
            }
        }
        DWORD commonest = 0;
        int most = 0;
        for (const auto& c : counts)
            if (c.second > most) {
                most = c.second;
                commonest = c.first;
            }
        char detail[128];
        std::snprintf(detail, sizeof detail, "help pane %s: %d%% #%06lX, %d%% white, %d colours", RectText(h).c_str(),
                      total ? most * 100 / total : 0, static_cast<unsigned long>(commonest),
                      total ? white * 100 / total : 0, static_cast<int>(counts.size()));
        if (total == 0 || most * 100 >= total * 95 || white * 2 >= total) fail(std::string("blank ") + detail);
        else std::printf("ok %s: %s\n", name.c_str(), detail);
    }
    return faults ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "wait" && argc == 3) return Wait(std::atoi(argv[2]));
    if (cmd == "dump") return Dump();
    if (cmd == "click" && argc == 3) return Click(std::atoi(argv[2]));
    if (cmd == "command" && argc == 3) return Command(std::atoi(argv[2]));
    if (cmd == "minimize") return Minimize();
    if (cmd == "tray" && argc == 3) return Tray(argv[2]);
    if (cmd == "box" && argc == 3) return Box(std::atoi(argv[2]));
    if (cmd == "close") return Close();
    if (cmd == "endsession") return EndSession();
    if (cmd == "state") return State();
    if (cmd == "panel" && argc == 3) return Panel(std::atoi(argv[2]));
    if (cmd == "paneldump") return PanelDump();
    if (cmd == "panelclick" && argc == 3) return PanelClick(std::atoi(argv[2]));
    if (cmd == "panelslider" && argc == 4) return PanelSlider(std::atoi(argv[2]), std::atoi(argv[3]));
    if (cmd == "help") return Help();
    if (cmd == "answer" && argc == 4) return Answer(std::atoi(argv[2]), std::atoi(argv[3]));
    if (cmd == "showpanel" && argc == 3) return ShowPanel(argv[2]);
    if (cmd == "shotcheck" && (argc == 4 || argc == 5))
        return ShotCheck(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    std::fprintf(
        stderr,
        "usage: tacprobe wait SEC|dump|click ID|command ID|minimize|tray dblclk|rup|box SEC|close|state|panel ID|paneldump|panelclick ID|panelslider ID POS|help|answer SEC ID|showpanel TITLE|shotcheck LABEL PROGDIR [SAVE.bmp]\n");
    return 2;
}
