// Window base class: one C++ object per window. Windows of our own classes
// get their object from CreateWindowEx's creation parameter; standard
// controls are bound by subclassing. Every message goes to the virtual
// WndProc, whose default dispatches to the handlers below.
//
// Notifications that a control sends to its parent (WM_COMMAND, WM_NOTIFY,
// WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*, WM_HSCROLL, WM_VSCROLL) are first
// offered to the control's own object through OnReflect; only when that
// declines do they reach the parent's handlers.
#pragma once

#include <windows.h>

#include <string>

namespace win {

class Wnd {
public:
    Wnd();
    virtual ~Wnd();
    Wnd(const Wnd&) = delete;
    Wnd& operator=(const Wnd&) = delete;

    HWND hwnd() const { return hwnd_; }
    operator HWND() const { return hwnd_; }

    // Registers a window class whose procedure is this framework's.
    // Registering a class that already exists counts as success.
    static bool RegisterClass(const char* className, UINT style = CS_HREDRAW | CS_VREDRAW, HICON icon = nullptr,
                              HICON smallIcon = nullptr, HCURSOR cursor = nullptr, HBRUSH background = nullptr);

    // Creates a window of a class registered with RegisterClass (or of any
    // class whose procedure is StaticWndProc). True when the window exists.
    bool Create(const char* className, const char* title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                HWND parent, HMENU menuOrId = nullptr, HINSTANCE instance = nullptr);

    // Binds an existing window (normally a standard control) to this object
    // by replacing its window procedure; unbound again at WM_NCDESTROY.
    bool Subclass(HWND hwnd);
    bool SubclassDlgItem(int id, HWND parent);
    void Unsubclass();

    bool Destroy();

    // The object bound to a window, or null.
    static Wnd* FromHandle(HWND hwnd);

    // Small conveniences.
    std::string GetText() const;
    bool SetText(const std::string& text);
    bool Show(int cmd = SW_SHOW) { return ::ShowWindow(hwnd_, cmd) != FALSE; }
    bool IsVisible() const { return ::IsWindowVisible(hwnd_) != FALSE; }
    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageA(hwnd_, msg, wp, lp); }
    bool Post(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageA(hwnd_, msg, wp, lp) != FALSE; }

    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

protected:
    // Every message passes here. Override to see any message; call the base
    // for the ones not handled.
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);

    // The handling the window would get without this object: the subclassed
    // procedure, the dialog manager or DefWindowProc. Default() applies it to
    // the message being dispatched.
    virtual LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Default();

    // A notification this control sent to its parent. Set `result` and return
    // true to handle it; false lets the parent handle it.
    virtual bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

    // Handlers called by the default WndProc. Each base version applies
    // Default() unless noted.
    virtual int OnCreate(CREATESTRUCTA* cs);  // -1 fails the creation
    virtual void OnDestroy();
    virtual void OnClose();
    virtual void OnPaint();
    virtual bool OnEraseBackground(HDC dc);  // true: erased
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnTimer(UINT_PTR id);
    // True when handled. `control` is null for menus and accelerators.
    virtual bool OnCommand(int id, int code, HWND control);
    virtual bool OnNotify(int id, NMHDR* header, LRESULT& result);
    virtual void OnLButtonDown(UINT keys, POINT pt);
    // After WM_NCDESTROY; the window is gone. The object may delete itself.
    virtual void OnFinalMessage();

    HWND hwnd_ = nullptr;

    // Used by Dialog to bind in WM_INITDIALOG.
    void Attach(HWND hwnd);
    void Detach();

    // Calls WndProc with the message remembered for Default().
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);

private:
    static LRESULT CALLBACK StaticSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    bool TryReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

    WNDPROC superProc_ = nullptr;  // set while subclassed
    struct Current {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    } current_{0, 0, 0};
};

// Creates a child control of a system window class (STATIC, BUTTON, ...) at
// `rect` with identifier `id`; WS_CHILD is added to `style`. Null on failure.
HWND CreateChildControl(const char* className, const char* text, DWORD style, const RECT& rect, HWND parent, int id);

}  // namespace win
