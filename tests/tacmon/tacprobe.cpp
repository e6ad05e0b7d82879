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
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
                    ::IsWindowVisible(c) ? 1 : 0, ::IsWindowEnabled(c) ? 1 : 0, rc.left, rc.top, rc.right,
                    rc.bottom);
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
                ::IsIconic(frame) ? 1 : 0, owner ? 1 : 0, rc.left, rc.top, rc.right - rc.left,
                rc.bottom - rc.top);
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
    HBITMAP shotBmp = ::CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ oldShot = ::SelectObject(shot, shotBmp);
    ::BitBlt(shot, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    const COLORREF background = ::GetPixel(shot, 0, 0);
    struct Candidate {
        const char* name;
        LPCSTR id;
    } candidates[] = {{"exclamation", IDI_EXCLAMATION}, {"stop", IDI_HAND}, {"information", IDI_ASTERISK},
                      {"question", IDI_QUESTION}};
    const char* best = "other";
    int bestScore = 0;
    for (const Candidate& c : candidates) {
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bmp = ::CreateCompatibleBitmap(screen, w, h);
        HGDIOBJ old = ::SelectObject(dc, bmp);
        HBRUSH brush = ::CreateSolidBrush(background);
        RECT all{0, 0, w, h};
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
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
        ::DeleteObject(bmp);
        ::DeleteDC(dc);
    }
    ::SelectObject(shot, oldShot);
    ::DeleteObject(shotBmp);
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
    if (iconCtl) icon = IdentifyIcon(iconCtl);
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
    if (cmd == "state") return State();
    if (cmd == "panel" && argc == 3) return Panel(std::atoi(argv[2]));
    if (cmd == "paneldump") return PanelDump();
    if (cmd == "panelclick" && argc == 3) return PanelClick(std::atoi(argv[2]));
    if (cmd == "panelslider" && argc == 4) return PanelSlider(std::atoi(argv[2]), std::atoi(argv[3]));
    if (cmd == "help") return Help();
    if (cmd == "answer" && argc == 4) return Answer(std::atoi(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr, "usage: tacprobe wait SEC|dump|click ID|command ID|minimize|tray dblclk|rup|box SEC|close|state|panel ID|paneldump|panelclick ID|panelslider ID POS|help|answer SEC ID\n");
    return 2;
}
