// The text of a help page as the help pane shows it without a browser
// engine: the reading of the HTML (blocks, looks, links, entities, blanks),
// and every help page of the program and of the German module read that way.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Include/controls/HtmlText.h"
#include "Include/base/ProgramDirectory.h"
#include "tests/support/Utf8.h"
#include "Include/win/Handles.h"

namespace {

using HtmlText::Block;

// The blocks as "kind:text" with the runs' looks marked: *bold*, _link_.
std::string Outline(const HtmlText::Page& page) {
    std::string out;
    for (const Block& b : page.blocks) {
        // Any kind other than the two headings and a list item prints as "p".
        const char* kind = b.kind == Block::kHeading1   ? "h1"
                           : b.kind == Block::kHeading2 ? "h2"
                           : b.kind == Block::kListItem ? "li"
                                                        : "p";
        out += kind;
        if (b.align == Block::kCentre) out += "^";
        if (b.align == Block::kRight) out += ">";
        if (b.ruleAbove) out += "-";
        out += ":";
        for (const HtmlText::Run& r : b.runs) {
            std::string t = Utf8(r.text);
            // A run holding only a line break shows as "|", so the outline keeps one line per
            // block: "one<br>two" gives "one|two".
            if (t == "\n") t = "|";
            // The link mark goes inside the bold mark, so a bold link reads "*_text_*".
            if (!r.link.empty()) t = "_" + t + "_";
            if (r.bold) t = "*" + t + "*";
            out += t;
        }
        out += "\n";
    }
    return out;
}

// Each name is looked up in both the program and the German module, and the test requires it to
// exist in both.
const char* const kPages[] = {"ABOUT.HTM",       "PREFERENCE.HTM",    "MONITOR.HTM",
                              "OVERCLOCK.HTM",   "SMARTFAN.HTM",      "TEMPERATURE.HTM",
                              "COREVOLTAGE.HTM", "MEMORYVOLTAGE.HTM", "BUSVOLTAGE.HTM"};

std::string Resource(HMODULE module, const char* name) {
    // Type 23 is RT_HTML. Each failing step leaves a null, and the result is then an empty string.
    // The bytes are copied by the size SizeofResource reports, since the resource data need not
    // end with a terminator.
    HRSRC found = ::FindResourceA(module, name, MAKEINTRESOURCEA(23));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const char* data = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
    return data ? std::string(data, ::SizeofResource(module, found)) : std::string();
}

}  // namespace

TEST_SUITE("help page text") {
    TEST_CASE("blocks, looks and links of the page's HTML") {
        // The cases fix the reading rules: the title's blanks collapse, style and script text and
        // comments are dropped, an image adds no text, class "tip" gives a rule above, class
        // "close" aligns right, and empty or blank-only paragraphs vanish.
        const struct {
            const char* html;
            const char* title;
            const char* outline;
        } cases[] = {
            {"<html><head><title>Core\n Voltage</title><style>p { color: red; }</style></head>"
             "<body bgcolor=\"#66FF99\"><h1>Core Voltage</h1><p>Watches   the\n<b>supply</b> voltage.</p></body></html>",
             "Core Voltage", "h1^:Core Voltage\np:Watches the *supply* voltage.\n"},
            {"<body><h2>Limits</h2><ul><li><img src=\"RED.GIF\" alt=\"High\"> the upper handle</li>"
             "<li>the <B>Low</B> one</li></ul></body>",
             "Limits", "h2:Limits\nli:the upper handle\nli:the *Low* one\n"},
            {"<body><p class=\"tip\">Keep it cool.</p><p class=\"close\"><a href=\"app::ok\">Hide this help</a></p>"
             "</body>",
             "", "p-:Keep it cool.\np>:_Hide this help_\n"},
            {"<body><p align=center>one<br>two <br> three</p><!-- <p>not this</p> --><p></p><p>  </p></body>", "",
             "p^:one|two|three\n"},
            {"<body>Text without a block <a href='OTHER.HTM'>and a link</a>.<script>x = 1 < 2;</script></body>", "",
             "p:Text without a block _and a link_.\n"},
            {"<p>Fragment &amp; &lt;tag&gt; &unknown; a&b 5 &#60; 6 &#x41;&#150;</p>", "",
             "p:Fragment & <tag> &unknown; a&b 5 < 6 A\xE2\x80\x93\n"},
            {"<p>unclosed <b>bold</p><p>next</p>", "", "p:unclosed *bold*\np:next\n"},
            {"", "", ""},
            {"<p>a < b and c > d</p>", "", "p:a < b and c > d\n"},
        };
        for (const auto& c : cases) {
            // CAPTURE prints the input HTML along with any failing check.
            CAPTURE(c.html);
            const HtmlText::Page page = HtmlText::Parse(c.html);
            CHECK(Utf8(page.title) == c.title);
            CHECK(Outline(page) == c.outline);
        }
    }

    TEST_CASE("the Western code page and its entities become Unicode") {
        const HtmlText::Page page = HtmlText::Parse(
            "<p>\xDC"
            "ber 90 &deg;C &ndash; hei&szlig; &Uuml;&auml;&ouml; \x80 \x96 \xB0</p>");
        // A raw byte read as the Western code page and the named entity for the same sign give the
        // same UTF-8, as the two en dashes and the two degree signs show.
        CHECK(Utf8(page.blocks.at(0).Text()) ==
              "\xC3\x9C"
              "ber 90 \xC2\xB0"
              "C \xE2\x80\x93 hei\xC3\x9F \xC3\x9C\xC3\xA4\xC3\xB6 \xE2\x82\xAC \xE2\x80\x93 \xC2\xB0");
        // A non-breaking blank keeps its words together and is not collapsed.
        const HtmlText::Page nbsp = HtmlText::Parse("<p>90&nbsp;&nbsp;C</p>");
        // This compares wide text, so the two U+00A0 are counted exactly: both stay, whereas
        // ordinary blanks collapse to one, as the first case shows.
        CHECK(nbsp.blocks.at(0).Text() == std::wstring(L"90\x00A0\x00A0"
                                                       L"C"));
    }

    TEST_CASE("every help page of the program and of the German module reads as text") {
        // Loaded as a data file, the module's resources can be read without running its code.
        // AutoModule frees it when the test ends.
        const win::AutoModule owner(
            ::LoadLibraryExA((ProgramDirectory() + "UipackDEU.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        REQUIRE(owner.IsValid());
        HMODULE german = owner;
        const struct {
            const char* language;
            HMODULE module;
        } languages[] = {{"English", ::GetModuleHandleA(nullptr)}, {"German", german}};
        for (const auto& language : languages) {
            for (const char* name : kPages) {
                CAPTURE(language.language);
                CAPTURE(name);
                const std::string html = Resource(language.module, name);
                REQUIRE_FALSE(html.empty());
                const HtmlText::Page page = HtmlText::Parse(html);
                // REQUIRE stops this page's checks on failure, so front() and back() below never
                // run on an empty list.
                REQUIRE(page.blocks.size() >= 3);
                // The title is the page's centred heading.
                CHECK(page.blocks.front().kind == Block::kHeading1);
                CHECK(page.blocks.front().align == Block::kCentre);
                CHECK(page.blocks.front().Text() == page.title);
                // The text holds no markup and no entity left over.
                const std::string text = Utf8(page.Text());
                CHECK(text.find('<') == std::string::npos);
                CHECK(text.find('>') == std::string::npos);
                CHECK(text.find("&") == std::string::npos);
                // A double blank would mean the blank collapsing failed. Non-breaking blanks are
                // not ASCII blanks, so this check does not catch them.
                CHECK(text.find("  ") == std::string::npos);
                // Its one link hides the help.
                const std::vector<std::string> links = page.Links();
                REQUIRE(links.size() == 1);
                // The only link allowed is the "app::ok" target, like the closing paragraph in the
                // third parse case.
                CHECK(links[0] == "app::ok");
                CHECK(page.blocks.back().align == Block::kRight);
            }
        }
    }
}
