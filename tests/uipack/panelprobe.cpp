// Test helper: looks at the main program's setting panels and help pane from
// inside the Wine prefix.
//   panelprobe panels   one line per control of every panel, in UTF-8:
//                       panel=<title> visible=<0|1> id=<id> text=<text, "\n" as "|">
//   panelprobe help     address=<the help pane's page address>, asked of the
//                       view ("TACMON_HELP_ADDRESS", a global atom), else the
//                       pane's window text
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8Text(HWND hwnd) {
    WCHAR buf[512] = L"";
    ::GetWindowTextW(hwnd, buf, 512);
    std::wstring w;
    for (const WCHAR* p = buf; *p; ++p) {
        if (*p == L'\n') w += L'|';
        else if (*p != L'\r') w += *p;
    }
    if (w.empty()) return std::string();
    int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

bool IsDialog(HWND hwnd) {
    char cls[64] = "";
    ::GetClassNameA(hwnd, cls, sizeof(cls));
    return std::string(cls) == "#32770";
}

}  // namespace

int HelpAddress(HWND view) {
    std::string address;
    DWORD_PTR atom = 0;
    const UINT message = ::RegisterWindowMessageA("TACMON_HELP_ADDRESS");
    if (::SendMessageTimeoutA(view, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &atom) && atom) {
        char text[300] = "";
        ::GlobalGetAtomNameA(static_cast<ATOM>(atom), text, sizeof(text));
        ::GlobalDeleteAtom(static_cast<ATOM>(atom));
        address = text;
    } else if (HWND pane = ::GetDlgItem(view, 130)) {
        address = Utf8Text(pane);
    }
    std::printf("address=%s\n", address.c_str());
    return 0;
}

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    HWND frame = ::FindWindowA("TacmonMainFrame", "VGA Clokra");
    HWND view = frame ? ::FindWindowExA(frame, nullptr, "TacmonView", nullptr) : nullptr;
    if (!view) {
        std::printf("nowindow\n");
        return 1;
    }
    if (cmd == "help") return HelpAddress(view);
    if (cmd != "panels") {
        std::fprintf(stderr, "usage: panelprobe panels|help\n");
        return 2;
    }
    for (HWND panel = ::GetWindow(view, GW_CHILD); panel; panel = ::GetWindow(panel, GW_HWNDNEXT)) {
        if (!IsDialog(panel)) continue;
        HWND titleCtl = ::GetDlgItem(panel, 1005);
        const std::string title = titleCtl ? Utf8Text(titleCtl) : std::string();
        const int visible = ::IsWindowVisible(panel) ? 1 : 0;
        for (HWND c = ::GetWindow(panel, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
            std::printf("panel=%s visible=%d id=%d text=%s\n", title.c_str(), visible, ::GetDlgCtrlID(c),
                        Utf8Text(c).c_str());
    }
    return 0;
}
