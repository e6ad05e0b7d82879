/*
 * Tests IniFile against files in a scratch folder. Each case makes a fresh ScratchFolder and an
 * IniFile on a path inside it. It then either writes through the class or plants raw text with
 * testsupport::WriteFile and reads the result back. The cases cover defaults, creating the file on
 * write, integer parsing, the 255-character value cap, deletion by a null value or key, and
 * expansion of the <Path> marker.
 */
#include <doctest/doctest.h>

#include "Include/base/IniFile.h"
#include "Include/base/ProgramDirectory.h"
#include "UtilsFixture.h"
#include "tests/support/Files.h"

#include <string>

using testsupport::ScratchFolder;

TEST_CASE("IniFile reads and writes single keys") {
    ScratchFolder folder("utils_tmp", "IniFile");
    const std::string path = folder.File("test.ini");
    IniFile ini(path);
    CHECK(ini.Path() == path);

    // Nothing has been written yet, so every read returns its default. A null default reads as an
    // empty string, and reading never creates the file.
    SUBCASE("missing file and key give the defaults") {
        CHECK(ini.GetString("Main", "Key", "x") == "x");
        CHECK(ini.GetString("Main", "Key", "") == "");
        CHECK(ini.GetString("Main", "Key", nullptr) == "");
        CHECK(ini.GetInt("Main", "Key", 17) == 17);
        CHECK_FALSE(testsupport::FileExists(path));
    }
    SUBCASE("write creates the file and reads back") {
        CHECK(ini.WriteString("Main", "Key", "value"));
        CHECK(testsupport::FileExists(path));
        CHECK(ini.GetString("Main", "Key", "x") == "value");
        CHECK(ini.GetString("Main", "Other", "x") == "x");
        CHECK(ini.WriteString("Main", "Empty", ""));
        CHECK(ini.GetString("Main", "Empty", "x") == "");
    }
    SUBCASE("integers") {
        testsupport::WriteFile(path, "[N]\r\nA=42\r\nB=abc\r\nC=12abc\r\nE=-7\r\n");
        struct Case {
            const char* key;
            int expected;
        } cases[] = {{"A", 42}, {"B", 0}, {"C", 12}, {"E", -7}, {"Missing", -5}};
        for (const Case& c : cases) {
            CAPTURE(c.key);
            CHECK(ini.GetInt("N", c.key, -5) == c.expected);
        }
    }
    SUBCASE("a 300-character value is cut to 255") {
        std::string value;
        // Each pass adds nine letters and one digit, 10 characters, so 30 passes make 300.
        for (int i = 0; i < 30; ++i) value += "abcdefghi" + std::to_string(i % 10);
        REQUIRE(value.size() == 300);
        testsupport::WriteFile(path, "[S]\r\nLong=" + value + "\r\n");
        CHECK(ini.GetString("S", "Long", "") == value.substr(0, 255));
    }
    SUBCASE("null value deletes a key, null key the section") {
        ini.WriteString("A", "One", "1");
        ini.WriteString("A", "Two", "2");
        ini.WriteString("B", "Three", "3");
        CHECK(ini.WriteString("A", "One", nullptr));
        CHECK(ini.GetString("A", "One", "gone") == "gone");
        CHECK(ini.GetString("A", "Two", "") == "2");
        // A null key with a null value removes section A with its header. Section B stays.
        CHECK(ini.WriteString("A", nullptr, nullptr));
        CHECK(ini.GetString("A", "Two", "gone") == "gone");
        CHECK(ini.GetString("B", "Three", "") == "3");
        CHECK(testsupport::ReadFile(path).find("[A]") == std::string::npos);
    }
}

TEST_CASE("IniFile expanded reads") {
    ScratchFolder folder("utils_tmp", "IniFileExpand");
    const std::string path = folder.File("skin.ini");
    std::string program = ProgramDirectory();
    // ProgramDirectory ends in a backslash, but <Path> expands without it, so the expected text
    // drops the last character.
    std::string programNoSlash = program.substr(0, program.size() - 1);
    testsupport::WriteFile(path,
                           "[Skin]\r\nFile=<Path>\\skin\\main.bmp\r\nPlain=main.bmp\r\n"
                           "Broken=ab<Path\r\n");
    IniFile ini(path);
    CHECK(ini.GetExpandedString("Skin", "File", "") == programNoSlash + "\\skin\\main.bmp");
    CHECK(ini.GetExpandedString("Skin", "Plain", "") == "main.bmp");
    // Defaults are expanded too.
    CHECK(ini.GetExpandedString("Skin", "Missing", "<Path>\\x.ini") == programNoSlash + "\\x.ini");
    // The last error is cleared first, so the check below sees only what the unterminated marker
    // sets. The text before the marker is kept.
    SetLastError(0);
    CHECK(ini.GetExpandedString("Skin", "Broken", "") == "ab");
    CHECK(GetLastError() == 10000u);
}
