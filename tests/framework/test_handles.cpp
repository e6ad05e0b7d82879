// Handle wrappers release what they own, exactly once.
#include <doctest/doctest.h>

#include <string>
#include <utility>

#include "Include/win/Handles.h"

namespace {

DWORD GdiCount() { return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS); }

bool KernelHandleOpen(HANDLE h) {
    DWORD flags = 0;
    return ::GetHandleInformation(h, &flags) != FALSE;
}

bool KeyOpen(HKEY key) {
    DWORD subkeys = 0;
    return ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

TEST_CASE("GDI wrappers delete their objects") {
    const DWORD before = GdiCount();
    HGDIOBJ made[6] = {};
    {
        win::AutoBrush brush(::CreateSolidBrush(RGB(1, 2, 3)));
        win::AutoPen pen(::CreatePen(PS_SOLID, 1, RGB(4, 5, 6)));
        win::AutoFont font(::CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
        win::AutoRgn rgn(::CreateRectRgn(0, 0, 10, 10));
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
        made[5] = mem.Get();
        for (HGDIOBJ obj : made) CHECK(::GetObjectType(obj) != 0);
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
    for (HGDIOBJ obj : made) CHECK(::GetObjectType(obj) == 0);
    CHECK(GdiCount() == before);
}

TEST_CASE("moves pass ownership on; Release gives it up") {
    win::AutoBrush a(::CreateSolidBrush(RGB(9, 9, 9)));
    HBRUSH raw = a;
    win::AutoBrush b(std::move(a));
    CHECK_FALSE(a.IsValid());
    CHECK(b.Get() == raw);
    win::AutoBrush c;
    c = std::move(b);
    CHECK(c.Get() == raw);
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
    win::AutoHandle failed(::CreateFileA("Z:\\no\\such\\dir\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                         nullptr));
    CHECK_FALSE(failed.IsValid());

    HKEY raw = nullptr;
    REQUIRE(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &raw) == ERROR_SUCCESS);
    {
        win::AutoKey key(raw);
        CHECK(KeyOpen(key));
    }
    CHECK_FALSE(KeyOpen(raw));

    // A module loaded only by us is gone once the wrapper is.
    CHECK(::GetModuleHandleA("FrameworkLang.dll") == nullptr);
    {
        char path[MAX_PATH];
        DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string dir(path, n);
        dir.resize(dir.find_last_of('\\') + 1);
        win::AutoModule module(::LoadLibraryA((dir + "FrameworkLang.dll").c_str()));
        REQUIRE(module.IsValid());
        CHECK(::GetModuleHandleA("FrameworkLang.dll") == module.Get());
    }
    CHECK(::GetModuleHandleA("FrameworkLang.dll") == nullptr);

    HICON icon;
    {
        win::AutoIcon owned(::CreateIcon(nullptr, 1, 1, 1, 1, (const BYTE*)"\xff\0\0\0", (const BYTE*)"\0\0\0\0"));
        icon = owned;
        CHECK(icon != nullptr);
    }
    ICONINFO info;
    CHECK_FALSE(::GetIconInfo(icon, &info));
}
