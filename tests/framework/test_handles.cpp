// Handle wrappers release what they own, exactly once.
#include <doctest/doctest.h>

#include <string>
#include <utility>

#include "Include/win/Handles.h"
#include "Include/win/SystemImport.h"
#include "tests/support/Files.h"

namespace {

// Counts the GDI objects held by this process. GetGuiResources returns 0 if it fails, hence the
// guard in the GDI test.
DWORD GdiCount() { return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS); }

// GetHandleInformation fails on a handle that has been closed.
bool KernelHandleOpen(HANDLE h) {
    DWORD flags = 0;
    return ::GetHandleInformation(h, &flags) != FALSE;
}

// RegQueryInfoKeyA fails on a key that has been closed.
bool KeyOpen(HKEY key) {
    DWORD subkeys = 0;
    return ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

// Six GDI objects are made through wrappers, checked to be alive, and checked to be deleted after
// the scope. The process's GDI count must return to where it started.
TEST_CASE("GDI wrappers delete their objects") {
    const DWORD before = GdiCount();
    HGDIOBJ made[6] = {};
    {
        win::AutoBrush brush(::CreateSolidBrush(RGB(1, 2, 3)));
        win::AutoPen pen(::CreatePen(PS_SOLID, 1, RGB(4, 5, 6)));
        win::AutoFont font(::CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
        win::AutoRgn rgn(::CreateRectRgn(0, 0, 10, 10));
        // A null window gives a DC for the whole screen.
        win::WindowDC screen(nullptr);
        REQUIRE(screen.IsValid());
        win::AutoBitmap bitmap(::CreateCompatibleBitmap(screen, 16, 16));
        win::MemDC mem(screen);
        REQUIRE(mem.IsValid());
        made[0] = brush;
        made[1] = pen;
        made[2] = font;
        made[3] = rgn;
        made[4] = bitmap;
        // The memory DC's own handle, so that its deletion is checked too.
        made[5] = mem.Get();
        for (HGDIOBJ obj : made) CHECK(::GetObjectType(obj) != 0);
        // Skipped when the count could not be read, since 0 would make any result look larger.
        if (before != 0) CHECK(GdiCount() > before);

        // Selected objects are put back, so the bitmap and brush are free
        // to be deleted when their wrappers go.
        HGDIOBJ oldBitmap = ::GetCurrentObject(mem, OBJ_BITMAP);
        HGDIOBJ oldBrush = ::GetCurrentObject(mem, OBJ_BRUSH);
        {
            win::SelectObj selBitmap(mem, bitmap);
            win::SelectObj selBrush(mem, brush);
            CHECK(::GetCurrentObject(mem, OBJ_BITMAP) == bitmap.Get());
            CHECK(::GetCurrentObject(mem, OBJ_BRUSH) == brush.Get());
        }
        CHECK(::GetCurrentObject(mem, OBJ_BITMAP) == oldBitmap);
        CHECK(::GetCurrentObject(mem, OBJ_BRUSH) == oldBrush);
    }
    // GetObjectType returns 0 for a handle that has been deleted.
    for (HGDIOBJ obj : made) CHECK(::GetObjectType(obj) == 0);
    CHECK(GdiCount() == before);
}

// Moving leaves the source empty. Release hands the handle out without deleting it. Reset(kept)
// takes it back, and Reset() deletes it.
TEST_CASE("moves pass ownership on; Release gives it up") {
    win::AutoBrush a(::CreateSolidBrush(RGB(9, 9, 9)));
    HBRUSH raw = a;
    win::AutoBrush b(std::move(a));
    CHECK_FALSE(a.IsValid());
    CHECK(b.Get() == raw);
    win::AutoBrush c;
    c = std::move(b);
    CHECK(c.Get() == raw);
    // The brush survived both moves, so neither moved-from wrapper deleted it.
    CHECK(::GetObjectType(raw) == OBJ_BRUSH);

    HBRUSH kept = c.Release();
    CHECK_FALSE(c.IsValid());
    CHECK(::GetObjectType(kept) == OBJ_BRUSH);
    c.Reset(kept);
    c.Reset();
    CHECK(::GetObjectType(kept) == 0);
}

TEST_CASE("kernel, registry and module wrappers close their handles") {
    HANDLE event;
    {
        win::AutoHandle h(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
        event = h;
        CHECK(KernelHandleOpen(event));
    }
    CHECK_FALSE(KernelHandleOpen(event));

    // INVALID_HANDLE_VALUE (a failed CreateFile) is empty, not closed.
    win::AutoHandle failed(
        ::CreateFileA("Z:\\no\\such\\dir\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    CHECK_FALSE(failed.IsValid());

    HKEY raw = nullptr;
    REQUIRE(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &raw) == ERROR_SUCCESS);
    {
        win::AutoKey key(raw);
        CHECK(KeyOpen(key));
    }
    // The raw key was closed by AutoKey, so queries on it now fail.
    CHECK_FALSE(KeyOpen(raw));

    // A module loaded only by us is gone once the wrapper is.
    CHECK(::GetModuleHandleA("FrameworkLang.dll") == nullptr);
    {
        win::AutoModule module(::LoadLibraryA((testsupport::TestFolder() + "FrameworkLang.dll").c_str()));
        REQUIRE(module.IsValid());
        CHECK(::GetModuleHandleA("FrameworkLang.dll") == module.Get());
    }
    CHECK(::GetModuleHandleA("FrameworkLang.dll") == nullptr);

    HICON icon;
    {
        // A 1x1 icon made from two four-byte bit arrays, owned by the wrapper.
        win::AutoIcon owned(::CreateIcon(nullptr, 1, 1, 1, 1, (const BYTE*)"\xff\0\0\0", (const BYTE*)"\0\0\0\0"));
        icon = owned;
        CHECK(icon != nullptr);
    }
    ICONINFO info;
    // GetIconInfo fails once the icon has been destroyed.
    CHECK_FALSE(::GetIconInfo(icon, &info));
}

TEST_CASE("search, view and process owners release what they hold; Close reports the release") {
    char self[MAX_PATH];
    REQUIRE(::GetModuleFileNameA(nullptr, self, MAX_PATH) > 0);
    // A failed search gives INVALID_HANDLE_VALUE: empty, as an unset owner.
    WIN32_FIND_DATAA data;
    win::AutoFind find(::FindFirstFileA(self, &data));
    CHECK(find.IsValid());
    win::AutoFind none(::FindFirstFileA("Z:\\no\\such\\dir\\*", &data));
    CHECK_FALSE(none.IsValid());
    // An unset AutoFind holds INVALID_HANDLE_VALUE, not null, and Release returns it.
    CHECK(win::AutoFind().Release() == INVALID_HANDLE_VALUE);

    // A 4096-byte mapping backed by the paging file, so no file is needed.
    win::AutoHandle mapping(::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr));
    REQUIRE(mapping.IsValid());
    void* at;
    {
        win::AutoView view(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 4096));
        REQUIRE(view.IsValid());
        at = view;
    }
    MEMORY_BASIC_INFORMATION info{};
    REQUIRE(::VirtualQuery(at, &info, sizeof info) != 0);
    // The range is free again once AutoView has unmapped the view.
    CHECK(info.State == MEM_FREE);

    PROCESS_INFORMATION started{};
    started.hProcess = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    started.hThread = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    { win::ProcessHandles handles(started); }
    CHECK_FALSE(KernelHandleOpen(started.hProcess));
    CHECK_FALSE(KernelHandleOpen(started.hThread));

    win::AutoHandle event(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE raw = event;
    CHECK(event.Close());
    CHECK_FALSE(event.IsValid());
    CHECK_FALSE(KernelHandleOpen(raw));
    // Close also returns true when the wrapper is already empty.
    CHECK(event.Close());  // nothing left to close
}

TEST_CASE("a library's entry points are typed; a missing library or export gives null") {
    using TickFn = DWORD(WINAPI*)();
    win::Library kernel("kernel32.dll");
    REQUIRE(kernel.IsLoaded());
    TickFn tick = nullptr;
    // Bind fills `tick` with the export's address, the same one GetProcAddress gives.
    CHECK(kernel.Bind(tick, "GetTickCount"));
    CHECK(reinterpret_cast<void*>(tick) ==
          reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetTickCount")));
    CHECK_FALSE(static_cast<bool>(kernel.Function<TickFn>("NoSuchExport")));

    win::Library missing("NoSuchLibrary.dll");
    CHECK_FALSE(missing.IsLoaded());
    // A failed Bind clears the pointer, which held GetTickCount's address before.
    CHECK_FALSE(missing.Bind(tick, "GetTickCount"));
    CHECK_FALSE(static_cast<bool>(tick));
    // A null module gives a null function, not a crash.
    CHECK_FALSE(static_cast<bool>(win::ProcAddress<TickFn>(nullptr, "GetTickCount")));

    // The library goes with the object.
    {
        win::Library own((testsupport::TestFolder() + "FrameworkLang.dll").c_str());
        CHECK(own.IsLoaded());
        // Module() is the loaded handle, and the object frees it when it goes.
        CHECK(::GetModuleHandleA("FrameworkLang.dll") == own.Module());
    }
    CHECK(::GetModuleHandleA("FrameworkLang.dll") == nullptr);
}
