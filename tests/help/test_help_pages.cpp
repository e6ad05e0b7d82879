// The help pages as the program carries them: HTML resources named by file
// name, each with its panel's title and only references that resolve.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// 23 is the numeric ID of the standard RT_HTML resource type; every lookup here uses it, pictures
// included.
const WORD kHtmlType = 23;

// Copies the named resource of the test executable itself into data; returns false, leaving data
// unchanged, when the resource is missing or cannot be locked.
bool Resource(const char* name, std::string& data) {
    HRSRC found = ::FindResourceA(nullptr, name, MAKEINTRESOURCEA(kHtmlType));
    if (!found) return false;
    HGLOBAL loaded = ::LoadResource(nullptr, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return false;
    data.assign(static_cast<const char*>(bytes), ::SizeofResource(nullptr, found));
    return true;
}

// Upper-cases an ANSI string with the Windows call, which works on the buffer in place; an empty
// string is returned as is.
std::string Upper(std::string s) {
    if (!s.empty()) ::CharUpperBuffA(&s[0], DWORD(s.size()));
    return s;
}

// The values of every attr="..." in the page.
std::vector<std::string> Attributes(const std::string& page, const std::string& attr) {
    // Each search restarts one character past the last match, and a value without its closing
    // quote ends the scan. The key also matches at the end of a longer attribute name.
    std::vector<std::string> values;
    const std::string key = attr + "=\"";
    for (size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + 1)) {
        const size_t start = at + key.size();
        const size_t end = page.find('"', start);
        if (end == std::string::npos) break;
        values.push_back(page.substr(start, end - start));
    }
    return values;
}

// The nine help pages, each with the title that must appear in both its title and h1 elements.
const struct {
    const char* name;
    const char* title;
} kPages[] = {
    {"ABOUT.HTM", "About Clokra"},        {"PREFERENCE.HTM", "Preferences"},
    {"MONITOR.HTM", "Monitor Settings"},  {"OVERCLOCK.HTM", "Overclocking Settings"},
    {"SMARTFAN.HTM", "Airtide Settings"}, {"TEMPERATURE.HTM", "Temperature Warning"},
    {"COREVOLTAGE.HTM", "Core Voltage"},  {"MEMORYVOLTAGE.HTM", "Memory Voltage"},
    {"BUSVOLTAGE.HTM", "Bus Voltage"},
};

}  // namespace

TEST_SUITE("help pages") {
    TEST_CASE("nine pages with their panel's title, heading, colour and background") {
        for (const auto& p : kPages) {
            CAPTURE(p.name);
            std::string page;
            REQUIRE(Resource(p.name, page));
            CHECK(page.find(std::string("<title>") + p.title + "</title>") != std::string::npos);
            CHECK(page.find(std::string("<h1>") + p.title + "</h1>") != std::string::npos);
            // The shared page styling and the app::ok link that closes the pane must appear on
            // every page.
            CHECK(page.find("text-decoration: underline") != std::string::npos);
            CHECK(page.find("font-size: 10pt") != std::string::npos);
            CHECK(page.find("bgcolor=\"#66FF99\"") != std::string::npos);
            CHECK(page.find("background=\"DLG.bmp\"") != std::string::npos);
            CHECK(page.find("href=\"app::ok\"") != std::string::npos);
        }
    }

    TEST_CASE("every picture and link of a page resolves") {
        for (const auto& p : kPages) {
            CAPTURE(p.name);
            std::string page;
            REQUIRE(Resource(p.name, page));
            std::vector<std::string> refs = Attributes(page, "src");
            for (const std::string& b : Attributes(page, "background")) refs.push_back(b);
            for (const std::string& h : Attributes(page, "href")) refs.push_back(h);
            for (const std::string& ref : refs) {
                CAPTURE(ref);
                // app: links are commands, not resources; the comparison is in upper case, so App:
                // and APP: are skipped as well.
                if (Upper(ref).compare(0, 4, "APP:") == 0) continue;
                CHECK(ref.find(':') == std::string::npos);  // relative: a resource of the same module
                std::string data;
                // Names are looked up upper-cased, so a reference such as DLG.bmp must exist as a
                // resource named DLG.BMP.
                CHECK(Resource(Upper(ref).c_str(), data));
            }
        }
    }

    TEST_CASE("the pictures") {
        std::string bmp;
        REQUIRE(Resource("DLG.BMP", bmp));
        // The data must be longer than both headers before the info header is copied out of it.
        REQUIRE(bmp.size() > sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
        CHECK(bmp.compare(0, 2, "BM") == 0);
        BITMAPINFOHEADER info;
        // The BITMAPINFOHEADER follows the 14-byte BITMAPFILEHEADER; memcpy copies it out whatever
        // the alignment of the string's buffer.
        std::memcpy(&info, bmp.data() + sizeof(BITMAPFILEHEADER), sizeof info);
        CHECK(info.biWidth == 178);
        CHECK(info.biHeight == 347);
        // Positive height: the bitmap is stored bottom-up.
        CHECK(info.biBitCount == 24);
        for (const char* gif : {"BLUE.GIF", "RED.GIF", "WHITE.GIF", "TOOL.GIF"}) {
            CAPTURE(gif);
            std::string data;
            REQUIRE(Resource(gif, data));
            // GIF8 is the part shared by the GIF87a and GIF89a signatures.
            CHECK(data.compare(0, 4, "GIF8") == 0);
        }
        // The voltage and Airtide pages use the markers.
        for (const char* name : {"COREVOLTAGE.HTM", "MEMORYVOLTAGE.HTM", "SMARTFAN.HTM"}) {
            std::string page;
            REQUIRE(Resource(name, page));
            CHECK(page.find("RED.GIF") != std::string::npos);
            CHECK(page.find("BLUE.GIF") != std::string::npos);
            CHECK(page.find("WHITE.GIF") != std::string::npos);
        }
    }
}
