// The text of a help page: its title, headings, paragraphs, list items and
// links, read from the page's HTML so that the page can be shown without a
// browser engine. Knows the tags our help pages use (title, h1-h6, p, div,
// ul, ol, li, br, b, strong, i, em, u, a, img); anything else only gives
// its text. Style sheets, scripts and pictures are left out.
#pragma once

#include <string>
#include <vector>

namespace HtmlText {

// A piece of text with one look. `link` is the address of the link the
// text belongs to (empty when none).
struct Run {
    std::wstring text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string link;
};

struct Block {
    enum Kind { kHeading1, kHeading2, kParagraph, kListItem };
    enum Align { kLeft, kCentre, kRight };
    Kind kind = kParagraph;
    Align align = kLeft;
    // A thin line above the block (paragraphs of class "tip").
    bool ruleAbove = false;
    // Runs of one line each after a <br>: a run holding only L"\n" breaks
    // the line.
    std::vector<Run> runs;

    std::wstring Text() const;  // the runs' texts joined
};

struct Page {
    std::wstring title;  // <title>, else the first heading
    std::vector<Block> blocks;

    // Every block's text, one per line (for tests and tools).
    std::wstring Text() const;
    // The link addresses in the order they appear.
    std::vector<std::string> Links() const;
};

// Reads a page written in the Windows Western code page (1252): entities
// (&uuml;, &deg;, &#176;, ...) and the code page's characters become
// UTF-16. Blanks and line breaks collapse to one blank as in a browser.
Page Parse(const std::string& html);

// The UTF-16 text of windows-1252 bytes.
std::wstring FromWindows1252(const std::string& bytes);

}  // namespace HtmlText
