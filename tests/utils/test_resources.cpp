/*
 * Checks where resource strings come from: LoadResString reads from whichever module
 * GetResourceHandle reports, and ResourceManager loads a language module, switches to it with
 * Select and can read one string from it without switching. Each case first builds a SourceGuard,
 * so it starts and ends with the program's own module as the source. The cases expect the numbers
 * of utils_strings.h to carry different texts in the program and in UtilsLang.dll.
 */
#include <doctest/doctest.h>

#include "Include/base/ProgramDirectory.h"
#include "Include/base/ResourceManager.h"
#include "Include/win/ResourceSource.h"
#include "utils_strings.h"

#include <string>

namespace {

const std::string kOwnLongPrefix = "Own long text ";
const std::string kModuleLongPrefix = "Module long text ";

// ProgramDirectory's result is joined straight to the file name, so these cases rely on it ending
// with a separator.
std::string ModulePath() { return ProgramDirectory() + "UtilsLang.dll"; }

HINSTANCE Own() { return GetModuleHandleA(nullptr); }

// Every test leaves the program's own module current.
struct SourceGuard {
    // SetResourceHandle(nullptr) is expected to make the program's own module current, as each
    // case's first comparison with Own() confirms.
    SourceGuard() { SetResourceHandle(nullptr); }
    ~SourceGuard() { SetResourceHandle(nullptr); }
};

}  // namespace

TEST_CASE("Resource source defaults to the program and loads long strings") {
    SourceGuard guard;
    CHECK(GetResourceHandle() == Own());
    CHECK(LoadResString(IDS_UT_TEXT) == "Own text");
    CHECK(LoadResString(IDS_UT_MISSING) == "");
    CHECK(LoadResString(0) == "");
    // 0 and 0xFFFF have no string; both give an empty text rather than a failure.
    CHECK(LoadResString(0xFFFF) == "");
    std::string longText = LoadResString(IDS_UT_LONG);
    // The long string is the prefix plus 300 characters, so the full length shows the loader did
    // not cut it at a short buffer.
    CHECK(longText.size() == kOwnLongPrefix.size() + 300);
    CHECK(longText.compare(0, kOwnLongPrefix.size(), kOwnLongPrefix) == 0);
}

TEST_CASE("ResourceManager with the test language module") {
    SourceGuard guard;
    ResourceManager rm;
    CHECK(rm.Module() == nullptr);
    CHECK(rm.Previous() == nullptr);
    REQUIRE(rm.Load(ModulePath()));
    // Previous is the source that was current when Load ran, here the program itself.
    CHECK(rm.Previous() == Own());
    CHECK(GetResourceHandle() == Own());  // Load alone does not switch

    CHECK(rm.Select(1));
    CHECK(GetResourceHandle() == rm.Module());
    CHECK(LoadResString(IDS_UT_TEXT) == "Module text");

    // LoadString reads the module and leaves the previous source current.
    CHECK(rm.LoadString(IDS_UT_CAPTION) == "Module caption");
    CHECK(GetResourceHandle() == Own());
    CHECK(rm.LoadString(IDS_UT_OWN_ONLY) == "");  // not in the module
    CHECK(rm.LoadString(IDS_UT_LONG).compare(0, kModuleLongPrefix.size(), kModuleLongPrefix) == 0);
    CHECK(LoadResString(IDS_UT_TEXT) == "Own text");

    // Selecting the module that is already current still succeeds.
    CHECK(rm.Select(1));
    CHECK(rm.Select(0));
    CHECK(GetResourceHandle() == Own());
    // Only 0 (the previous source) and 1 (the loaded module) are accepted; 2 and -1 fail and
    // change nothing.
    CHECK_FALSE(rm.Select(2));
    CHECK_FALSE(rm.Select(-1));
    CHECK(GetResourceHandle() == Own());

    CHECK(rm.Select(1));
    // Unloading while the module is current puts the program's own module back, so later reads
    // never use a freed module.
    rm.Unload();
    CHECK(rm.Module() == nullptr);
    CHECK(GetResourceHandle() == Own());
    CHECK(LoadResString(IDS_UT_TEXT) == "Own text");
    CHECK_FALSE(rm.Select(1));
    rm.Unload();  // nothing loaded: nothing happens
    CHECK(GetResourceHandle() == Own());
}

TEST_CASE("ResourceManager without a module") {
    SourceGuard guard;
    ResourceManager rm;
    rm.Unload();
    CHECK(GetResourceHandle() == Own());
    CHECK_FALSE(rm.Select(1));
    CHECK_FALSE(rm.Select(2));
    // With no module loaded, LoadString falls back to the program's own table.
    CHECK(rm.LoadString(IDS_UT_TEXT) == "Own text");
    CHECK_FALSE(rm.Load(ProgramDirectory() + "UipackXYZ.dll"));
    CHECK(rm.Module() == nullptr);
    CHECK_FALSE(rm.Select(1));
    CHECK(rm.LoadString(IDS_UT_TEXT) == "Own text");  // the program's own texts
    CHECK(GetResourceHandle() == Own());
}

TEST_CASE("ResourceManager loading the program's own file") {
    SourceGuard guard;
    ResourceManager rm;
    // Loading the program's own file gives the same image, so strings read alike after Select(1)
    // and the program-only text is found.
    REQUIRE(rm.Load(ProgramFilePath()));
    CHECK(rm.Select(1));
    CHECK(LoadResString(IDS_UT_TEXT) == "Own text");
    CHECK(rm.LoadString(IDS_UT_OWN_ONLY) == "Only in the program");
    rm.Unload();
    CHECK(GetResourceHandle() == Own());
    // Unload drops only the reference Load took; the program's strings stay readable.
    CHECK(LoadResString(IDS_UT_TEXT) == "Own text");  // the program stays loaded
}

TEST_CASE("ResourceManager destructor and repeated Load") {
    SourceGuard guard;
    {
        ResourceManager rm;
        REQUIRE(rm.Load(ModulePath()));
        REQUIRE(rm.Load(ModulePath()));  // the first module is released
        CHECK(rm.Select(1));
        CHECK(LoadResString(IDS_UT_TEXT) == "Module text");
        CHECK(rm.Select(0));
    }
    CHECK(GetResourceHandle() == Own());
    // Once the manager is gone no UtilsLang.dll is mapped, so neither load left a reference
    // behind.
    CHECK(GetModuleHandleA(ModulePath().c_str()) == nullptr);  // released
}
