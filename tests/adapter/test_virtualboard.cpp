// Telling the virtual board's display library from another one.
#include <doctest/doctest.h>

#include <string>

#include "Include/base/ProgramDirectory.h"
#include "adapter/VirtualBoard.h"

TEST_CASE("the virtual board is told from another display library by what the program loads") {
    const std::string folder = ProgramDirectory();
    struct Case {
        const char* module;
        bool virtualBoard;
        const char* file;  // the file that loads, empty when none
    };
    const Case cases[] = {
        {"atipdlxx.dll", true, "atipdlxx.dll"},  // the virtual board's, beside the tests
        {"fakeati.dll", false, "fakeati.dll"},   // a display library without the mark
        {"nosuchdisplay.dll", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.module);
        std::string path = "stale";
        CHECK(VirtualBoard::InUse(&path, c.module) == c.virtualBoard);
        CHECK(path == (*c.file ? folder + c.file : std::string()));
    }
    CHECK(VirtualBoard::InUse());
}
