// Shell and OLE functions bound on first use. Loading shell32, ole32 and
// oleaut32 (and what they load in turn) takes a good part of a program's
// start, yet their functions are called late or never: the tray icon after
// the first paint, the browser control when a help page is opened, the shell
// when the user asks for a document. Each function here takes the library
// from the system folder at its first call (win/SystemImport.h) and answers
// as the system's call does when the library or function is missing.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <shellapi.h>

namespace win {
namespace late {

// shell32. ShellExecuteA answers SE_ERR_DLLNOTFOUND when it cannot be bound.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                        int show);
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data);
UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data);

// ole32. The COM calls answer E_FAIL (CoCreateInstance with a null object)
// when they cannot be bound.
HRESULT OleInitialize(void* reserved);
void OleUninitialize();
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

// oleaut32. Strings and arrays come back null, lengths 0, when unbound.
BSTR SysAllocString(const OLECHAR* text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
void VariantInit(VARIANT* value);
HRESULT VariantClear(VARIANT* value);
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

}  // namespace late
}  // namespace win
