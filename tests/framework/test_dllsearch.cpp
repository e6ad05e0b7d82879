// The library search path loses the current directory, keeps the program's
// folder. A program of its own: the change cannot be undone in-process.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "Include/win/DllSearchPath.h"
#include "tests/support/Files.h"
#include "Include/win/Handles.h"

namespace {

// A library that exists only in the folder made the current directory.
const char kMarker[] = "FwCwdMarker.dll";

}  // namespace

TEST_CASE("after hardening, libraries are not loaded from the current directory") {
    REQUIRE(::SetCurrentDirectoryA((testsupport::TestFolder() + "cwdmarker").c_str()));
    REQUIRE(::GetFileAttributesA(kMarker) != INVALID_FILE_ATTRIBUTES);

    // Without hardening the current directory is searched: the marker loads.
    CHECK(win::AutoModule(::LoadLibraryA(kMarker)).IsValid());

    REQUIRE(win::HardenDllSearchPath());

    using GetDllDirectoryAFn = DWORD(WINAPI*)(DWORD, LPSTR);
    auto getDllDirectory = reinterpret_cast<GetDllDirectoryAFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetDllDirectoryA")));
    if (getDllDirectory) {
        char dir[MAX_PATH] = "unset";
        CHECK(getDllDirectory(MAX_PATH, dir) == 0);
        CHECK(std::string(dir).empty());
    }

    CHECK_FALSE(win::AutoModule(::LoadLibraryA(kMarker)).IsValid());

    // The program's own folder is still searched.
    CHECK(win::AutoModule(::LoadLibraryA("FrameworkLang.dll")).IsValid());

    // Calling it again is harmless.
    CHECK(win::HardenDllSearchPath());
}
