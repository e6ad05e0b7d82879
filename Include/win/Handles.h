// Owning wrappers for Win32 handles and GDI objects. Each wrapper releases
// its handle in the destructor with the matching release function; moves pass
// ownership on, copies are not allowed.
#pragma once

#include <winsock2.h>
#include <windows.h>

namespace win {

// Generic owner. Traits gives the handle type, the empty value, the validity
// test and the release function.
template <typename Traits>
class ScopedHandle {
public:
    using Type = typename Traits::Type;

    ScopedHandle() : h_(Traits::Empty()) {}
    explicit ScopedHandle(Type h) : h_(h) {}
    ~ScopedHandle() { Reset(); }

    ScopedHandle(ScopedHandle&& other) noexcept : h_(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    Type Get() const { return h_; }
    operator Type() const { return h_; }
    bool IsValid() const { return Traits::IsValid(h_); }

    // Gives up ownership without releasing.
    Type Release() {
        Type h = h_;
        h_ = Traits::Empty();
        return h;
    }
    // Releases the handle now; false when the release function reports a
    // failure (for a written file, a late write error). Kernel handles only.
    bool Close() {
        const Type h = Release();
        return !Traits::IsValid(h) || Traits::Close(h);
    }
    // Releases the current handle (if any) and takes `h`.
    void Reset(Type h = Traits::Empty()) {
        if (h_ != h && Traits::IsValid(h_)) Traits::Close(h_);
        h_ = h;
    }

private:
    Type h_;
};

namespace traits {

struct Kernel {
    using Type = HANDLE;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static bool Close(Type h) { return ::CloseHandle(h) != FALSE; }
};

// A search handle of FindFirstFile; failure gives INVALID_HANDLE_VALUE.
struct Find {
    using Type = HANDLE;
    static Type Empty() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::FindClose(h); }
};

// A view of a file mapping from MapViewOfFile.
struct MappedView {
    using Type = void*;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::UnmapViewOfFile(h); }
};

// Memory the system allocated for the caller with LocalAlloc.
template <typename T>
struct LocalMem {
    using Type = T*;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::LocalFree(h); }
};

struct Socket {
    using Type = SOCKET;
    static Type Empty() { return INVALID_SOCKET; }
    static bool IsValid(Type h) { return h != INVALID_SOCKET; }
    static void Close(Type h) { ::closesocket(h); }
};

struct RegKey {
    using Type = HKEY;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::RegCloseKey(h); }
};

template <typename T>
struct Gdi {
    using Type = T;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::DeleteObject(h); }
};

struct Module {
    using Type = HMODULE;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::FreeLibrary(h); }
};

struct Icon {
    using Type = HICON;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::DestroyIcon(h); }
};

struct Menu {
    using Type = HMENU;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::DestroyMenu(h); }
};

struct MemDc {
    using Type = HDC;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::DeleteDC(h); }
};

}  // namespace traits

using AutoHandle = ScopedHandle<traits::Kernel>;    // CloseHandle
using AutoFind = ScopedHandle<traits::Find>;        // FindClose
using AutoView = ScopedHandle<traits::MappedView>;  // UnmapViewOfFile
using AutoSocket = ScopedHandle<traits::Socket>;    // closesocket (ws2_32)
using AutoKey = ScopedHandle<traits::RegKey>;       // RegCloseKey
using AutoModule = ScopedHandle<traits::Module>;    // FreeLibrary
using AutoIcon = ScopedHandle<traits::Icon>;        // DestroyIcon (not for shared icons)
using AutoMenu = ScopedHandle<traits::Menu>;        // DestroyMenu
using AutoBitmap = ScopedHandle<traits::Gdi<HBITMAP>>;
using AutoBrush = ScopedHandle<traits::Gdi<HBRUSH>>;
using AutoPen = ScopedHandle<traits::Gdi<HPEN>>;
using AutoFont = ScopedHandle<traits::Gdi<HFONT>>;
using AutoRgn = ScopedHandle<traits::Gdi<HRGN>>;
template <typename T>
using AutoLocal = ScopedHandle<traits::LocalMem<T>>;  // LocalFree

// The process and thread handles CreateProcess fills in: the thread's is
// closed first, then the process's.
struct ProcessHandles {
    ProcessHandles() = default;
    explicit ProcessHandles(const PROCESS_INFORMATION& info) : process(info.hProcess), thread(info.hThread) {}

    AutoHandle process;
    AutoHandle thread;
};

// A memory DC from CreateCompatibleDC, deleted with DeleteDC.
class MemDC : public ScopedHandle<traits::MemDc> {
public:
    MemDC() = default;
    explicit MemDC(HDC compatibleWith) : ScopedHandle(::CreateCompatibleDC(compatibleWith)) {}
};

// A window's DC from GetDC, given back with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
    ~WindowDC() {
        if (dc_) ::ReleaseDC(hwnd_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const { return dc_; }
    operator HDC() const { return dc_; }
    bool IsValid() const { return dc_ != nullptr; }

private:
    HWND hwnd_;
    HDC dc_;
};

// BeginPaint/EndPaint for one WM_PAINT.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) : hwnd_(hwnd) { dc_ = ::BeginPaint(hwnd, &ps_); }
    ~PaintDC() { ::EndPaint(hwnd_, &ps_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    HDC Get() const { return dc_; }
    operator HDC() const { return dc_; }
    const PAINTSTRUCT& Info() const { return ps_; }
    const RECT& Dirty() const { return ps_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// Selects a GDI object (not a region: SelectObject copies those) into a DC
// and selects the previous one back when it
// goes out of scope (so the object can be deleted afterwards).
class SelectObj {
public:
    SelectObj(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? ::SelectObject(dc, obj) : nullptr) {}
    ~SelectObj() {
        if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
    }
    SelectObj(const SelectObj&) = delete;
    SelectObj& operator=(const SelectObj&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace win
