/*
 * Hosts the system web browser control in a child window, with a text view that shows a plain
 * rendering of each page until the browser reports the page complete. Navigate records the address
 * and fills the text view from TextPage. On the first non-empty address it creates the browser,
 * and it passes each address on through Navigate2. The nested Site object is the browser's OLE
 * container and also receives its events: BeforeNavigate2 lets "app:" addresses be cancelled and
 * handed to OnAppCmd, and DocumentComplete lets OnPageComplete hide the text view. ReleaseBrowser
 * undoes CreateBrowser and runs when the window is destroyed and in the destructor.
 */
#include "Include/controls/HtmlCtrl.h"

#include <exdisp.h>
#include <exdispid.h>
#include <ocidl.h>
#include <oleidl.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Include/win/ResourceSource.h"
#include "Include/controls/SkinImage.h"
#include "Include/win/Handles.h"
#include "Include/win/LateCalls.h"

const char CHtmlCtrl::kClassName[] = "TacmonHtmlCtrl";

namespace {

// Converts to the ANSI code page with one call to measure and one to fill. The length comes from
// SysStringLen, so no terminator is written; a null or empty BSTR, or a failed measure, gives an
// empty string.
std::string Narrow(BSTR text) {
    if (!text) return std::string();
    const int wide = int(win::late::SysStringLen(text));
    if (wide == 0) return std::string();
    const int bytes = ::WideCharToMultiByte(CP_ACP, 0, text, wide, nullptr, 0, nullptr, nullptr);
    std::string result(size_t(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) ::WideCharToMultiByte(CP_ACP, 0, text, wide, &result[0], bytes, nullptr, nullptr);
    return result;
}

// Returns a new BSTR that the caller frees, as TextArg does through VariantClear. The length of -1
// makes the count include the terminator that SysAllocString needs.
BSTR Wide(const char* text) {
    if (!text) return nullptr;
    const int chars = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (chars <= 0) return nullptr;
    std::vector<WCHAR> buffer(static_cast<size_t>(chars));
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, buffer.data(), chars);
    return win::late::SysAllocString(buffer.data());
}

// A BSTR variant argument that frees itself.
struct TextArg {
    VARIANT v;
    explicit TextArg(const char* text) {
        win::late::VariantInit(&v);
        // A null or empty text leaves the variant VT_EMPTY rather than holding an empty BSTR.
        if (text && *text) {
            v.vt = VT_BSTR;
            v.bstrVal = Wide(text);
        }
    }
    ~TextArg() { win::late::VariantClear(&v); }
};

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text.size() >= n && ::_strnicmp(text.c_str(), prefix, n) == 0;
}

// The bytes of HTML resource `name` (or number) of the module file `path`:
// the program itself, a module already loaded, or the file read as data.
bool ReadHtmlResource(const std::string& path, const std::string& name, std::string& bytes) {
    char self[MAX_PATH + 1] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The program's own path matches regardless of case; any other module already loaded is found
    // by GetModuleHandleA.
    HMODULE module = ::lstrcmpiA(self, path.c_str()) == 0 ? ::GetModuleHandleA(nullptr) : nullptr;
    if (!module) module = ::GetModuleHandleA(path.c_str());
    // A module loaded here as a data file is freed when `data` goes out of scope, which is after
    // the bytes have been copied out; the other handles belong to the process.
    win::AutoModule data;
    if (!module) {
        data.Reset(::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        module = data.Get();
    }
    // An empty name is refused here because it would otherwise pass the all-digits test below.
    if (!module || name.empty()) return false;
    // All digits means a resource number, so "101" becomes MAKEINTRESOURCE(101); anything else is
    // looked up by name.
    const bool number = name.find_first_not_of("0123456789") == std::string::npos;
    LPCSTR id = number ? MAKEINTRESOURCEA(std::atoi(name.c_str())) : name.c_str();
    HRSRC found = ::FindResourceA(module, id, MAKEINTRESOURCEA(23));  // RT_HTML
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const char* text = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
    if (!text) return false;
    // Resource bytes carry no terminator, so their length comes from SizeofResource.
    bytes.assign(text, ::SizeofResource(module, found));
    return true;
}

}  // namespace

// The browser control's view of its container: client site, in-place site
// and frame, and the receiver of the browser's events. Reference counted;
// the control holds one reference and drops it when its window goes.
class CHtmlCtrl::Site : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame, public IDispatch {
public:
    // The site starts with one reference, which belongs to the control.
    explicit Site(CHtmlCtrl* control) : owner(control) {}
    virtual ~Site() = default;

    // The site can outlive the control while the browser still holds references to it. After
    // Detach, each callback that reads owner checks it for null first.
    void Detach() { owner = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Each interface is one of the four bases, so each branch casts to the base that carries
        // it. DWebBrowserEvents2 is answered with IDispatch because Advise connects the events
        // through that interface.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
            *out = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite))
            *out = static_cast<IOleInPlaceSite*>(this);
        else if (IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame))
            *out = static_cast<IOleInPlaceFrame*>(this);
        else if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, DIID_DWebBrowserEvents2))
            *out = static_cast<IDispatch*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // The site deletes itself when the last reference goes, whether that is the control's or the
    // browser's.
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --refs;
        if (left == 0) delete this;
        return left;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (site and frame)
    STDMETHODIMP GetWindow(HWND* out) override {
        if (!out) return E_POINTER;
        *out = owner ? owner->hwnd() : nullptr;
        // Fails once the site is detached or while the control has no window.
        return *out ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    // The frame is this same object, handed out with its own reference, and there is no separate
    // document window. Position and clip are both the whole client area, or empty once the site is
    // detached.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override {
        if (frame) {
            *frame = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
        }
        if (doc) *doc = nullptr;
        RECT client{0, 0, 0, 0};
        if (owner && owner->hwnd()) ::GetClientRect(owner->hwnd(), &client);
        if (pos) *pos = client;
        if (clip) *clip = client;
        if (info) {
            info->fMDIApp = FALSE;
            // The frame window given to the browser is the control's parent.
            info->hwndFrame = owner ? ::GetParent(owner->hwnd()) : nullptr;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow / IOleInPlaceFrame: no menus, tools or status bar.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: the browser's events; only BeforeNavigate2 is answered.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        // rgvarg is reversed, so rgvarg[1] is the first argument, disp.
        if (id == DISPID_DOCUMENTCOMPLETE) {
            // DocumentComplete(disp, url): the page of the browser itself, not
            // of a frame inside it.
            if (owner && params && params->cArgs >= 2 && IsBrowser(params->rgvarg[1])) owner->OnPageComplete();
            return S_OK;
        }
        if (id != DISPID_BEFORENAVIGATE2) return DISP_E_MEMBERNOTFOUND;
        // BeforeNavigate2(disp, url, flags, target, postData, headers, cancel):
        // the arguments come last first.
        if (!params || params->cArgs < 7) return DISP_E_BADPARAMCOUNT;
        // With seven arguments reversed, url (the second) sits at index 5 and cancel (the last) at
        // index 0.
        VARIANT& urlArg = params->rgvarg[5];
        VARIANT& cancelArg = params->rgvarg[0];
        std::string url;
        // Accepts either a reference to a VARIANT holding a BSTR or a plain BSTR; any other form
        // gives an empty url, which OnBeforeNavigate lets through.
        if (urlArg.vt == (VT_BYREF | VT_VARIANT) && urlArg.pvarVal && urlArg.pvarVal->vt == VT_BSTR)
            url = Narrow(urlArg.pvarVal->bstrVal);
        else if (urlArg.vt == VT_BSTR) url = Narrow(urlArg.bstrVal);
        const bool cancel = owner && owner->OnBeforeNavigate(url);
        // Cancel is written only through a VT_BOOL reference; in any other case the navigation
        // goes ahead.
        if (cancel && cancelArg.vt == (VT_BYREF | VT_BOOL) && cancelArg.pboolVal) *cancelArg.pboolVal = VARIANT_TRUE;
        return S_OK;
    }

private:
    // COM identity test: two interface pointers name the same object only when their IUnknown
    // pointers match, so the event's frame and the browser are both asked for IUnknown.
    bool IsBrowser(const VARIANT& arg) const {
        IDispatch* frame = arg.vt == VT_DISPATCH ? arg.pdispVal : nullptr;
        if (arg.vt == (VT_BYREF | VT_DISPATCH) && arg.ppdispVal) frame = *arg.ppdispVal;
        if (!frame || !owner->browser) return false;
        IUnknown* a = nullptr;
        IUnknown* b = nullptr;
        frame->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
        owner->browser->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
        const bool same = a && a == b;
        if (a) a->Release();
        if (b) b->Release();
        return same;
    }

    CHtmlCtrl* owner;
    ULONG refs = 1;
};

CHtmlCtrl::CHtmlCtrl() = default;

// The window goes first, and its OnDestroy releases the browser. ReleaseBrowser then covers a
// control whose window was already gone; it does nothing the second time because it resets every
// member.
CHtmlCtrl::~CHtmlCtrl() {
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    ReleaseBrowser();
}

bool CHtmlCtrl::Create(const char*, const char* windowName, DWORD style, const RECT& rect, HWND parent, UINT id) {
    if (hwnd_ || !parent) return false;
    // The class name argument is ignored and the control's own class is used. WS_CLIPCHILDREN
    // keeps the control's own painting off the text view and the browser.
    if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursor(nullptr, IDC_ARROW), nullptr)) return false;
    return Wnd::Create(kClassName, windowName ? windowName : "", style | WS_CHILD | WS_CLIPCHILDREN, 0, rect.left,
                       rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

// Replaces a placeholder item of the dialog. It takes the item's rectangle in the parent's client
// coordinates, destroys the item and creates this control there with the same id. Fails when the
// dialog has no such item.
bool CHtmlCtrl::CreateFromStatic(UINT id, HWND parent) {
    HWND placeholder = parent ? ::GetDlgItem(parent, int(id)) : nullptr;
    if (!placeholder) return false;
    RECT rect;
    ::GetWindowRect(placeholder, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    ::DestroyWindow(placeholder);
    return Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

int CHtmlCtrl::OnCreate(CREATESTRUCTA* cs) {
    // The text view first: it stands in for the browser until a page is
    // complete, and for good without a browser.
    RECT client{0, 0, cs ? cs->cx : 0, cs ? cs->cy : 0};
    // The text view gets child id 1. If it cannot be made, the control works without it and
    // ShowsText stays false.
    if (textView.Create(hwnd_, client, 1)) {
        textView.SetLinkHandler([this](const std::string& link) { OnTextLink(link); });
        ShowText(true);
    }
    // The browser control comes with the first page: starting it costs more
    // than the rest of a program's start, and many runs never show help.
    return 0;
}

// True while the text view exists and the browser has not finished a page; PlaceBrowser sizes the
// browser by this.
bool CHtmlCtrl::ShowsText() const { return textView.hwnd() && !pageComplete; }

void CHtmlCtrl::ShowText(bool text) {
    if (textView.hwnd()) {
        // The text view is raised to the top of the z-order so it covers the browser's window.
        if (text) ::SetWindowPos(textView.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        else textView.Show(SW_HIDE);
    }
    // Called either way, so the browser is resized to match the new state.
    PlaceBrowser();
}

void CHtmlCtrl::PlaceBrowser() {
    if (!object || !hwnd_) return;
    IOleInPlaceObject* inPlace = nullptr;
    if (FAILED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))) || !inPlace) return;
    // Out of sight while the text stands in for it.
    RECT rect{0, 0, 0, 0};
    // An empty rectangle hides the browser without deactivating it; once a page is complete, the
    // browser gets the whole client area.
    if (!ShowsText()) ::GetClientRect(hwnd_, &rect);
    inPlace->SetObjectRects(&rect, &rect);
    inPlace->Release();
}

void CHtmlCtrl::OnPageComplete() {
    // Runs at most once per navigation, because Navigate clears pageComplete again.
    if (!browser || pageComplete) return;
    // Only a browser that made a document has shown something.
    IDispatch* document = nullptr;
    // A DocumentComplete with no document leaves the text view showing.
    if (FAILED(browser->get_Document(&document)) || !document) return;
    document->Release();
    pageComplete = true;
    ShowText(false);
}

void CHtmlCtrl::SetTextPicture(const std::string& bitmapFile) {
    textView.SetPicture(SkinImage::Picture::File(bitmapFile));
}

HtmlText::Page CHtmlCtrl::TextPage(const std::string& url) {
    if (StartsWithNoCase(url, "res://")) {
        std::string rest = url.substr(6);
        const size_t anchor = rest.find('#');
        if (anchor != std::string::npos) rest.erase(anchor);
        const size_t slash = rest.rfind('/');
        std::string bytes;
        if (slash != std::string::npos && ReadHtmlResource(rest.substr(0, slash), rest.substr(slash + 1), bytes))
            return HtmlText::Parse(bytes);
    }
    HtmlText::Page page;
    // An empty address gives an empty page.
    if (url.empty()) return page;
    // Anything else: the address, as a link where the shell can open it.
    HtmlText::Block block;
    HtmlText::Run run;
    const int chars = ::MultiByteToWideChar(CP_ACP, 0, url.c_str(), -1, nullptr, 0);
    // The buffer has at least one element, so data() points to an empty string when the conversion
    // fails.
    std::vector<WCHAR> wide(static_cast<size_t>(chars > 0 ? chars : 1), 0);
    if (chars > 0) ::MultiByteToWideChar(CP_ACP, 0, url.c_str(), -1, wide.data(), chars);
    run.text = wide.data();
    if (!StartsWithNoCase(url, "res://")) run.link = url;
    block.runs.push_back(run);
    page.blocks.push_back(block);
    return page;
}

std::string CHtmlCtrl::ResolveLink(const std::string& base, const std::string& link) {
    if (link.empty() || link[0] == '#') return std::string();
    // "scheme:..." with a scheme of two letters or more is complete already
    // (one letter would be a drive).
    const size_t colon = link.find(':');
    const size_t slash = link.find('/');
    if (colon != std::string::npos && colon >= 2 && (slash == std::string::npos || colon < slash)) return link;
    if (!StartsWithNoCase(base, "res://")) return link;
    const size_t last = base.rfind('/');
    if (last == std::string::npos || last < 6) return link;
    std::string page = link;
    if (page.compare(0, 2, "./") == 0) page.erase(0, 2);
    return base.substr(0, last + 1) + page;
}

// Links are resolved against `requested`, the last address Navigate took. App commands and
// resource pages stay in this control; every other address is handed to the shell to open.
void CHtmlCtrl::OnTextLink(const std::string& link) {
    const std::string address = ResolveLink(requested, link);
    if (address.empty()) return;
    if (IsAppUrl(address) || StartsWithNoCase(address, "res://")) {
        Navigate(address);
        return;
    }
    win::late::ShellExecuteA(hwnd_, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool CHtmlCtrl::CreateBrowser() {
    // OLE is started once per control and stopped in ReleaseBrowser only when this call succeeded.
    // RPC_E_CHANGED_MODE means COM already runs in another mode on this thread; the browser is
    // then still created, without OLE started here.
    const HRESULT ole = win::late::OleInitialize(nullptr);
    oleStarted = SUCCEEDED(ole);
    if (!oleStarted && ole != RPC_E_CHANGED_MODE) return false;

    // The site is made first, so ReleaseBrowser can clean up after any failure below.
    site = new Site(this);
    IOleObject* created = nullptr;
    if (FAILED(win::late::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                           reinterpret_cast<void**>(&created))) ||
        !created) {
        ReleaseBrowser();
        return false;
    }
    object = created;
    RECT client;
    ::GetClientRect(hwnd_, &client);
    // The client site is set before in-place activation inside hwnd_ at the client rectangle. Any
    // failure releases everything made so far.
    if (FAILED(object->SetClientSite(static_cast<IOleClientSite*>(site))) ||
        FAILED(
            object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site), 0, hwnd_, &client)) ||
        FAILED(object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))) || !browser) {
        ReleaseBrowser();
        return false;
    }

    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) &&
        container) {
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)) && point) {
            // Events are optional. Without the connection the browser still navigates, but "app:"
            // links inside its pages are not caught and the text view is never hidden.
            if (FAILED(point->Advise(static_cast<IDispatch*>(site), &cookie))) cookie = 0;
            point->Release();
        }
        container->Release();
    }
    return true;
}

// Undoes CreateBrowser in this order: the event connection, the browser interface, in-place
// deactivation, closing and the client site, the site, then OLE. It resets every member it
// releases.
void CHtmlCtrl::ReleaseBrowser() {
    // The connection point can only be reached through the browser, so the connection is cut
    // before browser is released.
    if (browser && cookie) {
        IConnectionPointContainer* container = nullptr;
        if (SUCCEEDED(browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) &&
            container) {
            IConnectionPoint* point = nullptr;
            if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)) && point) {
                point->Unadvise(cookie);
                point->Release();
            }
            container->Release();
        }
    }
    cookie = 0;
    if (browser) {
        browser->Release();
        browser = nullptr;
    }
    if (object) {
        IOleInPlaceObject* inPlace = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))) && inPlace) {
            inPlace->InPlaceDeactivate();
            inPlace->Release();
        }
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        object->Release();
        object = nullptr;
    }
    if (site) {
        // Detached before its release, so any references the browser still holds reach a site with
        // no owner.
        site->Detach();
        site->Release();
        site = nullptr;
    }
    if (oleStarted) {
        win::late::OleUninitialize();
        oleStarted = false;
    }
}

void CHtmlCtrl::OnDestroy() {
    // The browser goes before its window.
    ReleaseBrowser();
    Default();
}

void CHtmlCtrl::OnSize(UINT type, int cx, int cy) {
    // The text view always fills the client area; the browser follows through PlaceBrowser, which
    // keeps it empty while the text shows.
    if (textView.hwnd()) ::MoveWindow(textView.hwnd(), 0, 0, cx, cy, TRUE);
    PlaceBrowser();
    Wnd::OnSize(type, cx, cy);
}

bool CHtmlCtrl::OnEraseBackground(HDC dc) {
    // The text view or the browser covers all of it.
    if (textView.hwnd() || browser) return true;
    return Wnd::OnEraseBackground(dc);
}

std::string CHtmlCtrl::ResourceUrl(const std::string& modulePath, const std::string& page) {
    return "res://" + modulePath + "/" + page;
}

// The test ignores case, so "APP:close" counts as an app address too.
bool CHtmlCtrl::IsAppUrl(const std::string& url) { return url.size() >= 4 && ::_strnicmp(url.c_str(), "app:", 4) == 0; }

bool CHtmlCtrl::LoadFromResource(const char* name) {
    char path[MAX_PATH + 1] = {};
    // Uses the module of GetResourceHandle, which need not be the program. A path of MAX_PATH
    // characters or more may be cut short, so it is refused.
    const DWORD length = ::GetModuleFileNameA(GetResourceHandle(), path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !name) return false;
    return Navigate(ResourceUrl(path, name));
}

bool CHtmlCtrl::LoadFromResource(UINT number) {
    char text[16];
    // The number is written as decimal text, which ReadHtmlResource turns back into a number
    // because it is all digits.
    wsprintfA(text, "%d", int(number));
    return LoadFromResource(text);
}

bool CHtmlCtrl::OnBeforeNavigate(const std::string& url) {
    // Returning true cancels: "app:help" calls OnAppCmd("help"), and the browser never navigates.
    if (!IsAppUrl(url)) return false;
    OnAppCmd(url.substr(4));
    return true;
}

void CHtmlCtrl::OnAppCmd(const std::string&) {}

bool CHtmlCtrl::Navigate(const std::string& url, DWORD flags, const char* target, const char* headers,
                         const char* postData, DWORD postLength) {
    // Commands never reach the browser, whether or not there is one.
    if (OnBeforeNavigate(url)) return true;
    requested = url;
    // The page's text stands in until the browser has shown the page.
    pageComplete = false;
    textView.SetPage(TextPage(url));
    ShowText(true);
    // The browser is created at most once per control, on the first non-empty address once there
    // is a window. browserTried stops a failed creation from being retried, which leaves the text
    // view in its place.
    if (!browser && !browserTried && hwnd_ && !url.empty()) {
        browserTried = true;
        CreateBrowser();
        PlaceBrowser();
    }
    // Without a browser the text view stays and the call reports failure.
    if (!browser) return false;

    // An empty url goes to the browser as "about:blank".
    TextArg address(url.empty() ? "about:blank" : url.c_str());
    VARIANT flagArg;
    win::late::VariantInit(&flagArg);
    flagArg.vt = VT_I4;
    flagArg.lVal = LONG(flags);
    TextArg targetArg(target);
    TextArg headerArg(headers);
    VARIANT postArg;
    win::late::VariantInit(&postArg);
    if (postData) {
        // A postLength of 0 means postData is text, and its length is measured with strlen.
        const DWORD length = postLength ? postLength : DWORD(std::strlen(postData));
        SAFEARRAY* bytes = win::late::SafeArrayCreateVector(VT_UI1, 0, length);
        if (bytes) {
            void* data = nullptr;
            if (SUCCEEDED(win::late::SafeArrayAccessData(bytes, &data))) {
                std::memcpy(data, postData, length);
                win::late::SafeArrayUnaccessData(bytes);
            }
            // postArg owns the array from here; VariantClear frees it after Navigate2, while the
            // TextArg destructors free the other arguments.
            postArg.vt = VT_ARRAY | VT_UI1;
            postArg.parray = bytes;
        }
    }
    const HRESULT hr = browser->Navigate2(&address.v, &flagArg, &targetArg.v, &postArg, &headerArg.v);
    win::late::VariantClear(&postArg);
    return SUCCEEDED(hr);
}

// Reads one text property of the browser: 0 is the full name, 1 the type, 2 the location name and
// any other value the location URL. The result is empty without a browser or on failure, and the
// BSTR is freed either way.
std::string CHtmlCtrl::BrowserText(int which) const {
    if (!browser) return std::string();
    BSTR text = nullptr;
    HRESULT hr = E_FAIL;
    switch (which) {
    case 0: hr = browser->get_FullName(&text); break;
    case 1: hr = browser->get_Type(&text); break;
    case 2: hr = browser->get_LocationName(&text); break;
    default: hr = browser->get_LocationURL(&text); break;
    }
    std::string result = SUCCEEDED(hr) ? Narrow(text) : std::string();
    if (text) win::late::SysFreeString(text);
    return result;
}

std::string CHtmlCtrl::GetFullName() const { return BrowserText(0); }
std::string CHtmlCtrl::GetType() const { return BrowserText(1); }
std::string CHtmlCtrl::GetLocationName() const { return BrowserText(2); }
std::string CHtmlCtrl::GetLocationURL() const { return BrowserText(3); }
