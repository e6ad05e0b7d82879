#include "HelpPane.h"

#include "SkinLayout.h"
#include "win/Handles.h"

namespace {

const char kClassName[] = "TacmonHelpPane";
// The help pages' colour.
const COLORREF kPageColour = RGB(0x66, 0xFF, 0x99);

}  // namespace

HelpPane::HelpPane() = default;

HelpPane::~HelpPane() {
    if (hwnd_) Destroy();
}

bool HelpPane::CreatePane(HWND parent, const RECT& rect, int id) {
    if (!RegisterClass(kClassName, CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, ::LoadCursor(nullptr, IDC_ARROW)))
        return false;
    return Create(kClassName, SkinLayout::kHtmlViewName, WS_CHILD, 0, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

std::string HelpPane::PageAddress(const std::string& modulePath, const std::string& page) {
    return "res://" + modulePath + "/" + page;
}

void HelpPane::ShowPage(const std::string& modulePath, const std::string& page) {
    m_address = PageAddress(modulePath, page);
    m_page = page;
    // Before the window exists, the address and page are only stored.
    if (hwnd_) {
        SetText(m_address);
        ::InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

bool HelpPane::OnEraseBackground(HDC) { return true; }

void HelpPane::OnPaint() {
    win::PaintDC dc(hwnd_);
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    win::MemDC mem(dc);
    win::AutoBitmap surface(::CreateCompatibleBitmap(dc, rc.right, rc.bottom));
    win::SelectObj keep(mem, surface);
    win::AutoBrush page(::CreateSolidBrush(kPageColour));
    ::FillRect(mem, &rc, page);
    if (!m_page.empty()) {
        // The page's title line: its name without the extension.
        std::string title = m_page.substr(0, m_page.find('.'));
        ::SetBkMode(mem, TRANSPARENT);
        ::SetTextColor(mem, RGB(0, 0, 0));
        RECT line{rc.left, rc.top + 8, rc.right, rc.top + 30};
        ::DrawTextA(mem, title.c_str(), -1, &line, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
}
