/*
 * Turns the HTML of a help page into a Page of blocks and runs, without a browser engine. Parse
 * reads the bytes once: text between tags is gathered, decoded by DecodeText and handed to
 * Builder::Text; comments, declarations and processing instructions are dropped; each tag that
 * ReadTag accepts goes to Builder::StartTag or EndTag. Builder keeps counters for bold, italic and
 * underline, a stack of link addresses and one open block, and adds that block to the page only
 * when it closes with some text left in it. Finish closes the last block and picks the title.
 */
#include "Include/controls/HtmlText.h"

#include <cstdlib>
#include <cstring>

namespace HtmlText {

namespace {

// 0x80 ... 0x9F of code page 1252 (0 where the code page has no character).
const wchar_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

struct Entity {
    const char* name;
    wchar_t code;
};

// The named entities EntityChar knows, compared case-sensitively ("Auml" and "auml" are different
// rows). A name not listed gives no character, and DecodeText then keeps the text as written.
const Entity kEntities[] = {
    {"amp", L'&'},      {"lt", L'<'},       {"gt", L'>'},       {"quot", L'"'},     {"apos", L'\''},
    {"nbsp", 0x00A0},   {"deg", 0x00B0},    {"ndash", 0x2013},  {"mdash", 0x2014},  {"hellip", 0x2026},
    {"copy", 0x00A9},   {"reg", 0x00AE},    {"trade", 0x2122},  {"times", 0x00D7},  {"middot", 0x00B7},
    {"bull", 0x2022},   {"laquo", 0x00AB},  {"raquo", 0x00BB},  {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"euro", 0x20AC},   {"micro", 0x00B5},
    {"plusmn", 0x00B1}, {"sup2", 0x00B2},   {"frac12", 0x00BD}, {"auml", 0x00E4},   {"ouml", 0x00F6},
    {"uuml", 0x00FC},   {"Auml", 0x00C4},   {"Ouml", 0x00D6},   {"Uuml", 0x00DC},   {"szlig", 0x00DF},
    {"eacute", 0x00E9}, {"egrave", 0x00E8}, {"ecirc", 0x00EA},  {"agrave", 0x00E0}, {"aacute", 0x00E1},
    {"acirc", 0x00E2},  {"ccedil", 0x00E7}, {"Eacute", 0x00C9}, {"iacute", 0x00ED}, {"oacute", 0x00F3},
    {"uacute", 0x00FA}, {"ntilde", 0x00F1}, {"shy", 0x00AD},
};

// The blanks that collapse to one; the non-breaking space (0xA0) is not among them, so "&nbsp;"
// survives collapsing and trimming.
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }

// Characters allowed in a tag name; a '<' followed by anything else is not a tag.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':';
}

// ASCII only; other bytes are left as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The character of the entity whose name (without '&' and ';') is given;
// 0 when unknown.
wchar_t EntityChar(const std::string& name) {
    // A numeric reference: "#" with decimal digits, or "#x"/"#X" with hex digits ("#176" and
    // "#xB0" give the same character). Trailing non-digits, zero and values above one UTF-16 unit
    // are rejected.
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const char* digits = name.c_str() + (hex ? 2 : 1);
        if (!*digits) return 0;
        char* end = nullptr;
        const unsigned long code = std::strtoul(digits, &end, hex ? 16 : 10);
        if (*end || code == 0 || code > 0xFFFF) return 0;
        // Numbers 128 ... 159 name the code page's characters, as browsers read them.
        if (code >= 0x80 && code <= 0x9F && kHighControls[code - 0x80]) return kHighControls[code - 0x80];
        return static_cast<wchar_t>(code);
    }
    // Not numeric: looked up by exact name in kEntities.
    for (const Entity& e : kEntities)
        if (name == e.name) return e.code;
    return 0;
}

// One tag: its lower-case name, whether it closes, and its attributes.
struct Tag {
    std::string name;
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;

    std::string Attribute(const char* key) const {
        for (const auto& a : attributes)
            if (a.first == key) return a.second;
        return std::string();
    }
};

// Reads the tag that starts at html[pos] == '<'; pos ends after its '>'.
// False when there is no tag there (the '<' is text then).
bool ReadTag(const std::string& html, size_t& pos, Tag& tag) {
    // Reads an optional '/', the name (lower-cased), then attributes up to '>'.
    size_t p = pos + 1;
    if (p < html.size() && html[p] == '/') {
        tag.closing = true;
        ++p;
    }
    const size_t nameStart = p;
    while (p < html.size() && IsNameChar(html[p])) ++p;
    // "< 3" or "<=" has no name: the caller keeps the '<' as text.
    if (p == nameStart) return false;
    tag.name = Lower(html.substr(nameStart, p - nameStart));
    // Blanks and '/' between attributes are skipped, so "<br/>" and "<img src=x />" read like
    // "<br>" and "<img src=x>".
    while (p < html.size() && html[p] != '>') {
        if (IsSpace(static_cast<unsigned char>(html[p])) || html[p] == '/') {
            ++p;
            continue;
        }
        const size_t keyStart = p;
        while (p < html.size() && html[p] != '=' && html[p] != '>' && !IsSpace(static_cast<unsigned char>(html[p])))
            ++p;
        std::string key = Lower(html.substr(keyStart, p - keyStart));
        std::string value;
        while (p < html.size() && IsSpace(static_cast<unsigned char>(html[p]))) ++p;
        if (p < html.size() && html[p] == '=') {
            ++p;
            while (p < html.size() && IsSpace(static_cast<unsigned char>(html[p]))) ++p;
            // A quoted value runs to the matching quote and may hold blanks and '>'; without a
            // closing quote it runs to the end of the input.
            if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
                const char quote = html[p++];
                const size_t end = html.find(quote, p);
                const size_t stop = end == std::string::npos ? html.size() : end;
                value = html.substr(p, stop - p);
                p = end == std::string::npos ? html.size() : end + 1;
            } else {
                // An unquoted value ends at a blank or '>'.
                const size_t valueStart = p;
                while (p < html.size() && html[p] != '>' && !IsSpace(static_cast<unsigned char>(html[p]))) ++p;
                value = html.substr(valueStart, p - valueStart);
            }
        }
        // An attribute without '=' is kept with an empty value.
        if (!key.empty()) tag.attributes.emplace_back(key, value);
    }
    // A tag with no '>' consumes the rest of the input.
    pos = p < html.size() ? p + 1 : html.size();
    return true;
}

bool IsHeading(const std::string& name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// Turns the stream of text and tags into blocks. Look counters, the link stack and the pending
// blank carry across Text calls; Open and Close decide where one block ends and the next begins.
class Builder {
public:
    Page page;

    // Any run of blanks becomes one pending blank, written only before the next visible character
    // and never at the start of a line. It takes the look at its first blank: in "<b>a </b>b" the
    // blank is bold.
    void Text(const std::wstring& text) {
        if (skipping_ > 0) return;
        if (inTitle_) {
            titleText_ += text;
            return;
        }
        // Text in the head (other than the title) is dropped.
        if (!inBody_) return;
        for (wchar_t c : text) {
            if (IsSpace(c)) {
                // A blank has the look of the text it stands in.
                if (!pendingSpace_) spaceLook_ = Look();
                pendingSpace_ = true;
                continue;
            }
            // Text with no open block, for example after a list or table tag, opens a left-aligned
            // paragraph.
            if (!open_) Open(Block::kParagraph, Block::kLeft, false);
            if (pendingSpace_ && !AtLineStart()) Append(L" ", spaceLook_);
            pendingSpace_ = false;
            Append(std::wstring(1, c), Look());
        }
    }

    void StartTag(const Tag& tag) {
        const std::string& n = tag.name;
        if (n == "style" || n == "script") {
            ++skipping_;
        } else if (n == "title") {
            inTitle_ = true;
        } else if (n == "body") {
            inBody_ = true;
        } else if (n == "head") {
            inBody_ = false;
        } else if (IsHeading(n)) {
            // h1 becomes a centred kHeading1 by default; h2 to h6 all become kHeading2,
            // left-aligned.
            Open(n == "h1" ? Block::kHeading1 : Block::kHeading2,
                 Alignment(tag, n == "h1" ? Block::kCentre : Block::kLeft), false);
        } else if (n == "p" || n == "div") {
            const std::string cls = Lower(tag.Attribute("class"));
            // Class "close" defaults to right alignment and class "tip" draws a rule above; an
            // align attribute still overrides the alignment.
            Open(Block::kParagraph, Alignment(tag, cls == "close" ? Block::kRight : Block::kLeft), cls == "tip");
        } else if (n == "li") {
            Open(Block::kListItem, Alignment(tag, Block::kLeft), false);
        } else if (n == "ul" || n == "ol" || n == "table" || n == "tr" || n == "hr") {
            // These tags give no block of their own: they only end the current one, so the next
            // text opens a fresh paragraph.
            Close();
        } else if (n == "br") {
            // A <br> outside an open block adds nothing.
            if (open_) {
                Append(L"\n", Look());
                pendingSpace_ = false;
            }
        } else if (n == "b" || n == "strong") {
            // Counters, not flags: in "<b><b>x</b>y</b>" the text "y" is still bold.
            ++bold_;
        } else if (n == "i" || n == "em") {
            ++italic_;
        } else if (n == "u") {
            ++underline_;
        } else if (n == "a") {
            // Pushed even when href is missing, so the text of such a link gets no address and the
            // matching </a> pops the right entry.
            links_.push_back(tag.Attribute("href"));
        }
        // Pictures, fonts and anything else give no text of their own.
        if (!inBody_ && (IsHeading(n) || n == "p" || n == "li" || n == "div")) inBody_ = true;
    }

    void EndTag(const Tag& tag) {
        const std::string& n = tag.name;
        if (n == "style" || n == "script") {
            // An unmatched closing tag is ignored, so counters never go below zero.
            if (skipping_ > 0) --skipping_;
        } else if (n == "title") {
            inTitle_ = false;
        } else if (n == "head") {
            inBody_ = true;
        } else if (IsHeading(n) || n == "p" || n == "div" || n == "li" || n == "ul" || n == "ol" || n == "table" ||
                   n == "tr" || n == "body") {
            // Closing a list, table or row also ends the open block, like opening one does.
            Close();
            // A look left open inside the block ends with it.
            bold_ = italic_ = underline_ = 0;
            links_.clear();
        } else if (n == "b" || n == "strong") {
            if (bold_ > 0) --bold_;
        } else if (n == "i" || n == "em") {
            if (italic_ > 0) --italic_;
        } else if (n == "u") {
            if (underline_ > 0) --underline_;
        } else if (n == "a") {
            if (!links_.empty()) links_.pop_back();
        }
    }

    // Must run once after the last tag: it closes the open block, so a page without closing tags
    // still keeps its last paragraph.
    void Finish() {
        Close();
        page.title = Collapse(titleText_);
        if (page.title.empty()) {
            // Without a <title>, the first heading of either kind gives the title.
            for (const Block& b : page.blocks) {
                if (b.kind == Block::kHeading1 || b.kind == Block::kHeading2) {
                    page.title = b.Text();
                    break;
                }
            }
        }
    }

private:
    // Drops leading and trailing blanks and makes each inner run of blanks one space: "  a \n b "
    // gives "a b".
    static std::wstring Collapse(const std::wstring& text) {
        std::wstring out;
        bool space = false;
        for (wchar_t c : text) {
            if (IsSpace(c)) {
                space = !out.empty();
                continue;
            }
            if (space) out += L' ';
            space = false;
            out += c;
        }
        return out;
    }

    // An align attribute of "center", "centre", "right" or "left" (any case) wins; any other value
    // keeps `fallback`.
    static Block::Align Alignment(const Tag& tag, Block::Align fallback) {
        const std::string align = Lower(tag.Attribute("align"));
        if (align == "center" || align == "centre") return Block::kCentre;
        if (align == "right") return Block::kRight;
        if (align == "left") return Block::kLeft;
        return fallback;
    }

    // True at the start of the block or right after a line-break run, where a pending blank is not
    // written.
    bool AtLineStart() const {
        if (block_.runs.empty()) return true;
        const std::wstring& last = block_.runs.back().text;
        return last.empty() || last == L"\n";
    }

    // The current look: bold, italic and underline when any matching tag is open; the link of the
    // innermost open <a>.
    Run Look() const {
        Run look;
        look.bold = bold_ > 0;
        look.italic = italic_ > 0;
        look.underline = underline_ > 0;
        look.link = links_.empty() ? std::string() : links_.back();
        return look;
    }

    // Text of the same look as the last run joins it; a line break always gets its own run, and
    // nothing joins onto one, so Block's rule that a L"\n" run breaks the line holds.
    void Append(const std::wstring& text, Run look) {
        const bool lineBreak = text == L"\n";
        if (!lineBreak && !block_.runs.empty()) {
            Run& last = block_.runs.back();
            if (last.text != L"\n" && last.bold == look.bold && last.italic == look.italic &&
                last.underline == look.underline && last.link == look.link) {
                last.text += text;
                return;
            }
        }
        look.text = text;
        block_.runs.push_back(look);
    }

    // A new block always ends the open one first, so "<p>a<p>b" gives two paragraphs.
    void Open(Block::Kind kind, Block::Align align, bool rule) {
        Close();
        block_ = Block();
        block_.kind = kind;
        block_.align = align;
        block_.ruleAbove = rule;
        open_ = true;
        pendingSpace_ = false;
    }

    // Before storing the block, drops line breaks at its start, blanks in front of each line break
    // and blanks or breaks at its end: runs "a ", "\n", "b " become "a", "\n", "b".
    void Close() {
        if (!open_) return;
        open_ = false;
        pendingSpace_ = false;
        // No blank at the end of a line or of the block.
        std::vector<Run> runs;
        for (Run& run : block_.runs) {
            if (run.text == L"\n" && runs.empty()) continue;
            if (run.text == L"\n") {
                std::wstring& before = runs.back().text;
                while (!before.empty() && before.back() == L' ') before.pop_back();
                if (before.empty()) runs.pop_back();
            }
            runs.push_back(run);
        }
        while (!runs.empty()) {
            std::wstring& text = runs.back().text;
            while (!text.empty() && (text.back() == L' ' || text.back() == L'\n')) text.pop_back();
            if (!text.empty()) break;
            runs.pop_back();
        }
        // A block left with no text is not added, so "<p></p>" or "<p><br></p>" makes no block.
        if (runs.empty()) return;
        block_.runs = runs;
        page.blocks.push_back(block_);
    }

    Block block_;
    bool open_ = false;
    bool pendingSpace_ = false;
    Run spaceLook_;
    bool inTitle_ = false;
    bool inBody_ = false;
    int skipping_ = 0;
    int bold_ = 0;
    int italic_ = 0;
    int underline_ = 0;
    std::vector<std::string> links_;
    std::wstring titleText_;
};

// Text between tags with its entities replaced.
std::wstring DecodeText(const std::string& raw) {
    // An entity is recognised only with a ';' at most ten bytes after the '&' and a known name;
    // otherwise the '&' is copied like any byte, so "&foo;" and "AT&T" stay as written.
    std::wstring out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&') {
            const size_t semi = raw.find(';', i + 1);
            if (semi != std::string::npos && semi - i <= 10) {
                const wchar_t c = EntityChar(raw.substr(i + 1, semi - i - 1));
                if (c) {
                    out += c;
                    i = semi;
                    continue;
                }
            }
        }
        // Every other byte goes through FromWindows1252 one at a time.
        out += FromWindows1252(std::string(1, raw[i]));
    }
    return out;
}

}  // namespace

// Bytes below 0x80 and from 0xA0 up keep their value as the character; bytes 0x80 to 0x9F go
// through kHighControls, and its empty slots give '?'.
std::wstring FromWindows1252(const std::string& bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c <= 0x9F) out += kHighControls[c - 0x80] ? kHighControls[c - 0x80] : L'?';
        else out += static_cast<wchar_t>(c);
    }
    return out;
}

std::wstring Block::Text() const {
    std::wstring text;
    for (const Run& run : runs) text += run.text;
    return text;
}

std::wstring Page::Text() const {
    std::wstring text;
    for (const Block& block : blocks) {
        text += block.Text();
        text += L'\n';
    }
    return text;
}

// A link split into several runs of different looks (part of it bold) is listed once, since only a
// repeat of the previous address is skipped; the same address later in the page is listed again.
std::vector<std::string> Page::Links() const {
    std::vector<std::string> links;
    for (const Block& block : blocks) {
        for (const Run& run : block.runs) {
            if (!run.link.empty() && (links.empty() || links.back() != run.link)) links.push_back(run.link);
        }
    }
    return links;
}

Page Parse(const std::string& html) {
    Builder builder;
    size_t pos = 0;
    std::string text;
    auto flush = [&]() {
        if (!text.empty()) builder.Text(DecodeText(text));
        text.clear();
    };
    // A page without <body> (a fragment) is all body.
    if (Lower(html).find("<body") == std::string::npos) {
        // The fragment gets a made-up <body> start tag, so Builder::Text accepts its text.
        Tag body;
        body.name = "body";
        builder.StartTag(body);
    }
    while (pos < html.size()) {
        if (html[pos] != '<') {
            text += html[pos++];
            continue;
        }
        // A comment is skipped whole; one left open swallows the rest of the input.
        if (html.compare(pos, 4, "<!--") == 0) {
            flush();
            const size_t end = html.find("-->", pos + 4);
            pos = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        // "<!DOCTYPE ...>", "<?xml ...?>" and the like are skipped up to the next '>'.
        if (pos + 1 < html.size() && (html[pos + 1] == '!' || html[pos + 1] == '?')) {
            flush();
            const size_t end = html.find('>', pos);
            pos = end == std::string::npos ? html.size() : end + 1;
            continue;
        }
        Tag tag;
        size_t next = pos;
        // Not a tag: only the '<' is kept as text and scanning continues with the next byte.
        if (!ReadTag(html, next, tag)) {
            text += html[pos++];
            continue;
        }
        // Text before a tag is handed over first, so it keeps the look it had before the tag
        // changes it.
        flush();
        pos = next;
        if (tag.closing) builder.EndTag(tag);
        else builder.StartTag(tag);
    }
    flush();
    builder.Finish();
    return builder.page;
}

}  // namespace HtmlText
