// An HTML view as an ordinary child control: the system's web browser
// control hosted in a window of ours. Addresses starting with "app:" are
// commands for the program, not pages: they go to OnAppCmd and the browser
// never follows them. When the browser control cannot be created (no
// browser engine installed) the control stays a blank window; navigation
// then only records the address.
#pragma once

#include <windows.h>

#include <string>

#include "win/Wnd.h"

struct IWebBrowser2;
struct IOleObject;

class CHtmlCtrl : public win::Wnd {
public:
    CHtmlCtrl();
    ~CHtmlCtrl() override;

    // Creates the control as a child of `parent` with identifier `id`.
    // `className` may be null (the control's own window class is used
    // either way). `style` is used as given: without WS_VISIBLE the
    // control starts hidden. True when the window exists, with or without
    // a browser in it.
    bool Create(const char* className, const char* windowName, DWORD style, const RECT& rect, HWND parent,
                UINT id);
    // Replaces the static placeholder `id` of `parent` by a visible HTML
    // control of the same place and identifier; false when the placeholder
    // is missing or the control cannot be created.
    bool CreateFromStatic(UINT id, HWND parent);

    // "res://" + file name of the current resource module + "/" + the name
    // (or the number); false when the file name cannot be obtained.
    bool LoadFromResource(const char* name);
    bool LoadFromResource(UINT number);

    // Shows `url`. "app:" addresses are handed to OnAppCmd instead; an empty
    // address blanks the control. `postData` of `postLength` bytes (the
    // length of the text when 0) is sent with the request.
    bool Navigate(const std::string& url, DWORD flags = 0, const char* target = nullptr,
                  const char* headers = nullptr, const char* postData = nullptr, DWORD postLength = 0);

    std::string GetFullName() const;
    std::string GetType() const;
    std::string GetLocationName() const;
    std::string GetLocationURL() const;

    // True when the system's browser control is in the window.
    bool HasBrowser() const { return browser != nullptr; }
    // The last address shown or asked for (not counting "app:" commands);
    // empty after blanking.
    const std::string& RequestedUrl() const { return requested; }

    // Called by the browser before every navigation, links in pages
    // included: an "app:" address (any case) goes to OnAppCmd with the rest
    // of the address ("app::ok" passes ":ok"). True cancels the navigation.
    bool OnBeforeNavigate(const std::string& url);

    // The page address of a resource of a module file.
    static std::string ResourceUrl(const std::string& modulePath, const std::string& page);
    static bool IsAppUrl(const std::string& url);

    static const char kClassName[];

protected:
    // A command from an "app:" address; nothing here.
    virtual void OnAppCmd(const std::string& command);
    // The browser control's interface, or null (not AddRef'd).
    IWebBrowser2* Browser() const { return browser; }

    int OnCreate(CREATESTRUCTA* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnEraseBackground(HDC dc) override;

private:
    class Site;

    bool CreateBrowser();
    void ReleaseBrowser();
    std::string BrowserText(int which) const;

    Site* site = nullptr;
    IOleObject* object = nullptr;
    IWebBrowser2* browser = nullptr;
    unsigned long cookie = 0;  // event connection
    bool oleStarted = false;
    std::string requested;
};
