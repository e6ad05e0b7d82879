// An HTML view as an ordinary child control: the system's web browser
// control hosted in a window of ours. Addresses starting with "app:" are
// commands for the program, not pages: they go to OnAppCmd and the browser
// never follows them.
//
// The control is never a blank sheet: from each navigation until the
// browser reports the page complete, and always when there is no browser
// (no engine installed, or the browser control not created yet), a text view
// shows the page's text: headings, paragraphs and links of a "res://" page
// read from the same resource. Its links work as the page's own do.
#pragma once

#include <windows.h>

#include <string>

#include "Include/controls/HtmlText.h"
#include "Include/controls/HtmlTextView.h"
#include "Include/win/Wnd.h"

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
    bool Create(const char* className, const char* windowName, DWORD style, const RECT& rect, HWND parent, UINT id);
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
    bool Navigate(const std::string& url, DWORD flags = 0, const char* target = nullptr, const char* headers = nullptr,
                  const char* postData = nullptr, DWORD postLength = 0);

    std::string GetFullName() const;
    std::string GetType() const;
    std::string GetLocationName() const;
    std::string GetLocationURL() const;

    // True when the system's browser control is in the window (it is made
    // at the first page shown).
    bool HasBrowser() const { return browser != nullptr; }
    // True while the page is shown as text (the browser has not shown it).
    bool ShowsText() const;
    HtmlTextView& TextView() { return textView; }
    // The text view's background picture (a bitmap file; empty: none) and
    // colours, so that the text reads like the rest of the window.
    void SetTextPicture(const std::string& bitmapFile);
    void SetTextColors(const HtmlTextView::Colors& colors) { textView.SetColors(colors); }
    // What the text view shows for `url`: the page of a "res://" address,
    // else the address itself as a link.
    static HtmlText::Page TextPage(const std::string& url);
    // A link of the shown page as an address: relative ones against `base`.
    static std::string ResolveLink(const std::string& base, const std::string& link);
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
    // A link clicked in the text view: "app:" commands and pages go through
    // Navigate, other addresses (web, mail) to the shell.
    virtual void OnTextLink(const std::string& link);
    // The browser has shown the page of the last navigation.
    void OnPageComplete();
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
    // The text view over the control (true) or the browser (false).
    void ShowText(bool text);
    void PlaceBrowser();

    Site* site = nullptr;
    IOleObject* object = nullptr;
    IWebBrowser2* browser = nullptr;
    unsigned long cookie = 0;  // event connection
    bool oleStarted = false;
    bool browserTried = false;  // made (or failed) at the first page
    bool pageComplete = false;  // the browser shows the requested page
    std::string requested;
    HtmlTextView textView;
};
