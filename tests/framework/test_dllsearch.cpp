// The library search path loses the current directory, keeps the program's
// folder. A program of its own: the change cannot be undone in-process.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "Include/win/DllSearchPath.h"
#include "tests/support/Files.h"

namespace {

// A library that exists only in the folder made the current directory.
const char kMarker[] = "FwCwdMarker.dll";

}  // namespace

TEST_CASE("after hardening, libraries are not loaded from the current directory") {
    REQUIRE(::SetCurrentDirectoryA((testsupport::TestFolder() + "cwdmarker").c_str()));
    REQUIRE(::GetFileAttributesA(kMarker) != INVALID_FILE_ATTRIBUTES);

    // Without hardening the current directory is searched: the marker loads.
    HMODULE before = ::LoadLibraryA(kMarker);
    CHECK(before != nullptr);
    if (before) ::FreeLibrary(before);

    REQUIRE(win::HardenDllSearchPath());

    using GetDllDirectoryAFn = DWORD(WINAPI*)(DWORD, LPSTR);
    auto getDllDirectory = reinterpret_cast<GetDllDirectoryAFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetDllDirectoryA")));
    if (getDllDirectory) {
        char dir[MAX_PATH] = "unset";
        CHECK(getDllDirectory(MAX_PATH, dir) == 0);
        CHECK(std::string(dir).empty());
    }

    HMODULE after = ::LoadLibraryA(kMarker);
    CHECK(after == nullptr);
    if (after) ::FreeLibrary(after);

    // The program's own folder is still searched.
    HMODULE own = ::LoadLibraryA("FrameworkLang.dll");
    CHECK(own != nullptr);
    if (own) ::FreeLibrary(own);

    // Calling it again is harmless.
    CHECK(win::HardenDllSearchPath());
}
