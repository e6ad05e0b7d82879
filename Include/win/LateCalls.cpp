/*
 * Wraps shell32, ole32 and oleaut32 calls so that none of those libraries is loaded before one of
 * its functions is called. Each wrapper resolves its entry point through SystemFunction into a
 * function-local static, so the lookup runs once per function and its result, found or null, is
 * reused by every later call. When the pointer is null the wrapper makes no call and returns a
 * failure value of the function's own return type.
 */
#include "Include/win/LateCalls.h"

#include "Include/win/SystemImport.h"

namespace win {
namespace late {

namespace {

// Bare file names: SystemProcAddress uses the module if it is already loaded, else loads it by
// full path from the system folder.
const char kShell[] = "shell32.dll";
const char kOle[] = "ole32.dll";
const char kOleAut[] = "oleaut32.dll";

}  // namespace

// Each entry point is looked up once; a missing one stays missing.
#define LATE_BIND(library, name, type) static const auto fn = SystemFunction<type>(library, #name)

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                        int show) {
    LATE_BIND(kShell, ShellExecuteA, HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT));
    // The error code reaches the caller through the HINSTANCE return type via INT_PTR; callers of
    // ShellExecuteA treat any value of 32 or less as failure.
    if (!fn) return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_DLLNOTFOUND));
    return fn(owner, verb, file, parameters, directory, show);
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    LATE_BIND(kShell, ShellExecuteExA, BOOL(WINAPI*)(SHELLEXECUTEINFOA*));
    if (!fn) {
        ::SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return fn(info);
}

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
    LATE_BIND(kShell, Shell_NotifyIconA, BOOL(WINAPI*)(DWORD, NOTIFYICONDATAA*));
    return fn ? fn(message, data) : FALSE;
}

UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data) {
    LATE_BIND(kShell, SHAppBarMessage, UINT_PTR(WINAPI*)(DWORD, APPBARDATA*));
    return fn ? fn(message, data) : 0;
}

HRESULT OleInitialize(void* reserved) {
    LATE_BIND(kOle, OleInitialize, HRESULT(WINAPI*)(LPVOID));
    return fn ? fn(reserved) : E_FAIL;
}

void OleUninitialize() {
    LATE_BIND(kOle, OleUninitialize, void(WINAPI*)());
    if (fn) fn();
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    LATE_BIND(kOle, CoCreateInstance, HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*));
    if (fn) return fn(clsid, outer, context, iid, object);
    // Clearing the out pointer means a caller that checks or releases *object without looking at
    // the result sees null.
    if (object) *object = nullptr;
    return E_FAIL;
}

BSTR SysAllocString(const OLECHAR* text) {
    LATE_BIND(kOleAut, SysAllocString, BSTR(WINAPI*)(const OLECHAR*));
    return fn ? fn(text) : nullptr;
}

void SysFreeString(BSTR text) {
    LATE_BIND(kOleAut, SysFreeString, void(WINAPI*)(BSTR));
    if (fn) fn(text);
}

UINT SysStringLen(BSTR text) {
    LATE_BIND(kOleAut, SysStringLen, UINT(WINAPI*)(BSTR));
    return fn ? fn(text) : 0;
}

void VariantInit(VARIANT* value) {
    // The system's VariantInit only marks the value empty.
    if (value) value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
    LATE_BIND(kOleAut, VariantClear, HRESULT(WINAPI*)(VARIANTARG*));
    return fn ? fn(value) : E_FAIL;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) {
    LATE_BIND(kOleAut, SafeArrayCreateVector, SAFEARRAY * (WINAPI*)(VARTYPE, LONG, ULONG));
    return fn ? fn(type, lowerBound, count) : nullptr;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    LATE_BIND(kOleAut, SafeArrayAccessData, HRESULT(WINAPI*)(SAFEARRAY*, void**));
    return fn ? fn(array, data) : E_FAIL;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    LATE_BIND(kOleAut, SafeArrayUnaccessData, HRESULT(WINAPI*)(SAFEARRAY*));
    return fn ? fn(array) : E_FAIL;
}

#undef LATE_BIND

}  // namespace late
}  // namespace win
