/*
 * Binds Wnd objects to windows: either windows created with StaticWndProc as their class
 * procedure, or existing controls whose procedure is replaced by StaticSubclassProc. A
 * process-wide locked table maps each bound handle to its object. Created windows also keep the
 * object in GWLP_USERDATA, which StaticWndProc reads, while the subclass procedure uses the table.
 * Every message goes through Dispatch to the virtual WndProc, which first offers messages about a
 * child to that child's object and otherwise calls the On handlers or the default procedure. At
 * WM_NCDESTROY the object is unbound before OnFinalMessage runs.
 */
#include "Include/win/Wnd.h"

#include <windowsx.h>

#include "Include/win/Lock.h"

#include <unordered_map>
#include <vector>

namespace win {

namespace {

// The objects of this process's bound windows, by handle. Kept here rather
// than in a window property: a subclassed control looks its object up for
// every message, and on Wine each property read is a round trip to the
// window server (hundreds of them in one start of the main window).
class ObjectTable {
public:
    void Set(HWND hwnd, Wnd* object) {
        const Guard guard(lock_);
        // Replaces any earlier binding of the same handle.
        objects_[hwnd] = object;
    }
    // Forgets `hwnd` when it is still bound to `object`.
    void Remove(HWND hwnd, const Wnd* object) {
        const Guard guard(lock_);
        auto found = objects_.find(hwnd);
        // Comparing the object leaves alone a handle that another object has bound since.
        if (found != objects_.end() && found->second == object) objects_.erase(found);
    }
    Wnd* Find(HWND hwnd) {
        const Guard guard(lock_);
        auto found = objects_.find(hwnd);
        return found != objects_.end() ? found->second : nullptr;
    }

private:
    CriticalSection lock_;
    std::unordered_map<HWND, Wnd*> objects_;
};

// Created on first use and never deleted.
ObjectTable& Objects() {
    // Never destroyed: objects may unbind during the process's exit.
    static ObjectTable* table = new ObjectTable();
    return *table;
}

}  // namespace

Wnd::Wnd() = default;

Wnd::~Wnd() {
    if (!hwnd_) return;
    if (superProc_) {
        // Puts the control's own procedure back and leaves the window alive.
        Unsubclass();
        return;
    }
    // The derived parts are gone: let the window die without us.
    HWND hwnd = hwnd_;
    // Detaching first clears the user data and the table entry, so messages sent during
    // DestroyWindow go to DefWindowProcA.
    Detach();
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
}

bool Wnd::RegisterClass(const char* className, UINT style, HICON icon, HICON smallIcon, HCURSOR cursor,
                        HBRUSH background) {
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof(existing);
    // A class that is already registered is accepted as it stands, whatever procedure it has.
    if (::GetClassInfoExA(instance, className, &existing)) return true;

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = &Wnd::StaticWndProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = cursor ? cursor : ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512) /* IDC_ARROW */);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return ::RegisterClassExA(&wc) != 0;
}

bool Wnd::Create(const char* className, const char* title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                 HWND parent, HMENU menuOrId, HINSTANCE instance) {
    // One window per object; a bound object refuses a second creation.
    if (hwnd_) return false;
    if (!instance) instance = ::GetModuleHandleA(nullptr);
    // Passing this as the creation parameter is how StaticWndProc finds the object at WM_NCCREATE.
    HWND hwnd = ::CreateWindowExA(exStyle, className, title, style, x, y, cx, cy, parent, menuOrId, instance, this);
    // hwnd_ is set in WM_NCCREATE; a failed creation leaves it null again.
    return hwnd != nullptr && hwnd_ == hwnd;
}

void Wnd::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Objects().Set(hwnd, this);
}

void Wnd::Detach() {
    if (!hwnd_) return;
    Objects().Remove(hwnd_, this);
    // Subclass never writes GWLP_USERDATA, so for a subclassed control it is left to the control.
    if (!superProc_) ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
}

bool Wnd::Subclass(HWND hwnd) {
    // Refuses a window that any object already holds.
    if (hwnd_ || !hwnd || FromHandle(hwnd)) return false;
    hwnd_ = hwnd;
    // The table entry must exist before the procedure is swapped, because StaticSubclassProc finds
    // the object only through the table.
    Objects().Set(hwnd, this);
    superProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Wnd::StaticSubclassProc)));
    // SetWindowLongPtrA returns the previous procedure; zero means the swap failed, so the binding
    // is undone.
    if (!superProc_) {
        Objects().Remove(hwnd, this);
        hwnd_ = nullptr;
        return false;
    }
    return true;
}

bool Wnd::SubclassDlgItem(int id, HWND parent) { return Subclass(::GetDlgItem(parent, id)); }

void Wnd::Unsubclass() {
    if (!hwnd_ || !superProc_) return;
    ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
    Objects().Remove(hwnd_, this);
    superProc_ = nullptr;
    hwnd_ = nullptr;
}

// False when the object holds no window.
bool Wnd::Destroy() { return hwnd_ && ::DestroyWindow(hwnd_) != FALSE; }

Wnd* Wnd::FromHandle(HWND hwnd) { return hwnd ? Objects().Find(hwnd) : nullptr; }

std::string Wnd::GetText() const {
    int len = ::GetWindowTextLengthA(hwnd_);
    if (len <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(len) + 1);
    int got = ::GetWindowTextA(hwnd_, buf.data(), len + 1);
    // The count GetWindowTextA returns is used, not len, which can be larger than the text
    // actually copied.
    return std::string(buf.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

bool Wnd::SetText(const std::string& text) { return ::SetWindowTextA(hwnd_, text.c_str()) != FALSE; }

LRESULT CALLBACK Wnd::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Wnd* self;
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        self = static_cast<Wnd*>(cs->lpCreateParams);
        // Messages that arrive before WM_NCCREATE find no user data and go to DefWindowProcA.
        if (self) self->Attach(hwnd);
    } else {
        self = reinterpret_cast<Wnd*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }
    if (!self) return ::DefWindowProcA(hwnd, msg, wp, lp);

    LRESULT result = self->Dispatch(msg, wp, lp);
    // Nothing touches self after OnFinalMessage, so an override may delete the object.
    if (msg == WM_NCDESTROY) {
        self->Detach();
        self->OnFinalMessage();
    }
    return result;
}

LRESULT CALLBACK Wnd::StaticSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Wnd* self = Objects().Find(hwnd);
    // After Unsubclass, a message that still reaches this procedure goes to DefWindowProcA.
    if (!self || !self->superProc_) return ::DefWindowProcA(hwnd, msg, wp, lp);

    LRESULT result = self->Dispatch(msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        self->Unsubclass();
        self->OnFinalMessage();
    }
    return result;
}

LRESULT Wnd::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    // Saved and restored because handlers can trigger nested messages: a WM_SIZE handler that
    // sends another message still sees WM_SIZE in Default afterwards.
    Current saved = current_;
    current_ = {msg, wp, lp};
    LRESULT result = WndProc(msg, wp, lp);
    current_ = saved;
    return result;
}

LRESULT Wnd::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A saved procedure must be called through CallWindowProcA, not directly.
    if (superProc_) return ::CallWindowProcA(superProc_, hwnd_, msg, wp, lp);
    return ::DefWindowProcA(hwnd_, msg, wp, lp);
}

// Meaningful only inside a handler; it repeats the message now being dispatched.
LRESULT Wnd::Default() { return DefaultProc(current_.msg, current_.wp, current_.lp); }

bool Wnd::TryReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    HWND child = nullptr;
    switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    // For these messages lp is the control's handle; a menu or accelerator command has lp null and
    // is not reflected.
    case WM_CTLCOLORSTATIC: child = reinterpret_cast<HWND>(lp); break;
    case WM_NOTIFY:
        if (lp) child = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
        break;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        if (dis && dis->CtlType != ODT_MENU) child = dis->hwndItem;
        break;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        // WM_MEASUREITEM carries no handle, so the child is found by CtlID; menu items are never
        // reflected.
        if (mis && mis->CtlType != ODT_MENU) child = ::GetDlgItem(hwnd_, static_cast<int>(mis->CtlID));
        break;
    }
    default: return false;
    }
    // A window's own handle is not reflected to itself, which would otherwise recurse.
    if (!child || child == hwnd_) return false;
    Wnd* target = FromHandle(child);
    if (!target) return false;
    result = 0;
    return target->OnReflect(msg, wp, lp, result);
}

LRESULT Wnd::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    // A message the child handles never reaches the parent's own handlers.
    if (TryReflect(msg, wp, lp, result)) return result;

    switch (msg) {
    case WM_CREATE: return OnCreate(reinterpret_cast<CREATESTRUCTA*>(lp));
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    // Nonzero tells the system the background is erased.
    case WM_ERASEBKGND: return OnEraseBackground(reinterpret_cast<HDC>(wp)) ? 1 : 0;
    case WM_SIZE: OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)); return 0;
    case WM_TIMER: OnTimer(static_cast<UINT_PTR>(wp)); return 0;
    case WM_COMMAND:
        // Commands that no override claims fall through to the default procedure.
        if (OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp))) return 0;
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lp);
        if (header && OnNotify(static_cast<int>(header->idFrom), header, result)) return result;
        break;
    }
    // GET_X_LPARAM keeps the sign, so points left of or above the client area stay negative.
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
    default: break;
    }
    return DefaultProc(msg, wp, lp);
}

bool Wnd::OnReflect(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

// Returns the default result; as usual for WM_CREATE, -1 makes creation fail.
int Wnd::OnCreate(CREATESTRUCTA*) { return static_cast<int>(Default()); }
void Wnd::OnDestroy() { Default(); }
void Wnd::OnClose() { Default(); }
void Wnd::OnPaint() { Default(); }
bool Wnd::OnEraseBackground(HDC) { return Default() != 0; }
void Wnd::OnSize(UINT, int, int) { Default(); }
void Wnd::OnTimer(UINT_PTR) { Default(); }
// Returning false sends the message on to the default procedure.
bool Wnd::OnCommand(int, int, HWND) { return false; }
bool Wnd::OnNotify(int, NMHDR*, LRESULT&) { return false; }
void Wnd::OnLButtonDown(UINT, POINT) { Default(); }
void Wnd::OnFinalMessage() {}

// Always adds WS_CHILD and passes id as the control id; null text becomes empty, and no Wnd is
// bound to the new control.
HWND CreateChildControl(const char* className, const char* text, DWORD style, const RECT& rect, HWND parent, int id) {
    return ::CreateWindowExA(0, className, text ? text : "", style | WS_CHILD, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace win
