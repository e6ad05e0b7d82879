// The main window's help pane: an HTML control that shows the help page of
// the open setting panel. A link to "app::ok" in a page hides the pane.
#pragma once

#include <string>

#include "Include/controls/HtmlCtrl.h"

class CHMHtmlCtrl : public CHtmlCtrl {
public:
    // Window name and identifier of the pane in the main view.
    static const char kWindowName[];
    static const unsigned kId = 130;

    CHMHtmlCtrl();
    ~CHMHtmlCtrl() override;

    // Creates the pane hidden at `rect` of `parent`, named "HtmlView", with
    // identifier `id` (130 in the main view).
    bool CreatePane(HWND parent, const RECT& rect, int id = kId);

    // Shows page `page` (for example "ABOUT.HTM") of the resource module
    // `modulePath` (the language module, or the program's own file):
    // "res://" + modulePath + "/" + page.
    bool ShowHelpPage(const std::string& modulePath, const std::string& page);
    // The address last shown (empty after app::ok).
    const std::string& Address() const { return RequestedUrl(); }

protected:
    // ":ok" (any case) hides the pane and blanks it.
    void OnAppCmd(const std::string& command) override;
};
