// The shell and OLE functions bound on first use reach the system's and
// behave as it does (a wrong signature would break the stack on x86).
#include <doctest/doctest.h>

#include <cstring>

#include "Include/win/LateCalls.h"

TEST_CASE("late-bound OLE strings, variants and arrays work as the system's") {
    BSTR text = win::late::SysAllocString(L"readouts");
    REQUIRE(text != nullptr);
    CHECK(win::late::SysStringLen(text) == 8);
    CHECK(std::memcmp(text, L"readouts", 9 * sizeof(wchar_t)) == 0);

    VARIANT value;
    std::memset(&value, 0xAB, sizeof value);
    win::late::VariantInit(&value);
    CHECK(value.vt == VT_EMPTY);
    value.vt = VT_BSTR;
    value.bstrVal = text;  // the variant frees the string
    CHECK(win::late::VariantClear(&value) == S_OK);
    CHECK(value.vt == VT_EMPTY);

    SAFEARRAY* bytes = win::late::SafeArrayCreateVector(VT_UI1, 0, 4);
    REQUIRE(bytes != nullptr);
    void* data = nullptr;
    REQUIRE(win::late::SafeArrayAccessData(bytes, &data) == S_OK);
    std::memcpy(data, "abcd", 4);
    CHECK(win::late::SafeArrayUnaccessData(bytes) == S_OK);
    VARIANT array;
    win::late::VariantInit(&array);
    array.vt = VT_ARRAY | VT_UI1;
    array.parray = bytes;
    CHECK(win::late::VariantClear(&array) == S_OK);
}

TEST_CASE("late-bound COM and shell calls answer as the system does") {
    CHECK(SUCCEEDED(win::late::OleInitialize(nullptr)));
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    // No class is registered under the null identifier.
    CHECK(FAILED(win::late::CoCreateInstance(CLSID_NULL, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                             reinterpret_cast<void**>(&object))));
    CHECK(object == nullptr);
    win::late::OleUninitialize();

    // A file that does not exist: the shell's error code, no crash.
    const INT_PTR code = reinterpret_cast<INT_PTR>(
        win::late::ShellExecuteA(nullptr, "open", "C:\\no such folder\\no such file.txt", nullptr, nullptr, SW_HIDE));
    CHECK(code <= 32);
    APPBARDATA bar{};
    bar.cbSize = sizeof bar;
    win::late::SHAppBarMessage(ABM_GETSTATE, &bar);  // answers without a taskbar as well
}
