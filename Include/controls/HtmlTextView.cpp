/*
 * Draws an HtmlText::Page in its own scrolling child window and reports clicked links. SetPage,
 * SetColors and size changes run Layout, which calls LayoutWidth to break each block's runs into
 * words, wrap them into lines and store the result as positioned pieces, marks (rules and bullets)
 * and link addresses; Draw only paints these lists shifted up by m_scroll. Layout first tries the
 * width without the scroll bar and again narrower when the content is taller than the window, then
 * sets the scroll range. Scroll bar, wheel and key messages move m_scroll through ScrollTo, and a
 * press and release on the same link hands its address to m_onLink.
 */
#include "Include/controls/HtmlTextView.h"

#include "Include/controls/SkinImage.h"

#include <cstddef>

namespace {

// The window class that Create registers and uses for the view.
const char kClassName[] = "TacmonHtmlText";

// Sizes of the look: margins, spacing and the scroll step, in pixels.
const int kMarginX = 12;
const int kMarginTop = 3;
const int kMarginBottom = 10;
const int kListIndent = 18;
// The scroll step for one line, used for arrow keys and scroll-bar arrows; a wheel notch moves
// three steps.
const int kLineStep = 16;

// Font keys: size class in bits 0-1, then bold, italic, underline.
enum { kBody = 0, kTitle = 1, kHeading = 2, kBold = 4, kItalic = 8, kUnderline = 16 };

// Heading1 always gets the title size class, bold and underlined; Heading2 the heading class,
// bold. A run adds its own bold and italic, and every link is underlined.
int FontKey(const HtmlText::Block& block, const HtmlText::Run& run) {
    int key = kBody;
    if (block.kind == HtmlText::Block::kHeading1) key = kTitle | kBold | kUnderline;
    if (block.kind == HtmlText::Block::kHeading2) key = kHeading | kBold;
    if (run.bold) key |= kBold;
    if (run.italic) key |= kItalic;
    if (run.underline || !run.link.empty()) key |= kUnderline;
    return key;
}

// The extent of `text` in the font currently selected into `dc`; zero for empty text, without
// asking GDI.
SIZE Measure(HDC dc, const std::wstring& text) {
    SIZE size{0, 0};
    if (!text.empty()) ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

}  // namespace

// The colours used until SetColors is called.
HtmlTextView::Colors HtmlTextView::DefaultColors() {
    Colors c;
    c.background = RGB(27, 31, 36);
    c.text = RGB(230, 230, 230);
    c.heading = RGB(49, 196, 108);
    c.link = RGB(63, 167, 224);
    c.rule = RGB(49, 196, 108);
    return c;
}

HtmlTextView::HtmlTextView() : m_colors(DefaultColors()) {}

// The window may already be gone with its parent; IsWindow keeps it from being destroyed twice.
HtmlTextView::~HtmlTextView() {
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

// Created without WS_VISIBLE, so the view starts hidden; with WS_VSCROLL set, the first Layout
// measures the width as though the bar were not there.
bool HtmlTextView::Create(HWND parent, const RECT& rect, int id) {
    if (!RegisterClass(kClassName, CS_DBLCLKS, nullptr, nullptr, ::LoadCursor(nullptr, IDC_ARROW))) return false;
    return Wnd::Create(kClassName, "", WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL, 0, rect.left, rect.top,
                       rect.right - rect.left, rect.bottom - rect.top, parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

// A new page starts at the top with no pressed link and is laid out at once, since Draw only
// paints what Layout stored.
void HtmlTextView::SetPage(const HtmlText::Page& page) {
    m_page = page;
    m_scroll = 0;
    m_pressedLink = -1;
    Layout();
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void HtmlTextView::SetPicture(const SkinImage::Picture& picture) {
    m_picture = picture;
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// Laid out again because each piece stores its colour at layout time.
void HtmlTextView::SetColors(const Colors& colors) {
    m_colors = colors;
    Layout();
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// Fonts are made once per key and kept in m_fonts. Only the size class kTitle gets 10 points,
// everything else 9; at 96 dots per inch 9 points gives a height of -12, a negative height asking
// for that character height.
HFONT HtmlTextView::Font(int key) {
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) return found->second.Get();
    int points = 9;
    if ((key & 3) == kTitle) points = 10;
    win::WindowDC screen(nullptr);
    LOGFONTA lf{};
    lf.lfHeight = -::MulDiv(points, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    lf.lfWeight = (key & kBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (key & kItalic) ? TRUE : FALSE;
    lf.lfUnderline = (key & kUnderline) ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
    HFONT font = ::CreateFontIndirectA(&lf);
    m_fonts[key].Reset(font);
    return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// Rebuilds m_pieces, m_marks and m_links for a window `width` pixels wide and returns the height
// the content needs, margins included. Text metrics are fetched once per font key for this call.
int HtmlTextView::LayoutWidth(HDC dc, int width) {
    m_pieces.clear();
    m_marks.clear();
    m_links.clear();
    std::map<int, TEXTMETRICA> metrics;
    auto metricsOf = [&](int key) -> const TEXTMETRICA& {
        auto it = metrics.find(key);
        if (it != metrics.end()) return it->second;
        TEXTMETRICA tm{};
        win::SelectObj sel(dc, Font(key));
        ::GetTextMetricsA(dc, &tm);
        return metrics[key] = tm;
    };

    int y = kMarginTop;
    bool first = true;
    for (const HtmlText::Block& block : m_page.blocks) {
        using HtmlText::Block;
        // A rule takes ten pixels in all: 4 above, the 1-pixel line, 5 below.
        if (block.ruleAbove) {
            y += 4;
            m_marks.push_back(Mark{Mark::kRule, kMarginX, y, width - 2 * kMarginX, 1});
            y += 5;
        }
        // A heading gets 10 extra pixels above it, except as the page's first block.
        if (!first && (block.kind == Block::kHeading1 || block.kind == Block::kHeading2)) y += 10;
        first = false;
        const int indent = block.kind == Block::kListItem ? kListIndent : 0;
        const int left = kMarginX + indent;
        // At least 8 pixels stay for text, however narrow the window.
        const int right = width - kMarginX > left + 8 ? width - kMarginX : left + 8;
        // The block's plain font, so a line of only small pieces, or an empty line after a <br>,
        // is never lower than the block's own text.
        const int baseKey = FontKey(block, HtmlText::Run());

        std::vector<Piece> line;
        int x = left;
        bool firstLine = true;
        // A blank at the end of one run parts it from the next.
        bool spaceBefore = false;
        // Where in `line` the word being set began: a word made of pieces
        // of several looks ("(<b>Mem</b>)") moves to the next line whole.
        size_t wordStart = 0;
        // Ends the current line: its height is the largest ascent plus the largest descent of its
        // fonts, pieces are shifted for alignment and moved down onto a shared baseline, pieces of
        // one look are merged, and x, wordStart and the line start over.
        auto finishLine = [&]() {
            int ascent = metricsOf(baseKey).tmAscent;
            int descent = metricsOf(baseKey).tmDescent;
            for (const Piece& p : line) {
                const TEXTMETRICA& tm = metricsOf(p.font);
                if (tm.tmAscent > ascent) ascent = static_cast<int>(tm.tmAscent);
                if (tm.tmDescent > descent) descent = static_cast<int>(tm.tmDescent);
            }
            int shift = 0;
            if (!line.empty() && block.align != Block::kLeft) {
                const int used = line.back().x + line.back().cx - left;
                const int room = right - left - used;
                // Example: left 12, right 288 and 100 pixels used leave room 176, so a centred
                // line moves 88 pixels and a right-aligned one 176.
                if (room > 0) shift = block.align == Block::kCentre ? room / 2 : room;
            }
            // Words of one look next to each other become one piece (one
            // underline under a link's words).
            std::vector<Piece> merged;
            for (Piece& p : line) {
                // Puts every piece on the line's baseline: a smaller font starts lower by the
                // difference in ascent.
                p.y = y + ascent - static_cast<int>(metricsOf(p.font).tmAscent);
                p.x += shift;
                if (!merged.empty()) {
                    Piece& last = merged.back();
                    // A piece that followed a blank brings that blank back into the merged text,
                    // so the merged piece's width still covers the gap.
                    if (last.font == p.font && last.color == p.color && last.link == p.link) {
                        last.text += (p.gap ? L" " : L"") + p.text;
                        last.cx = p.x + p.cx - last.x;
                        continue;
                    }
                }
                merged.push_back(p);
            }
            m_pieces.insert(m_pieces.end(), merged.begin(), merged.end());
            // Only the first line of a list item gets the bullet, a 4-pixel square set against the
            // middle of that line.
            if (firstLine && block.kind == Block::kListItem)
                m_marks.push_back(Mark{Mark::kBullet, kMarginX + 6, y + (ascent + descent) / 2 - 2, 4, 4});
            firstLine = false;
            y += ascent + descent;
            line.clear();
            x = left;
            wordStart = 0;
        };

        // Each run with a link gets its own entry in m_links, so one address can occur more than
        // once; pieces refer to entries by index.
        for (const HtmlText::Run& run : block.runs) {
            const int key = FontKey(block, run);
            COLORREF color = m_colors.text;
            if (block.kind == Block::kHeading2) color = m_colors.heading;
            if (!run.link.empty()) color = m_colors.link;
            int link = -1;
            if (!run.link.empty()) {
                m_links.push_back(run.link);
                link = static_cast<int>(m_links.size()) - 1;
            }
            win::SelectObj sel(dc, Font(key));
            // The blank between words is measured in the run's own font.
            const int space = Measure(dc, L" ").cx;
            const int cy = static_cast<int>(metricsOf(key).tmHeight);
            // A line-break run ends the line even when it is empty, so "<br><br>" leaves an empty
            // line of the block's height.
            if (run.text == L"\n") {
                finishLine();
                spaceBefore = false;
                continue;
            }
            size_t i = 0;
            const std::wstring& text = run.text;
            while (i < text.size()) {
                // Blanks are only remembered: a blank at the end of one run still parts its last
                // word from the next run's first word.
                if (text[i] == L' ') {
                    spaceBefore = true;
                    ++i;
                    continue;
                }
                size_t end = text.find(L' ', i);
                if (end == std::wstring::npos) end = text.size();
                std::wstring word = text.substr(i, end - i);
                i = end;
                // No gap at the start of a line. A piece with no gap before it continues the word
                // of the previous piece, as in "(<b>Mem</b>)".
                bool gap = spaceBefore && !line.empty();
                spaceBefore = false;
                if (gap || line.empty()) wordStart = line.size();
                int w = Measure(dc, word).cx;
                // The piece does not fit. When it continues a word that began mid-line, the word's
                // earlier pieces move down with it; a word that began at the line's start stays
                // split.
                if (!line.empty() && x + (gap ? space : 0) + w > right) {
                    // The word's earlier pieces go along when there is room for them.
                    std::vector<Piece> carried;
                    if (!gap && wordStart > 0) {
                        carried.assign(line.begin() + static_cast<std::ptrdiff_t>(wordStart), line.end());
                        line.erase(line.begin() + static_cast<std::ptrdiff_t>(wordStart), line.end());
                    }
                    finishLine();
                    for (Piece& p : carried) {
                        p.x = x;
                        p.gap = false;
                        x += p.cx;
                        line.push_back(p);
                    }
                    gap = false;
                } else if (gap) {
                    x += space;
                }
                // A word wider than the line is cut where the line ends.
                while (line.empty() && w > right - left && word.size() > 1) {
                    size_t fit = 1;
                    while (fit < word.size() && Measure(dc, word.substr(0, fit + 1)).cx <= right - left) ++fit;
                    const std::wstring head = word.substr(0, fit);
                    line.push_back(Piece{x, 0, Measure(dc, head).cx, cy, head, key, color, link, false});
                    finishLine();
                    word = word.substr(fit);
                    w = Measure(dc, word).cx;
                }
                line.push_back(Piece{x, 0, w, cy, word, key, color, link, gap});
                x += w;
            }
        }
        if (!line.empty()) finishLine();
        // Space after each block depends on its kind: 8 pixels after a main heading, 2 after other
        // headings, 3 after list items, 6 after paragraphs.
        switch (block.kind) {
        case Block::kHeading1: y += 8; break;
        case Block::kHeading2: y += 2; break;
        case Block::kListItem: y += 3; break;
        default: y += 6; break;
        }
    }
    return y + kMarginBottom;
}

// Does nothing before the window exists or while already laying out, since the scroll bar that
// UpdateScrollBar shows or hides can resize the window and send WM_SIZE back here.
void HtmlTextView::Layout() {
    if (!hwnd_ || m_inLayout) return;
    m_inLayout = true;
    RECT client;
    ::GetClientRect(hwnd_, &client);
    const bool barShown = (::GetWindowLongA(hwnd_, GWL_STYLE) & WS_VSCROLL) != 0;
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    // The width the window would have without the bar, whether or not the bar is shown now.
    const int full = client.right + (barShown ? bar : 0);
    win::WindowDC dc(hwnd_);
    m_contentHeight = LayoutWidth(dc, full);
    // Too tall for the window: laid out again leaving room for the bar, and that height is used.
    if (m_contentHeight > client.bottom) m_contentHeight = LayoutWidth(dc, full - bar);
    UpdateScrollBar();
    m_inLayout = false;
}

// Sets the range so the thumb can reach content height minus window height: 500 pixels of content
// in a 200-pixel window give positions 0 to 300. A scroll position beyond that, as after growing
// the window, is pulled back.
void HtmlTextView::UpdateScrollBar() {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    const int most = m_contentHeight > client.bottom ? m_contentHeight - client.bottom : 0;
    if (m_scroll > most) m_scroll = most;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = m_contentHeight > 0 ? m_contentHeight - 1 : 0;
    si.nPage = static_cast<UINT>(client.bottom > 0 ? client.bottom : 0);
    si.nPos = m_scroll;
    ::SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
}

// Clamps to 0 ... content height minus window height, so callers may pass any value; SB_BOTTOM and
// End pass the content height and land at the end.
void HtmlTextView::ScrollTo(int pos) {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    const int most = m_contentHeight > client.bottom ? m_contentHeight - client.bottom : 0;
    if (pos > most) pos = most;
    if (pos < 0) pos = 0;
    if (pos == m_scroll) return;
    m_scroll = pos;
    ::SetScrollPos(hwnd_, SB_VERT, pos, TRUE);
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// `index` counts pieces that belong to a link, not entries of m_links, since one link's words can
// be split into several pieces. The rectangle is in window coordinates, after scrolling.
bool HtmlTextView::LinkRect(size_t index, RECT& rect) const {
    size_t n = 0;
    for (const Piece& p : m_pieces) {
        if (p.link < 0) continue;
        if (n++ == index) {
            rect = RECT{p.x, p.y - m_scroll, p.x + p.cx, p.y - m_scroll + p.cy};
            return true;
        }
    }
    return false;
}

// The rectangle of any laid-out piece in window coordinates, and optionally its text; false past
// the last piece.
bool HtmlTextView::PieceRect(size_t index, RECT& rect, std::wstring* text) const {
    if (index >= m_pieces.size()) return false;
    const Piece& p = m_pieces[index];
    rect = RECT{p.x, p.y - m_scroll, p.x + p.cx, p.y - m_scroll + p.cy};
    if (text) *text = p.text;
    return true;
}

// The m_links index of the link under the window point, or -1.
int HtmlTextView::LinkAt(POINT pt) const {
    for (const Piece& p : m_pieces) {
        if (p.link < 0) continue;
        const int top = p.y - m_scroll;
        if (pt.x >= p.x && pt.x < p.x + p.cx && pt.y >= top && pt.y < top + p.cy) return p.link;
    }
    return -1;
}

// Paints the background picture stretched to the window, else the background colour; then rules in
// the rule colour, bullets in the text colour, then the text without a filled background.
void HtmlTextView::Draw(HDC dc) {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    if (m_picture.IsValid()) {
        SkinImage::DrawImage(dc, m_picture, nullptr, client, SkinImage::kStretch);
    } else {
        win::AutoBrush fill(::CreateSolidBrush(m_colors.background));
        ::FillRect(dc, &client, fill);
    }
    for (const Mark& m : m_marks) {
        RECT r{m.x, m.y - m_scroll, m.x + m.cx, m.y - m_scroll + m.cy};
        win::AutoBrush brush(::CreateSolidBrush(m.kind == Mark::kRule ? m_colors.rule : m_colors.text));
        ::FillRect(dc, &r, brush);
    }
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::GetTextColor(dc);
    for (const Piece& p : m_pieces) {
        const int top = p.y - m_scroll;
        // Pieces entirely above or below the window are skipped.
        if (top + p.cy < client.top || top > client.bottom) continue;
        win::SelectObj sel(dc, Font(p.font));
        ::SetTextColor(dc, p.color);
        ::ExtTextOutW(dc, p.x, top, 0, nullptr, p.text.c_str(), static_cast<UINT>(p.text.size()), nullptr);
    }
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
}

// Draws into a memory bitmap and copies it out in one go; when that bitmap cannot be made, it
// draws straight to the window. An empty window paints nothing.
void HtmlTextView::OnPaint() {
    win::PaintDC dc(hwnd_);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    win::MemDC mem(dc);
    win::AutoBitmap surface(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    if (!mem.IsValid() || !surface.IsValid()) {
        Draw(dc);
        return;
    }
    win::SelectObj keep(mem, surface);
    Draw(mem);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
}

void HtmlTextView::OnSize(UINT type, int cx, int cy) {
    Layout();
    Wnd::OnSize(type, cx, cy);
}

LRESULT HtmlTextView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_VSCROLL: {
        RECT client;
        ::GetClientRect(hwnd_, &client);
        // A page is the window height less one line, so one line stays in view; when the window is
        // two lines or less, a page is one line.
        const int page = client.bottom > 2 * kLineStep ? client.bottom - kLineStep : kLineStep;
        switch (LOWORD(wp)) {
        case SB_LINEUP: ScrollTo(m_scroll - kLineStep); break;
        case SB_LINEDOWN: ScrollTo(m_scroll + kLineStep); break;
        case SB_PAGEUP: ScrollTo(m_scroll - page); break;
        case SB_PAGEDOWN: ScrollTo(m_scroll + page); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(m_contentHeight); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS;
            // While dragging, the live thumb position is used, not the stored position.
            if (::GetScrollInfo(hwnd_, SB_VERT, &si)) ScrollTo(si.nTrackPos);
            break;
        }
        default: break;
        }
        return 0;
    }
    case 0x020A: {  // WM_MOUSEWHEEL
        const int delta = static_cast<short>(HIWORD(wp));
        // A notch of 120 moves 48 pixels: forward (positive) scrolls up, backward scrolls down.
        ScrollTo(m_scroll - delta * 3 * kLineStep / 120);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wp) {
        case VK_UP: ScrollTo(m_scroll - kLineStep); return 0;
        case VK_DOWN: ScrollTo(m_scroll + kLineStep); return 0;
        // Page keys go through the WM_VSCROLL handler so they use the same page size as the scroll
        // bar.
        case VK_PRIOR: Send(WM_VSCROLL, SB_PAGEUP); return 0;
        case VK_NEXT: Send(WM_VSCROLL, SB_PAGEDOWN); return 0;
        case VK_HOME: ScrollTo(0); return 0;
        case VK_END: ScrollTo(m_contentHeight); return 0;
        default: break;
        }
        break;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) {
            POINT pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(hwnd_, &pt);
            if (LinkAt(pt) >= 0) {
                // The hand is missing before Windows 98 and 2000: the arrow stays.
                HCURSOR hand = ::LoadCursor(nullptr, MAKEINTRESOURCE(32649));
                ::SetCursor(hand ? hand : ::LoadCursor(nullptr, IDC_ARROW));
                // Returning TRUE stops the default handling from setting the class cursor again
                // over the hand.
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN: {
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        // The press remembers the link under it, and the click gives the view keyboard focus for
        // the scrolling keys.
        m_pressedLink = LinkAt(pt);
        ::SetFocus(hwnd_);
        return 0;
    }
    case WM_LBUTTONUP: {
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        const int link = LinkAt(pt);
        // Followed only when released over the same link index it was pressed on; dragging off the
        // link cancels the click.
        const bool follow = link >= 0 && link == m_pressedLink;
        m_pressedLink = -1;
        if (follow && m_onLink) {
            // Copied first: a handler that sets a new page lays it out again, which clears
            // m_links.
            const std::string address = m_links[static_cast<size_t>(link)];
            m_onLink(address);
        }
        return 0;
    }
    default: break;
    }
    return Wnd::WndProc(msg, wp, lp);
}
