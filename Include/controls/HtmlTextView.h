// Shows the text of a help page (HtmlText::Page) without a browser engine:
// headings, paragraphs, list items and links laid out in the control's
// width over a background picture that stays in place while the text
// scrolls. A click on a link hands its address to the link handler.
#pragma once

#include "Include/controls/HtmlText.h"
#include "Include/controls/SkinImage.h"
#include "Include/win/Handles.h"
#include "Include/win/SharedGdi.h"
#include "Include/win/Wnd.h"

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class HtmlTextView : public win::Wnd {
public:
    struct Colors {
        COLORREF background;  // without a picture
        COLORREF text;
        COLORREF heading;  // second-level headings
        COLORREF link;
        COLORREF rule;  // the line above a tip
    };
    // Light text on the dark panels' colours.
    static Colors DefaultColors();

    HtmlTextView();
    ~HtmlTextView() override;

    // A hidden child of `parent` at `rect`.
    bool Create(HWND parent, const RECT& rect, int id);

    // Shows `page` from its top.
    void SetPage(const HtmlText::Page& page);
    const HtmlText::Page& Page() const { return m_page; }
    // The picture behind the text, stretched over the control (shared with
    // its other holders and decoded when first drawn; none: the background
    // colour).
    void SetPicture(const SkinImage::Picture& picture);
    void SetColors(const Colors& colors);
    void SetLinkHandler(std::function<void(const std::string&)> handler) { m_onLink = std::move(handler); }

    // Height of the laid-out text, the scroll position (pixels from the
    // top) and the place of the n-th link piece in client coordinates.
    int ContentHeight() const { return m_contentHeight; }
    int ScrollPos() const { return m_scroll; }
    bool LinkRect(size_t index, RECT& rect) const;
    // The n-th piece of text (words of one look on one line): its place in
    // client coordinates and its text.
    bool PieceRect(size_t index, RECT& rect, std::wstring* text = nullptr) const;
    // Draws the control as it is shown into `dc` (client-sized).
    void Draw(HDC dc);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnEraseBackground(HDC dc) override { return dc != nullptr; }

private:
    // One piece of text of one look on one line, in content coordinates.
    struct Piece {
        int x, y, cx, cy;
        std::wstring text;
        int font;
        COLORREF color;
        int link;  // index into m_links, -1 for none
        bool gap;  // a blank before it on its line
    };
    struct Mark {
        enum Kind { kBullet, kRule } kind;
        int x, y, cx, cy;
    };

    HFONT Font(int key);
    void Layout();
    int LayoutWidth(HDC dc, int width);
    void UpdateScrollBar();
    void ScrollTo(int pos);
    int LinkAt(POINT client) const;

    HtmlText::Page m_page;
    Colors m_colors;
    SkinImage::Picture m_picture;
    std::map<int, win::AutoFont> m_fonts;
    std::vector<Piece> m_pieces;
    std::vector<Mark> m_marks;
    std::vector<std::string> m_links;
    std::function<void(const std::string&)> m_onLink;
    int m_contentHeight = 0;
    int m_scroll = 0;
    int m_pressedLink = -1;
    bool m_inLayout = false;
};
