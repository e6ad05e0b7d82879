// The German language module UipackDEU.dll against the program's own
// resources, which this test program carries (english.rc): every string,
// template, menu, icon and help page of the program is in the module under
// the same number or name; templates keep their controls and only change
// their texts; the German texts fit their controls; the module holds no code.
#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Include/base/ProgramDirectory.h"
#include "Include/base/ResourceManager.h"
#include "Include/win/ResourceSource.h"
#include "tests/support/Utf8.h"

namespace {

// Resource type 23 is the standard Windows type for HTML resources; the help pages and the
// pictures they show are looked up under it by name.
const WORD kHtmlType = 23;
// The language, template and fit tests walk this list; the template test also holds each of these
// to 101 by 174 dialog units, 10-point Arial and WS_CHILD.
const UINT kPanelTemplates[] = {131, 135, 137, 138, 139, 140, 141, 143, 144};
// The help test requires each of these names under type 23 in the German module, and compares the
// page with the program's page of the same name when the program has one.
const char* const kHelpPages[] = {"ABOUT.HTM",       "PREFERENCE.HTM",    "MONITOR.HTM",
                                  "OVERCLOCK.HTM",   "SMARTFAN.HTM",      "TEMPERATURE.HTM",
                                  "COREVOLTAGE.HTM", "MEMORYVOLTAGE.HTM", "BUSVOLTAGE.HTM"};
// Strings that read the same in every language (product names).
const UINT kUntranslated[] = {128};

// Both the direct LoadLibraryA and the resource manager test load the module from this one path
// beside the program.
std::string ModulePath() { return ProgramDirectory() + "UipackDEU.dll"; }

// The module, loaded once for the whole program.
HMODULE German() {
    // A function-local static, so LoadLibraryA runs on the first call only and every test shares
    // the handle; it is never freed, and a failed load stays null, which each test's
    // REQUIRE(German()) reports.
    static HMODULE module = ::LoadLibraryA(ModulePath().c_str());
    return module;
}

// A null name gives the handle of the test program itself, whose resources are the English
// originals the module is checked against.
HMODULE English() { return ::GetModuleHandleA(nullptr); }

// Integer identifiers become "#n" (string table type 6 gives "#6"), so numbered and named
// resources can be kept, compared and captured as plain strings.
std::string Name(LPCSTR name) {
    return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name);
}

// Reverses Name: "#376" becomes MAKEINTRESOURCEA(376); any other name is copied into keep and its
// pointer returned, so keep must outlive every use of the result.
LPCSTR Id(const std::string& name, std::string& keep) {
    if (!name.empty() && name[0] == '#') return MAKEINTRESOURCEA(std::stoul(name.substr(1)));
    keep = name;
    return keep.c_str();
}

// Enumeration callback: param carries the vector the caller passed, and returning TRUE lets the
// enumeration run through every type.
BOOL CALLBACK CollectType(HMODULE, LPSTR type, LONG_PTR param) {
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(Name(type));
    return TRUE;
}

// Same as CollectType for names; each name is turned into its own std::string before it is stored.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(Name(name));
    return TRUE;
}

std::vector<std::string> Types(HMODULE module) {
    std::vector<std::string> types;
    ::EnumResourceTypesA(module, CollectType, reinterpret_cast<LONG_PTR>(&types));
    return types;
}

// keep holds a named type's text for as long as the enumeration call uses the pointer from Id.
std::vector<std::string> Names(HMODULE module, const std::string& type) {
    std::vector<std::string> names;
    std::string keep;
    ::EnumResourceNamesA(module, Id(type, keep), CollectName, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

// Copies a resource's raw bytes into data; a missing resource, or a failed load or lock, gives
// false and leaves data untouched. FindResourceA takes the name before the type.
bool Resource(HMODULE module, LPCSTR type, LPCSTR name, std::string& data) {
    HRSRC found = ::FindResourceA(module, name, type);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return false;
    data.assign(static_cast<const char*>(bytes), ::SizeofResource(module, found));
    return true;
}

// Every string of a module: number -> text (UTF-16).
std::map<UINT, std::wstring> Strings(HMODULE module) {
    // Each string-table block n holds the 16 strings numbered (n-1)*16 to (n-1)*16+15, each stored
    // as a UTF-16 length followed by that many characters with no terminator.
    std::map<UINT, std::wstring> strings;
    for (const std::string& block : Names(module, "#6")) {
        // A block with a text name has no number range and is skipped.
        if (block[0] != '#') continue;
        // Example: block 376 gives first = 375 * 16 = 6000, so its entry i = 9 is string 6009.
        const UINT first = (UINT(std::stoul(block.substr(1))) - 1) * 16;
        std::string data;
        std::string keep;
        if (!Resource(module, MAKEINTRESOURCEA(6), Id(block, keep), data)) continue;
        const WCHAR* p = reinterpret_cast<const WCHAR*>(data.data());
        const size_t units = data.size() / sizeof(WCHAR);
        size_t pos = 0;
        // pos < units stops at the end of the data even if a block holds fewer than 16 entries.
        for (UINT i = 0; i < 16 && pos < units; ++i) {
            const size_t length = p[pos++];
            // A length that runs past the remaining data ends the block instead of reading beyond
            // it.
            if (length > units - pos) break;
            // A zero length marks an unused number, so empty strings never enter the map.
            if (length) strings[first + i] = std::wstring(p + pos, length);
            pos += length;
        }
    }
    return strings;
}

// An extended dialog template, read field by field.
struct Item {
    // One control of an extended dialog template, with fields in the order DLGITEMTEMPLATEEX
    // stores them; cls and text are names or "#n" ordinals, and extra is the byte count of
    // creation data that follows.
    DWORD help = 0, exStyle = 0, style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::wstring cls, text;
    WORD extra = 0;
};

struct Template {
    // The dialog header in DLGTEMPLATEEX order plus its controls; ok is true only when the
    // signature matched and parsing never ran past the data, and the font fields stay zero unless
    // the style asks for a font.
    bool ok = false;
    DWORD help = 0, exStyle = 0, style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring menu, cls, title, face;
    WORD points = 0, weight = 0;
    BYTE italic = 0, charset = 0;
    std::vector<Item> items;
};

// Cursor over template bytes; it keeps a reference to data, so the string must outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& data) : m_data(data) {}
    bool Good() const { return m_good; }
    template <typename T>
    T Get() {
        T value{};
        // Once a read would pass the end, Get returns a zero value, leaves the position unchanged
        // and clears m_good for good, so callers check Good() once at the end instead of after
        // each field.
        if (m_pos + sizeof(T) > m_data.size()) {
            m_good = false;
            return value;
        }
        memcpy(&value, m_data.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return value;
    }
    std::wstring Text() {
        std::wstring s;
        // Reads UTF-16 characters up to and including the terminating zero; an unterminated string
        // stops at the end of the data with m_good false.
        for (WCHAR c = Get<WCHAR>(); m_good && c; c = Get<WCHAR>()) s += c;
        return s;
    }
    // A name or an ordinal (written as "#n").
    std::wstring NameOrOrdinal() {
        // A first word of 0 means no name and 0xFFFF means an ordinal in the next word; anything
        // else is already the first character, and the rest is read as text. For example, 0xFFFF
        // then 0x0080 gives "#128".
        const WORD first = Get<WORD>();
        if (first == 0) return std::wstring();
        if (first == 0xFFFF) return L"#" + std::to_wstring(Get<WORD>());
        return std::wstring(1, WCHAR(first)) + Text();
    }
    // Rounds the position up to a multiple of 4, where every control of an extended template
    // starts: 18 becomes 20, and 20 stays 20.
    void Align() { m_pos = (m_pos + 3) & ~size_t(3); }
    // No bounds check here; a skip past the end makes the next Get fail.
    void Skip(size_t n) { m_pos += n; }

private:
    const std::string& m_data;
    size_t m_pos = 0;
    bool m_good = true;
};

Template ReadTemplate(const std::string& data) {
    Template t;
    Reader r(data);
    // Version 1 followed by 0xFFFF is the extended-template signature; if the first word is not 1,
    // the second is not even read, and ok stays false.
    if (r.Get<WORD>() != 1 || r.Get<WORD>() != 0xFFFF) return t;
    t.help = r.Get<DWORD>();
    t.exStyle = r.Get<DWORD>();
    t.style = r.Get<DWORD>();
    // count is the number of controls and sits between the styles and the position, as in
    // DLGTEMPLATEEX.
    const WORD count = r.Get<WORD>();
    t.x = r.Get<short>();
    t.y = r.Get<short>();
    t.cx = r.Get<short>();
    t.cy = r.Get<short>();
    t.menu = r.NameOrOrdinal();
    t.cls = r.NameOrOrdinal();
    // The title is a plain string, unlike menu and class, so it has no ordinal form.
    t.title = r.Text();
    // Point size, weight, italic, charset and face only follow when the style carries DS_SETFONT
    // or DS_SHELLFONT.
    if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
        t.points = r.Get<WORD>();
        t.weight = r.Get<WORD>();
        t.italic = r.Get<BYTE>();
        t.charset = r.Get<BYTE>();
        t.face = r.Text();
    }
    // Stops early once a read fails, so a truncated template yields fewer items and ok false.
    for (WORD i = 0; i < count && r.Good(); ++i) {
        r.Align();
        Item item;
        item.help = r.Get<DWORD>();
        item.exStyle = r.Get<DWORD>();
        item.style = r.Get<DWORD>();
        item.x = r.Get<short>();
        item.y = r.Get<short>();
        item.cx = r.Get<short>();
        item.cy = r.Get<short>();
        item.id = r.Get<DWORD>();
        item.cls = r.NameOrOrdinal();
        // A control's text may also be an ordinal, so it is read as a name or an ordinal.
        item.text = r.NameOrOrdinal();
        item.extra = r.Get<WORD>();
        // The creation data is skipped unread and never compared between the modules.
        r.Skip(item.extra);
        t.items.push_back(item);
    }
    t.ok = r.Good();
    return t;
}

Template LoadTemplate(HMODULE module, UINT id) {
    std::string data;
    // Dialog templates are resource type 5; a missing template gives a default Template whose ok
    // is false.
    if (!Resource(module, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(id), data)) return Template();
    return ReadTemplate(data);
}

// A template with a text name maps to 0.
UINT Number(const std::string& name) { return name[0] == '#' ? UINT(std::stoul(name.substr(1))) : 0; }

// The text of a control, as it would be drawn: "&" marks the access key.
std::wstring Drawn(const std::wstring& text) {
    std::wstring s;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops each "&" that has a character after it and keeps that character, so "&&" shows one
        // "&": "Sa&ve && E&xit&" becomes "Save & Exit&".
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        s += text[i];
    }
    return s;
}

// Returns FALSE for every message, so the dialog gets only default handling.
INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Texts of the dialog `id` of `module` that do not fit their controls, as
// "id: text (need WxH, have WxH)", measured with the dialog's own font.
std::vector<std::string> Misfits(HMODULE module, UINT id) {
    std::vector<std::string> misfits;
    // A hidden popup serves as parent because panel templates carry WS_CHILD; it is never shown.
    HWND parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 600, nullptr, nullptr, nullptr, nullptr);
    // Creating the dialog from its template lets the system apply the template's font and turn
    // dialog units into pixels, so the sizes below are those on screen.
    HWND dialog = ::CreateDialogParamW(module, MAKEINTRESOURCEW(id), parent, NoDialogProc, 0);
    if (!dialog) {
        misfits.push_back("template " + std::to_string(id) + " cannot be created");
        ::DestroyWindow(parent);
        return misfits;
    }
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        WCHAR buf[512] = L"";
        ::GetWindowTextW(c, buf, 512);
        WCHAR cls[64] = L"";
        ::GetClassNameW(c, cls, 64);
        const std::wstring text = Drawn(buf);
        const bool button = lstrcmpiW(cls, L"Button") == 0;
        // Only buttons and static controls with visible text are measured; controls of every other
        // class are skipped.
        if (text.empty() || (!button && lstrcmpiW(cls, L"Static") != 0)) continue;
        const LONG style = ::GetWindowLongW(c, GWL_STYLE);
        RECT rc;
        ::GetClientRect(c, &rc);
        // The client rectangle starts at 0,0, so right and bottom are the width and height in
        // pixels.
        int width = rc.right, height = rc.bottom;
        // Static text is measured as wrapping; a button wraps only when it is BS_MULTILINE, and
        // otherwise is measured as one line.
        bool wraps = !button || (style & BS_MULTILINE);
        if (button) {
            // BS_TYPEMASK isolates the button kind: check boxes and radio buttons lose the width
            // of their box plus a gap, and other buttons lose their edges on both sides.
            const LONG type = style & BS_TYPEMASK;
            if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE)
                width -= ::GetSystemMetrics(SM_CXMENUCHECK) + 4;    // the box and its gap
            else width -= 2 * (::GetSystemMetrics(SM_CXEDGE) + 1);  // the push button's edges
        }
        HDC dc = ::GetDC(c);
        // A DC from GetDC carries the default font, so the control's WM_GETFONT font is selected
        // before measuring and the old one is restored after.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(c, WM_GETFONT, 0, 0)));
        // With a fixed width and DT_CALCRECT, DrawTextW reports the height that wrapped text
        // needs, or the width of a single line; DT_NOPREFIX is used because Drawn already removed
        // the access-key marks.
        RECT need{0, 0, width, 0};
        ::DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
        ::SelectObject(dc, old);
        ::ReleaseDC(c, dc);
        // Example: if SM_CXMENUCHECK is 13, a check box 80 pixels wide keeps 63, and a single-line
        // text needing 70 by 16 is reported even though its height fits.
        if (need.right > width || need.bottom > height)
            misfits.push_back(std::to_string(::GetDlgCtrlID(c)) + ": " + Utf8(text) + " (need " +
                              std::to_string(need.right) + "x" + std::to_string(need.bottom) + ", have " +
                              std::to_string(width) + "x" + std::to_string(height) + ")");
    }
    ::DestroyWindow(dialog);
    ::DestroyWindow(parent);
    return misfits;
}

}  // namespace

TEST_SUITE("German language module") {
    TEST_CASE("the module loads through the resource manager and gives German texts") {
        REQUIRE(German());
        ResourceManager resources;
        REQUIRE(resources.Load(ModulePath()));
        // After Select(1), the resource handle must be the loaded module, so LoadResString returns
        // the German texts as narrow strings.
        REQUIRE(resources.Select(1));
        CHECK(GetResourceHandle() == resources.Module());
        CHECK(LoadResString(6013) == "Fehler");
        CHECK(LoadResString(6009) ==
              "Fehler beim \xD6"
              "ffnen von Root.ini!");  // in the system's code page
        CHECK(resources.LoadString(6004) == "Warnung");
        CHECK(GetResourceHandle() == English());  // LoadString leaves the program current
        resources.Unload();
        // After Unload, the same number must read the program's English text again.
        CHECK(LoadResString(6004) == "Warning");
    }

    TEST_CASE("every string of the program is translated under the same number") {
        REQUIRE(German());
        const std::map<UINT, std::wstring> english = Strings(English());
        const std::map<UINT, std::wstring> german = Strings(German());
        REQUIRE(english.size() >= 16);  // the start-up messages and the panels' strings at least
        // Numbers 6000 to 6014 must each exist in German, whether or not the program carries them.
        for (UINT id = 6000; id <= 6014; ++id) {
            CAPTURE(id);
            CHECK(german.count(id) == 1);
        }
        // Numbers in kUntranslated must read the same; every other number must differ from its
        // English text.
        const std::set<UINT> same(std::begin(kUntranslated), std::end(kUntranslated));
        for (const auto& e : english) {
            CAPTURE(e.first);
            CAPTURE(Utf8(e.second));
            const auto g = german.find(e.first);
            // REQUIRE stops this test at the first English number the module lacks.
            REQUIRE(g != german.end());
            if (same.count(e.first)) CHECK(g->second == e.second);
            else CHECK(g->second != e.second);
            // Line breaks and format fields carry over.
            CHECK(std::count(g->second.begin(), g->second.end(), L'\n') ==
                  std::count(e.second.begin(), e.second.end(), L'\n'));
            // Equal counts of "%" keep the format fields; "%%" counts as two on both sides.
            CHECK(std::count(g->second.begin(), g->second.end(), L'%') ==
                  std::count(e.second.begin(), e.second.end(), L'%'));
        }
        // The reverse direction: the module may not add numbers of its own.
        for (const auto& g : german) {
            CAPTURE(g.first);
            CHECK_MESSAGE(english.count(g.first) == 1, "the module has a string the program does not");
        }
    }

    TEST_CASE("the module carries every resource of the program under its number or name, in German") {
        REQUIRE(German());
        // Only the program's types are walked, so types that only the module has are not checked
        // here.
        for (const std::string& type : Types(English())) {
            if (type == "#16" || type == "#24") continue;  // version information and manifest are per file
            const std::vector<std::string> english = Names(English(), type);
            const std::vector<std::string> german = Names(German(), type);
            for (const std::string& name : english) {
                CAPTURE(type);
                CAPTURE(name);
                // Each English name of a type must exist in German in the same "#n" or text form.
                CHECK(std::find(german.begin(), german.end(), name) != german.end());
            }
        }
        // The language of the strings and templates.
        const LANGID de = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
        // 6009 / 16 + 1 = 376 is the block holding strings 6000 to 6015; FindResourceExA requires
        // that block under the German language ID, not just in some language.
        CHECK(::FindResourceExA(German(), MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(6009 / 16 + 1), de));
        for (UINT id : kPanelTemplates) {
            CAPTURE(id);
            CHECK(::FindResourceExA(German(), MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(id), de));
        }
    }

    TEST_CASE("panel templates keep the program's controls and places and change only their texts") {
        REQUIRE(German());
        // Starts from the panel list and adds every dialog template of the program, so the dialogs
        // the panels open are compared too; the set drops duplicates.
        std::set<UINT> templates(std::begin(kPanelTemplates), std::end(kPanelTemplates));
        for (const std::string& name : Names(English(), "#5")) templates.insert(Number(name));
        for (UINT id : templates) {
            CAPTURE(id);
            const Template g = LoadTemplate(German(), id);
            // Every template in the set must parse from the German module.
            REQUIRE(g.ok);
            // Panels share one size and font; dialogs they open have their own.
            if (std::find(std::begin(kPanelTemplates), std::end(kPanelTemplates), id) != std::end(kPanelTemplates)) {
                CHECK(g.cx == 101);
                CHECK(g.cy == 174);
                CHECK(g.face == L"Arial");
                CHECK(g.points == 10);
                CHECK((g.style & WS_CHILD) != 0);
            }
            const Template e = LoadTemplate(English(), id);
            // A panel that the program lacks is held only to the fixed panel layout above.
            if (!e.ok) {
                MESSAGE("template ", id, " is not among the program's resources yet; compared by its layout only");
                continue;
            }
            CHECK(g.style == e.style);
            CHECK(g.exStyle == e.exStyle);
            CHECK(g.x == e.x);
            CHECK(g.y == e.y);
            CHECK(g.cx == e.cx);
            CHECK(g.cy == e.cy);
            CHECK(g.menu == e.menu);
            CHECK(g.cls == e.cls);
            CHECK(g.face == e.face);
            CHECK(g.points == e.points);
            CHECK(g.weight == e.weight);
            CHECK(g.italic == e.italic);
            // Controls are matched by their position in the template, so the same count and order
            // are required.
            REQUIRE(g.items.size() == e.items.size());
            bool someTextChanged = false;
            for (size_t i = 0; i < e.items.size(); ++i) {
                const Item& a = e.items[i];
                const Item& b = g.items[i];
                CAPTURE(a.id);
                CHECK(b.id == a.id);
                CHECK(b.cls == a.cls);
                CHECK(b.style == a.style);
                CHECK(b.exStyle == a.exStyle);
                CHECK(b.x == a.x);
                CHECK(b.y == a.y);
                CHECK(b.cx == a.cx);
                CHECK(b.cy == a.cy);
                // A control with text keeps having text and one without stays without it; the
                // texts themselves may differ.
                CHECK(b.text.empty() == a.text.empty());
                if (b.text != a.text) someTextChanged = true;
                // The title names the panel in German.
                if (a.id == 1005) CHECK(b.text != a.text);
            }
            // At least one control of each template must have a changed text.
            CHECK(someTextChanged);
        }
    }

    TEST_CASE("German texts fit their controls") {
        REQUIRE(German());
        // Registers the common control classes so that templates using them can be created.
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&icc);
        for (UINT id : kPanelTemplates) {
            CAPTURE(id);
            // Each German misfit fails the test with its description.
            for (const std::string& misfit : Misfits(German(), id)) FAIL_CHECK(misfit);
            // The program's own texts, measured the same way, for comparison.
            if (::FindResourceA(English(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5)))
                for (const std::string& misfit : Misfits(English(), id)) MESSAGE("English ", id, ": ", misfit);
        }
    }

    TEST_CASE("help pages in German with the pictures they show") {
        REQUIRE(German());
        for (const char* page : kHelpPages) {
            CAPTURE(page);
            std::string g, e;
            // The page must exist in the German module under type 23, named as in kHelpPages.
            REQUIRE(Resource(German(), MAKEINTRESOURCEA(kHtmlType), page, g));
            // Where the program has the same page, the German page must differ from it.
            if (Resource(English(), MAKEINTRESOURCEA(kHtmlType), page, e)) CHECK(g != e);
            const size_t t0 = g.find("<title>"), t1 = g.find("</title>");
            REQUIRE(t0 != std::string::npos);
            REQUIRE(t1 != std::string::npos);
            // 7 is the length of "<title>": for "<title>Info</title>", t0 = 0 and t1 = 11, so the
            // title is the 4 characters starting at 7.
            const std::string title = g.substr(t0 + 7, t1 - t0 - 7);
            // The heading must repeat the title exactly.
            CHECK(g.find("<h1>" + title + "</h1>") != std::string::npos);
            CHECK(g.find("bgcolor=\"#66FF99\"") != std::string::npos);
            CHECK(g.find("background=\"DLG.bmp\"") != std::string::npos);
            CHECK(g.find("href=\"app::ok\"") != std::string::npos);
            // Plain ASCII: letters beyond it are written as entities.
            for (unsigned char c : g) {
                if (c >= 0x80) {
                    // One failure per page is enough, so the loop stops at the first such byte.
                    FAIL_CHECK("a byte beyond ASCII");
                    break;
                }
            }
            // Pictures resolve to resources of the module itself.
            std::string data;
            // The background picture must be in the module, since the page names it without a
            // path.
            CHECK(Resource(German(), MAKEINTRESOURCEA(kHtmlType), "DLG.bmp", data));
            // Every src value, which starts 5 characters past the attribute, must name a type-23
            // resource of the module; at + 1 moves the search past the current match.
            for (size_t at = g.find("src=\""); at != std::string::npos; at = g.find("src=\"", at + 1)) {
                const size_t end = g.find('"', at + 5);
                const std::string picture = g.substr(at + 5, end - at - 5);
                CAPTURE(picture);
                CHECK(Resource(German(), MAKEINTRESOURCEA(kHtmlType), picture.c_str(), data));
            }
        }
    }

    TEST_CASE("the module holds resources only: no entry point, no imports") {
        REQUIRE(German());
        // Clearing the two low bits gives the image base also for a handle tagged by a data-file
        // load; for this ordinary load they are already zero.
        const BYTE* base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(German()) & ~ULONG_PTR(3));
        const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        REQUIRE(dos->e_magic == IMAGE_DOS_SIGNATURE);
        // e_lfanew is the offset of the NT headers from the image base.
        const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        REQUIRE(nt->Signature == IMAGE_NT_SIGNATURE);
        CHECK((nt->FileHeader.Characteristics & IMAGE_FILE_DLL) != 0);
        // An entry point of 0 means the module has no DllMain and runs no code when loaded.
        CHECK(nt->OptionalHeader.AddressOfEntryPoint == 0);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        // A module with no import directory at all also passes.
        if (imports.VirtualAddress) {
            const IMAGE_IMPORT_DESCRIPTOR* first =
                reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
            CHECK(first->Name == 0);  // only the closing empty entry
        }
    }
}
