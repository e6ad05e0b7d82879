/*
 * Hosts the help pane: it is created hidden as a child, navigated to resource pages, and hidden
 * and blanked by the ":ok" app command.
 */
#include "Tacmon/skin/HMHtmlCtrl.h"

#include <windows.h>

const char CHMHtmlCtrl::kWindowName[] = "HtmlView";

CHMHtmlCtrl::CHMHtmlCtrl() = default;

CHMHtmlCtrl::~CHMHtmlCtrl() = default;

bool CHMHtmlCtrl::CreatePane(HWND parent, const RECT& rect, int id) {
    return Create(nullptr, kWindowName, WS_CHILD, rect, parent, UINT(id));
}

bool CHMHtmlCtrl::ShowHelpPage(const std::string& modulePath, const std::string& page) {
    return Navigate(ResourceUrl(modulePath, page));
}

void CHMHtmlCtrl::OnAppCmd(const std::string& command) {
    // The comparison ignores case, and any other command is ignored.
    if (::lstrcmpiA(command.c_str(), ":ok") != 0) return;
    Show(SW_HIDE);
    Navigate("");
}
