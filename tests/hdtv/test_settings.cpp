// "HDTV.cfg": exactly one byte, the port flags.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "HdtvBoardRig.h"
#include "tests/support/Files.h"
#include "hdtv/HdtvFlags.h"
#include "hdtv/HdtvSettings.h"

namespace {

// Returns the file's bytes, or the marker text "<missing>" when there is no file, so a CHECK
// against an absent file fails with a readable value.
std::string FileBytes(const std::string& path) {
    return testsupport::FileExists(path) ? testsupport::ReadFile(path) : "<missing>";
}

void WriteBytes(const std::string& path, const std::string& data) { REQUIRE(testsupport::WriteFile(path, data)); }

}  // namespace

TEST_CASE("HDTV.cfg holds the flags as one byte") {
    std::string folder = HdtvBoardRig::TempFolder("settings");
    HdtvSettings settings(folder);
    CHECK(settings.Path() == folder + "HDTV.cfg");
    // Removes any file left behind by an earlier run, so each subcase starts with no HDTV.cfg; a
    // failure on a missing file is ignored.
    DeleteFileA(settings.Path().c_str());

    SUBCASE("480p and 16:9 ticked: the single byte 0xD7") {
        HdtvOptions o;
        o.p480 = o.wide = true;
        REQUIRE(settings.SaveSettings(HdtvFlagBits::Build(o)));
        CHECK(FileBytes(settings.Path()) == std::string(1, '\xD7'));
        // Starts at zero, so a load that writes nothing fails the check against 0xD7.
        HdtvFlags back = 0;
        REQUIRE(settings.LoadSettings(back));
        CHECK(back == 0xD7);
    }
    SUBCASE("saving truncates a longer file; the option bits survive, the unused ones come back set") {
        WriteBytes(settings.Path(), "0123456789");
        struct Case {
            HdtvFlags saved, loaded;
        };
        // Each loaded value is the saved one OR 0xC4, e.g. 0x1A | 0xC4 = 0xDE and 0x3B | 0xC4 =
        // 0xFF; the first save cuts the ten-byte file down to one byte.
        const Case cases[] = {{0x00, 0xC4}, {0x0A, 0xCE}, {0x0D, 0xCD}, {0x1A, 0xDE}, {0x3B, 0xFF}, {0xFF, 0xFF}};
        for (const Case& c : cases) {
            CAPTURE(int(c.saved));
            REQUIRE(settings.SaveSettings(c.saved));
            CHECK(FileBytes(settings.Path()) == std::string(1, char(c.saved)));
            // 0x55 is not among the expected results, so a load that leaves the value untouched
            // shows up as a failure.
            HdtvFlags back = 0x55;
            REQUIRE(settings.LoadSettings(back));
            CHECK(back == c.loaded);
        }
    }
    SUBCASE("a missing, empty or longer file fails and leaves the flags alone") {
        HdtvFlags flags = 0x42;
        CHECK_FALSE(settings.LoadSettings(flags));
        CHECK(flags == 0x42);
        // Empty, two, three and 4096 bytes: none of these is exactly one byte, and each must be
        // rejected without touching flags.
        const std::string damaged[] = {"", std::string(2, '\xD7'), "\xFD\r\n", std::string(4096, '\0')};
        for (const std::string& data : damaged) {
            CAPTURE(data.size());
            WriteBytes(settings.Path(), data);
            CHECK_FALSE(settings.LoadSettings(flags));
            CHECK(flags == 0x42);
        }
    }
    SUBCASE("a folder that does not exist: saving fails") {
        HdtvSettings nowhere(folder + "no-such-folder\\");
        // Both calls fail when the folder is absent.
        CHECK_FALSE(nowhere.SaveSettings(0xFF));
        HdtvFlags flags = 0x42;
        CHECK_FALSE(nowhere.LoadSettings(flags));
    }
    DeleteFileA(settings.Path().c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST_CASE("by default HDTV.cfg lives beside the program") {
    HdtvSettings settings;
    // The folder text ends in its separator, so the file name is appended to it directly.
    CHECK(settings.Path() == testsupport::TestFolder() + "HDTV.cfg");
}
