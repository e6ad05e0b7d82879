// The help pane behind the doors: a hidden child window (name "HtmlView",
// identifier 130) that shows the help page of the open setting panel. The
// page address is "res://" + resource module + "/" + page; it is kept as the
// window text.
#pragma once

#include <windows.h>

#include <string>

#include "win/Wnd.h"

class HelpPane : public win::Wnd {
public:
    HelpPane();
    ~HelpPane() override;

    // Creates the pane hidden at `rect` of `parent`.
    bool CreatePane(HWND parent, const RECT& rect, int id);
    // Shows page `page` of the module `modulePath`.
    void ShowPage(const std::string& modulePath, const std::string& page);

    static std::string PageAddress(const std::string& modulePath, const std::string& page);
    const std::string& Address() const { return m_address; }

protected:
    void OnPaint() override;
    bool OnEraseBackground(HDC dc) override;

private:
    std::string m_address;
    std::string m_page;
};
