/*
 * Draws a MyStatic label in several extra ways and runs its link and flash behaviour. Setters
 * store a flag or style and call Redraw; Paint measures one double-byte cell, hands plain labels
 * to MyStatic::Paint, and otherwise wraps, sizes, fills and draws the text rotated, vertically or
 * normally. A single timer flips m_flashPhase in WndProc, and Paint reads it to choose colours.
 * Link clicks go through Click to the parent or the shell.
 */
#include "Include/controls/Label.h"

#include <vector>

#include "Include/base/Seams.h"
#include "Include/win/Handles.h"

namespace {

// SWP_FRAMECHANGED makes the window recompute its frame, so a changed border or edge style shows.
void ChangeStyle(HWND hwnd, int which, LONG_PTR bits, bool on) {
    if (!hwnd) return;
    LONG_PTR style = ::GetWindowLongPtrA(hwnd, which);
    style = on ? (style | bits) : (style & ~bits);
    ::SetWindowLongPtrA(hwnd, which, style);
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The characters of a text, double-byte characters kept whole.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        // A lead byte that is the last byte has no trail byte and is kept alone; single-byte text
        // "ab" gives "a", "b".
        if (::IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) n = 2;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

}  // namespace

Label::Label() {}

Label::~Label() {
    if (hwnd_ && m_flashRunning) ::KillTimer(hwnd_, kFlashTimer);
}

void Label::SetSunken(bool sunken) {
    ChangeStyle(hwnd_, GWL_EXSTYLE, WS_EX_STATICEDGE, sunken);
    Redraw();
}

void Label::SetBorder(bool border) {
    ChangeStyle(hwnd_, GWL_STYLE, WS_BORDER, border);
    Redraw();
}

void Label::StartFlash(int kind, bool on) {
    // Any running timer is stopped first, so switching kinds or turning off leaves no timer
    // behind.
    if (m_flashRunning && hwnd_) ::KillTimer(hwnd_, kFlashTimer);
    m_flashRunning = false;
    m_flashKind = kNoFlash;
    if (on) {
        // Phase false is the dark phase, so flashing starts there; without a window or a timer the
        // kind is still set and the label stays dark without toggling.
        m_flashPhase = false;
        if (hwnd_) m_flashRunning = ::SetTimer(hwnd_, kFlashTimer, kFlashMs, nullptr) != 0;
        m_flashKind = kind;
    }
    Redraw();
}

void Label::FlashText(bool on) { StartFlash(kFlashText, on); }

void Label::FlashBackground(bool on) { StartFlash(kFlashBackground, on); }

void Label::SetNotifyStyle(bool on) {
    if (!hwnd_) return;
    LONG_PTR style = ::GetWindowLongPtrA(hwnd_, GWL_STYLE);
    // SS_NOTIFY lets the static receive mouse clicks, which the link's WM_LBUTTONDOWN handling
    // needs.
    style = on ? (style | SS_NOTIFY) : (style & ~static_cast<LONG_PTR>(SS_NOTIFY));
    ::SetWindowLongPtrA(hwnd_, GWL_STYLE, style);
}

void Label::SetLink(bool on, bool notify) {
    m_linkKind = on ? kWebLink : kNoLink;
    m_linkNotify = notify;
    SetNotifyStyle(on);
}

void Label::SetMailLink(bool on, bool notify) {
    m_linkKind = on ? kMailLink : kNoLink;
    m_linkNotify = notify;
    SetNotifyStyle(on);
}

void Label::SetRotation(int degrees, bool on) {
    m_style.logFont.lfEscapement = degrees * 10;
    m_style.logFont.lfOrientation = degrees * 10;
    // MakeFont rebuilds the font from the changed LOGFONT; m_rotated alone makes Paint use
    // DrawRotated.
    m_style.MakeFont();
    m_rotated = on;
    Redraw();
}

void Label::SetAutoSize(bool width, bool height) {
    m_autoWidth = width;
    m_autoHeight = height;
    Redraw();
}

void Label::SetVertical(bool vertical) {
    m_vertical = vertical;
    Redraw();
}

void Label::SetColumns(bool wrap) {
    m_columnWrap = wrap;
    Redraw();
}

void Label::SetRightToLeft(bool rightToLeft) {
    m_rightToLeft = rightToLeft;
    Redraw();
}

void Label::Click() {
    if (m_linkKind == kNoLink) return;
    // A notifying link sends WM_COMMAND with the control id in the low word, kLinkClicked in the
    // high word and the label's handle in lParam, and opens nothing itself.
    if (m_linkNotify) {
        HWND parent = hwnd_ ? ::GetParent(hwnd_) : nullptr;
        if (parent) {
            const int id = ::GetDlgCtrlID(hwnd_);
            ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, kLinkClicked), reinterpret_cast<LPARAM>(hwnd_));
        }
        return;
    }
    const std::string text = GetText();
    // A web link opens m_linkTarget, or the label's text when no target is set; a mail link uses
    // the text after "mailto:".
    if (m_linkKind == kWebLink) seam::ShellOpen("open", m_linkTarget.empty() ? text : m_linkTarget);
    else seam::ShellOpen(nullptr, "mailto:" + text);
}

std::string Label::WrapByCharacters(const std::string& text, int perLine) {
    if (perLine <= 0) return text;
    std::string out;
    int count = 0;
    for (const std::string& c : Characters(text)) {
        // Line ends pass through and restart the count, so each existing line is cut on its own.
        if (c == "\n" || c == "\r") {
            out += c;
            count = 0;
            continue;
        }
        // The break goes in before the next character, so none trails: "abcde" with 2 becomes
        // "ab\r\ncd\r\ne".
        if (count == perLine) {
            out += "\r\n";
            count = 0;
        }
        out += c;
        ++count;
    }
    return out;
}

bool Label::IsPlain() const {
    // Any one extra feature sends painting through Label's own path.
    return !m_vertical && !m_columnWrap && !m_rotated && m_flashKind == kNoFlash && !m_autoWidth && !m_autoHeight;
}

void Label::DrawVertical(HDC dc, const std::string& text, const RECT& rc, COLORREF color) {
    // Before the first measurement the cell defaults to 8 by 16 pixels.
    const int cellW = m_cellWidth > 0 ? m_cellWidth : 8;
    const int cellH = m_cellHeight > 0 ? m_cellHeight : 16;
    const COLORREF old = ::SetTextColor(dc, color);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    int column = 0, row = 0;
    const std::vector<std::string> chars = Characters(text);
    for (size_t i = 0; i < chars.size(); ++i) {
        const std::string& c = chars[i];
        if (c == "\r") continue;
        if (c == "\n") {
            // Without column wrapping, line feeds are dropped and all characters run down one
            // column.
            if (m_columnWrap) {
                ++column;
                row = 0;
            }
            continue;
        }
        // A new column starts when the next cell would pass the bottom; row > 0 keeps at least one
        // character in each column even if one cell is taller than rc.
        if (rc.top + (row + 1) * cellH > rc.bottom && row > 0 && m_columnWrap) {
            ++column;
            row = 0;
        }
        // Right to left, columns fill from the right edge: with cellW 16 and rc.right 100, column
        // 0 starts at 84 and column 1 at 68.
        const int x = m_rightToLeft ? rc.right - (column + 1) * cellW : rc.left + column * cellW;
        const int y = rc.top + row * cellH;
        RECT cell{x, y, x + cellW, y + cellH};
        ::DrawTextA(dc, c.c_str(), static_cast<int>(c.size()), &cell, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        ++row;
    }
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, old);
}

void Label::DrawRotated(HDC dc, const std::string& text, const RECT& rc, COLORREF color) {
    const COLORREF old = ::SetTextColor(dc, color);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    // The text's baseline centre sits at the middle of rc, so a rotated font turns about that
    // point.
    const UINT oldAlign = ::SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    ::TextOutA(dc, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, text.c_str(), static_cast<int>(text.size()));
    ::SetTextAlign(dc, oldAlign);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, old);
}

void Label::Paint(HDC dc, const RECT& client) {
    win::SelectObj font(dc, m_style.Font());
    // One double-byte character's cell.
    SIZE cell{0, 0};
    ::GetTextExtentPoint32A(dc, "\xC1\x63", 2, &cell);
    // The cell is measured each paint with the label's font selected; a 200-pixel-wide client with
    // 16-pixel cells gives 12 characters per line.
    m_cellWidth = cell.cx;
    m_cellHeight = cell.cy;
    m_charsPerLine = m_cellWidth > 0 ? (client.right - client.left) / m_cellWidth : 0;
    if (IsPlain()) {
        MyStatic::Paint(dc, client);
        return;
    }

    std::string text = GetText();
    if (!m_vertical && m_columnWrap) text = WrapByCharacters(text, m_charsPerLine);
    RECT rc = client;
    // Auto sizing only shrinks rc to the measured text, never past the client area.
    if (m_autoWidth || m_autoHeight) {
        RECT extent = client;
        ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &extent, TextFormat(text) | DT_CALCRECT);
        if (m_autoWidth && extent.right < rc.right) rc.right = extent.right;
        if (m_autoHeight && extent.bottom < rc.bottom) rc.bottom = extent.bottom;
    }

    const bool dark = !m_flashPhase;  // phase 0 of a flash
    COLORREF textColor = m_style.textColor;
    if (!m_style.transparent) {
        // In the dark phase a background flash swaps colours: the text colour fills the area and
        // the text takes the background colour.
        if (m_flashKind == kFlashBackground && dark) {
            win::AutoBrush brush(::CreateSolidBrush(m_style.textColor));
            ::FillRect(dc, &rc, brush);
            textColor = m_style.bkColor;
        } else {
            m_style.FillBackground(dc, rc);
        }
    }
    if (m_flashKind == kFlashText && dark) textColor = m_style.bkColor;
    // A disabled label keeps the background filled above but draws through PaintText, ignoring
    // rotation and vertical mode.
    if (!m_enabled) {
        PaintText(dc, rc);
        return;
    }
    if (m_rotated) DrawRotated(dc, text, rc, textColor);
    else if (m_vertical) DrawVertical(dc, text, rc, textColor);
    else m_style.DrawText(dc, text, rc, TextFormat(text), textColor);
}

LRESULT Label::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER:
        if (wp == kFlashTimer && m_flashRunning) {
            m_flashPhase = !m_flashPhase;
            Redraw();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        // A link takes the press itself and does not pass it on.
        if (m_linkKind != kNoLink) {
            Click();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // Returning TRUE keeps the system from resetting the cursor to the class cursor.
        if (m_linkCursor && m_linkKind != kNoLink) {
            ::SetCursor(m_linkCursor);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // The timer is killed while the window still exists; clearing m_flashRunning keeps the
        // destructor from killing it again.
        if (m_flashRunning) ::KillTimer(hwnd_, kFlashTimer);
        m_flashRunning = false;
        break;
    default: break;
    }
    return MyStatic::WndProc(msg, wp, lp);
}
