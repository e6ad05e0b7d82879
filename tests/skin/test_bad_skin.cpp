// Damaged root and skin files: the start still ends with the texts it always
// showed, and the cause names the file, section and key at fault.
#include "Tacmon/skin/SkinDescription.h"
#include "SkinTestUtil.h"

#include <doctest/doctest.h>

using namespace skintest;

namespace {

// A skin text that passes the view-position check, used wherever a row tests the root file
// instead.
const char kGoodInfo[] = "[IniInfo]\nHtmlViewPos=10,20,300,400\n";

}  // namespace

TEST_CASE("A damaged root or skin file is named with the key at fault") {
    const std::string skinPath = ScratchDir() + "bad-skin.ini";
    const std::string folderPath = ScratchDir() + "skin-folder.ini";
    ::CreateDirectoryA(folderPath.c_str(), nullptr);
    const std::string missingPath = ScratchDir() + "no-such-skin.ini";
    // `cause` and `noSensorCause` may hold "<root>" or "<skin>", replaced by the real paths before
    // comparing. In these rows noSensorCause is filled only after kOk, when the voltage and
    // temperature counts are zero or not numbers; a single temperature readout leaves it empty.
    const struct Row {
        const char* what;
        std::string root;  // Root.ini text; "<good>": one naming the skin file below
        std::string skin;  // skin file text
        SkinDescription::Result result;
        std::string cause;          // "" for kOk
        std::string noSensorCause;  // after kOk
    } rows[] = {
        {"empty root", "", kGoodInfo, SkinDescription::kBadHtmlViewPos, "<root> [IniInfo] Tacmon", ""},
        {"binary root", "\x01\xfe\x7f\n=\x80", kGoodInfo, SkinDescription::kBadHtmlViewPos, "<root> [IniInfo] Tacmon",
         ""},
        {"skin missing", "[IniInfo]\nTacmon=" + missingPath + "\n", "", SkinDescription::kBadHtmlViewPos, missingPath,
         ""},
        {"skin is a folder", "[IniInfo]\nTacmon=" + folderPath + "\n", "", SkinDescription::kBadHtmlViewPos, folderPath,
         ""},
        {"empty skin", "<good>", "", SkinDescription::kBadHtmlViewPos, "<skin> [IniInfo] HtmlViewPos", ""},
        {"binary skin", "<good>", "\x01\x02\xfe\xff", SkinDescription::kBadHtmlViewPos, "<skin> [IniInfo] HtmlViewPos",
         ""},
        {"three fields", "<good>", "[IniInfo]\nHtmlViewPos=1,2,3\n", SkinDescription::kBadHtmlViewPos,
         "<skin> [IniInfo] HtmlViewPos=1,2,3", ""},
        {"no sensor readouts", "<good>", std::string(kGoodInfo) + "Volt_Num=0\nTemp_Num=0\nFan_Num=2\n",
         SkinDescription::kOk, "", "<skin> [IniInfo] Volt_Num=0, Temp_Num=0"},
        {"counts not numbers", "<good>", std::string(kGoodInfo) + "Volt_Num=five\n", SkinDescription::kOk, "",
         "<skin> [IniInfo] Volt_Num=five, Temp_Num="},
        {"a temperature readout only", "<good>", std::string(kGoodInfo) + "Volt_Num=0\nTemp_Num=1\n",
         SkinDescription::kOk, "", ""},
    };
    for (const Row& r : rows) {
        CAPTURE(r.what);
        // Each row rewrites the same two files; the helper clears the profile cache, so no row
        // reads the text of the one before.
        WriteFile("bad-skin.ini", r.skin);
        const std::string root =
            WriteFile("bad-root.ini", r.root == "<good>" ? "[IniInfo]\nTacmon=" + skinPath + "\n" : r.root);
        // Replaces the first "<root>" or "<skin>" with the root or skin path; 6 is a marker's
        // length and its second letter tells which path.
        auto named = [&](std::string text) {
            for (const char* mark : {"<root>", "<skin>"}) {
                const size_t at = text.find(mark);
                if (at != std::string::npos) text.replace(at, 6, mark[1] == 'r' ? root : skinPath);
            }
            return text;
        };
        // A new description per row, so a cause left by one row cannot show in the next.
        SkinDescription d;
        CHECK(d.LoadFromRoot(root, "Tacmon") == r.result);
        CHECK(d.cause == named(r.cause));
        CHECK(d.noSensorCause == named(r.noSensorCause));
    }
    ::RemoveDirectoryA(folderPath.c_str());
}
