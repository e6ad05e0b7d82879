/*
 * Checks MsgHandle's message boxes, debug output and log formatting without showing real windows.
 * Capture makes every recorded box answer IDRETRY and routes the debug-output seam into g_debug.
 * The box tests call each style through member-function pointers, so all four argument forms share
 * one table of expected boxes. Format passes a fixed SYSTEMTIME and a va_list to
 * MsgHandle::FormatLine, so date fields and printf-style conversions give exact strings. The last
 * cases show which outputs modes 0, 1, 2, 4 and 7 reach.
 */
#include <doctest/doctest.h>

#include "Include/base/Seams.h"
#include "tests/support/BoxRecorder.h"
#include "Include/base/MsgHandle.h"
#include "Include/base/ProgramDirectory.h"
#include "Include/win/ResourceSource.h"
#include "UtilsFixture.h"
#include "tests/support/Files.h"
#include "utils_strings.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

using testsupport::Box;
using testsupport::BoxRecorder;
using testsupport::ScratchFolder;

namespace {

// Every string sent to the debug-output seam, in order. It is cleared when a Capture is built.
std::vector<std::string> g_debug;

void RecordDebug(const char* text) { g_debug.push_back(text); }

// Hooks in place for the life of a test; real boxes never appear.
struct Capture {
    Capture() {
        // Every box answers IDRETRY, so each style's return value can be compared against it.
        BoxRecorder::Answer(IDRETRY);  // any recognisable result
        g_debug.clear();
        seam::SetDebugOutput(RecordDebug);
    }
    // Clears the debug seam so tests that run later do not write into g_debug.
    ~Capture() { seam::SetDebugOutput(nullptr); }
    BoxRecorder boxes;
};

// Zeroed first so the fields not set below, such as milliseconds, are 0. A fixed time makes %D and
// %T give exact text.
SYSTEMTIME FixedTime() {
    SYSTEMTIME t;
    std::memset(&t, 0, sizeof t);
    t.wYear = 2005;
    t.wMonth = 6;
    t.wDay = 9;
    t.wHour = 14;
    t.wMinute = 3;
    t.wSecond = 22;
    return t;
}

// FormatLine takes a va_list, so this wrapper packs the arguments and releases them with va_end
// only after the call returns.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = MsgHandle::FormatLine(FixedTime(), format, args);
    va_end(args);
    return line;
}

}  // namespace

TEST_CASE("MsgHandle box styles and forms") {
    Capture capture;
    const std::string ownText = LoadResString(IDS_UT_TEXT);
    const std::string ownCaption = LoadResString(IDS_UT_CAPTION);
    REQUIRE(ownText == "Own text");
    REQUIRE(ownCaption == "Own caption");

    MsgHandle msg;
    // One pointer type per overload: the message and the caption can each be text or a
    // string-resource ID.
    typedef int (MsgHandle::*SS)(const char*, const char*);
    typedef int (MsgHandle::*SN)(const char*, UINT);
    typedef int (MsgHandle::*NS)(UINT, const char*);
    typedef int (MsgHandle::*NN)(UINT, UINT);
    struct Style {
        const char* name;
        SS ss;
        SN sn;
        NS ns;
        NN nn;
        UINT type;
    } styles[] = {
        {"Information", &MsgHandle::Information, &MsgHandle::Information, &MsgHandle::Information,
         &MsgHandle::Information, MB_OK | 0x40},
        {"Warning", &MsgHandle::Warning, &MsgHandle::Warning, &MsgHandle::Warning, &MsgHandle::Warning, MB_OK | 0x30},
        {"Error", &MsgHandle::Error, &MsgHandle::Error, &MsgHandle::Error, &MsgHandle::Error, MB_OK | 0x10},
    };
    for (const Style& s : styles) {
        CAPTURE(s.name);
        BoxRecorder::boxes.clear();
        CHECK((msg.*s.ss)("Text", "Caption") == IDRETRY);
        CHECK((msg.*s.sn)("Text", IDS_UT_CAPTION) == IDRETRY);
        // A caption ID of 0 keeps the text and leaves the caption empty.
        CHECK((msg.*s.sn)("Create Normal Setting Button Error!", 0U) == IDRETRY);
        CHECK((msg.*s.ns)(IDS_UT_TEXT, "Caption") == IDRETRY);
        CHECK((msg.*s.nn)(IDS_UT_TEXT, IDS_UT_CAPTION) == IDRETRY);
        // A missing resource gives empty text. The null pointers in the next call also give empty
        // text and caption.
        CHECK((msg.*s.nn)(IDS_UT_MISSING, 0U) == IDRETRY);
        CHECK((msg.*s.ss)(nullptr, nullptr) == IDRETRY);
        REQUIRE(BoxRecorder::boxes.size() == 7);
        const Box expected[] = {
            {nullptr, "Text", "Caption", s.type},
            {nullptr, "Text", ownCaption, s.type},
            {nullptr, "Create Normal Setting Button Error!", "", s.type},
            {nullptr, ownText, "Caption", s.type},
            {nullptr, ownText, ownCaption, s.type},
            {nullptr, "", "", s.type},
            {nullptr, "", "", s.type},
        };
        for (size_t i = 0; i < 7; ++i) {
            CAPTURE(i);
            CHECK(BoxRecorder::boxes[i].owner == nullptr);
            CHECK(BoxRecorder::boxes[i].text == expected[i].text);
            CHECK(BoxRecorder::boxes[i].caption == expected[i].caption);
            CHECK(BoxRecorder::boxes[i].type == expected[i].type);
        }
    }

    BoxRecorder::boxes.clear();
    // Question uses the button set the caller passes and adds 0x20 to it. Only the recorded boxes
    // are checked, not the answers.
    msg.Question("Sure?", "Ask", MB_YESNO);
    msg.Question("Sure?", IDS_UT_CAPTION, MB_YESNOCANCEL);
    msg.Question(IDS_UT_TEXT, "Ask", MB_OKCANCEL);
    msg.Question(IDS_UT_TEXT, 0U, MB_YESNO);
    REQUIRE(BoxRecorder::boxes.size() == 4);
    CHECK(BoxRecorder::boxes[0].type == (MB_YESNO | 0x20u));
    CHECK(BoxRecorder::boxes[1].type == (MB_YESNOCANCEL | 0x20u));
    CHECK(BoxRecorder::boxes[1].caption == ownCaption);
    CHECK(BoxRecorder::boxes[2].type == (MB_OKCANCEL | 0x20u));
    CHECK(BoxRecorder::boxes[2].text == ownText);
    CHECK(BoxRecorder::boxes[3].caption == "");

    // A made-up handle. It only needs to reach the recorded box unchanged.
    HWND owner = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    MsgHandle owned(owner);
    BoxRecorder::boxes.clear();
    owned.Error("x", "y");
    REQUIRE(BoxRecorder::boxes.size() == 1);
    CHECK(BoxRecorder::boxes[0].owner == owner);
}

TEST_CASE("MsgHandle long string-table texts are whole") {
    Capture capture;
    // The box text is compared with LoadResString's full text, so nothing may be cut at 255
    // characters.
    MsgHandle().Information(IDS_UT_LONG, 0U);
    REQUIRE(BoxRecorder::boxes.size() == 1);
    CHECK(BoxRecorder::boxes[0].text.size() > 255);
    CHECK(BoxRecorder::boxes[0].text == LoadResString(IDS_UT_LONG));
}

TEST_CASE("MsgHandle debug boxes") {
    Capture capture;
    MsgHandle msg;
    // Debug sends each message both to the debug seam and to a box captioned "Debug". A resource
    // ID is turned into its text first.
    msg.Debug("checkpoint");
    msg.Debug(static_cast<UINT>(IDS_UT_TEXT));
    REQUIRE(g_debug.size() == 2);
    CHECK(g_debug[0] == "checkpoint");
    CHECK(g_debug[1] == "Own text");
    REQUIRE(BoxRecorder::boxes.size() == 2);
    CHECK(BoxRecorder::boxes[0].text == "checkpoint");
    CHECK(BoxRecorder::boxes[0].caption == "Debug");
    CHECK(BoxRecorder::boxes[0].type == (MB_OK | 0x40u));
    CHECK(BoxRecorder::boxes[1].text == "Own text");
    CHECK(BoxRecorder::boxes[1].caption == "Debug");
}

TEST_CASE("MsgHandle log formatting") {
    // %D joins the date fields with slashes and %T the time fields with colons, each field
    // zero-padded.
    CHECK(Format("%D %T") == "2005/06/09 14:03:22");
    CHECK(Format("100%% sure") == "100% sure");
    CHECK(Format("%d|%5d|%-5d|%05d|%+d|%x|%X|%o|%u|%i", 42, 42, 42, 42, 42, 255, 255, 8, 7, -3) ==
          "42|   42|42   |00042|+42|ff|FF|10|7|-3");
    CHECK(Format("%.2f|%8.3f|%e|%g", 3.14159, 2.5, 1000.0, 0.5) == "3.14|   2.500|1.000000e+03|0.5");
    CHECK(Format("%c%c", 'O', 0x100 + 'K') == "OK");                              // low byte only
    CHECK(Format("[%s][%20s][%-3S]", "abc", "def", "ghi") == "[abc][def][ghi]");  // width ignored
    CHECK(Format("%s", static_cast<const char*>(nullptr)) == "(null)");
    CHECK(Format("%ld and %hd", 5, 6) == "5 and 6");  // size modifiers dropped
    CHECK(Format("%*d", 7) == "7");                   // "*" takes no argument
    std::string pointer = Format("%p", reinterpret_cast<void*>(0x1F));
    // %p gives two hex digits per pointer byte, so its length depends on the pointer size. The
    // case of the digits is not fixed.
    CHECK(pointer.size() == 2 * sizeof(void*));
    CHECK((pointer.find("1F") != std::string::npos || pointer.find("1f") != std::string::npos));
    // "%n" takes its argument and writes nothing anywhere.
    int counter = -1;
    CHECK(Format("a%nb%d", &counter, 9) == "ab9");
    CHECK(counter == -1);
    // A "%" without a conversion character in reach stands for itself.
    CHECK(Format("50% ") == "50% ");
    CHECK(Format("end%") == "end%");
    const std::string outOfReach = "%" + std::string(127, '-') + "d";
    // With 127 characters between % and d the conversion is out of reach, so the whole text is
    // copied unchanged. With 126 it is still found and prints 1.
    CHECK(Format(outOfReach.c_str(), 1) == "%" + std::string(127, '-') + "d");
    const std::string inReach = "%" + std::string(126, '-') + "d";
    CHECK(Format(inReach.c_str(), 1) == "1");
    // "%" is itself a conversion character.
    CHECK(Format("a%b%") == "a%");  // the second "%" ends the specifier
    CHECK(Format("") == "");
}

TEST_CASE("MsgHandle log lines are cut at 2047 bytes") {
    const std::string huge(100000, 'h');
    std::string line = Format("<%s>", huge.c_str());
    // The result is cut at 2047 bytes, so the closing > never appears.
    CHECK(line.size() == 2047);
    CHECK(line.compare(0, 5, "<hhhh") == 0);

    const std::string longFormat = std::string(3000, 'f') + "%d";
    line = Format(longFormat.c_str(), 5);
    // The 3000-character literal passes the cap on its own, so the %d never shows up.
    CHECK(line == std::string(2047, 'f'));

    // Huge widths and precisions are capped, never overflow.
    line = Format("%999999999999999999999d|%.99999f|%2147483648s", 1, 1.0, "s");
    CHECK(line.size() == 2047);
    // Each %.300f of 1e300 prints more than 600 characters, so eight of them are cut by the cap.
    // The text starts with the leading digits of 1e300.
    line = Format("%.300f%.300f%.300f%.300f%.300f%.300f%.300f%.300f", 1e300, 1e300, 1e300, 1e300, 1e300, 1e300, 1e300,
                  1e300);
    CHECK(line.size() == 2047);
    CHECK(line.compare(0, 3, "100") == 0);

    MsgHandle msg;
    msg.SetMode(MsgHandle::kToLastMessage);
    msg.Log("%s%s", huge.c_str(), huge.c_str());
    // The last message is cut at the same 2047 bytes as a formatted line.
    CHECK(msg.GetLastMessage() == std::string(2047, 'h'));
}

TEST_CASE("MsgHandle log outputs follow the mode") {
    ScratchFolder folder("utils_tmp", "MsgHandleLog");
    Capture capture;
    MsgHandle msg;
    // A new MsgHandle starts in mode 2 with Log.txt in the program directory as its log path. The
    // path is moved into the scratch folder before any mode can write a file.
    CHECK(msg.GetMode() == 2);
    CHECK(msg.GetLogPath() == ProgramDirectory() + "Log.txt");
    const std::string log = folder.File("Log.txt");
    msg.SetLogPath(log);

    SUBCASE("mode 2: debugger only, nothing on disk") {
        msg.Log("one %d", 1);
        CHECK(g_debug == std::vector<std::string>{"one 1"});
        CHECK(msg.GetLastMessage().empty());
        CHECK_FALSE(testsupport::FileExists(log));
        // The default path is checked as well, so mode 2 wrote no file there either.
        CHECK_FALSE(testsupport::FileExists(ProgramDirectory() + "Log.txt"));
    }
    SUBCASE("mode 1: appended without line breaks") {
        msg.SetMode(1);
        msg.Log("%D %T");
        msg.Log("|100%%|");
        msg.Log("x=%d", 3);
        CHECK(g_debug.empty());
        CHECK(msg.GetLastMessage().empty());
        std::string text = testsupport::ReadFile(log);
        // 19 characters of date and time, 6 of "|100%|" and 3 of "x=3". Each call appends its line
        // with nothing in between. The real clock is used, so only the shape of the date is
        // checked.
        REQUIRE(text.size() == 19 + 6 + 3);
        // yyyy/mm/dd hh:mm:ss
        const char* shape = "dddd/dd/dd dd:dd:dd";
        for (size_t i = 0; i < 19; ++i) {
            CAPTURE(i);
            if (shape[i] == 'd') CHECK((text[i] >= '0' && text[i] <= '9'));
            else CHECK(text[i] == shape[i]);
        }
        CHECK(text.substr(19) == "|100%|x=3");
        CHECK(text.find('\n') == std::string::npos);
    }
    SUBCASE("existing file is appended to") {
        testsupport::WriteFile(log, "before;");
        msg.SetMode(1);
        msg.Log("after;");
        CHECK(testsupport::ReadFile(log) == "before;after;");
    }
    SUBCASE("mode 4 keeps the last message; all bits together") {
        msg.SetMode(4);
        msg.Log("first");
        msg.Log("second %s", "line");
        CHECK(msg.GetLastMessage() == "second line");
        CHECK_FALSE(testsupport::FileExists(log));
        // Mode 7 sets bits 1, 2 and 4, so one Log call reaches the file, the debugger and the last
        // message.
        msg.SetMode(7);
        msg.Log("all");
        CHECK(msg.GetLastMessage() == "all");
        CHECK(g_debug == std::vector<std::string>{"all"});
        CHECK(testsupport::ReadFile(log) == "all");
    }
    SUBCASE("mode 0: nowhere") {
        msg.SetMode(0);
        msg.Log("lost");
        CHECK(g_debug.empty());
        CHECK(msg.GetLastMessage().empty());
        CHECK_FALSE(testsupport::FileExists(log));
    }
    SUBCASE("unopenable log file is skipped, other outputs still happen") {
        // The folder part does not exist, so the file cannot be opened. Log must still reach the
        // last message and the debugger.
        msg.SetLogPath(folder.File("no such folder\\Log.txt"));
        msg.SetMode(7);
        msg.Log("still");
        CHECK(msg.GetLastMessage() == "still");
        CHECK(g_debug == std::vector<std::string>{"still"});
    }
}
