/*
 * Keeps the process-wide resource module in one static handle and reads string-table entries from
 * it, or from a given module, as ANSI text. A null handle stands for the executable and is
 * resolved at each use.
 */
#include "Include/win/ResourceSource.h"

#include <vector>

namespace {

HINSTANCE g_resource = nullptr;

HINSTANCE Resolve(HINSTANCE module) { return module ? module : GetModuleHandleA(nullptr); }

}  // namespace

HINSTANCE GetResourceHandle() { return Resolve(g_resource); }

void SetResourceHandle(HINSTANCE module) { g_resource = module; }

std::string LoadResString(UINT id) { return LoadResString(GetResourceHandle(), id); }

std::string LoadResStringOrOwn(UINT id) {
    std::string text = LoadResString(id);
    if (text.empty()) text = LoadResString(nullptr, id);
    return text;
}

std::string LoadResString(HINSTANCE module, UINT id) {
    module = Resolve(module);
    // Strings are kept in blocks of 16, each a count of UTF-16 units followed
    // by the units; block n holds the numbers (n - 1) * 16 to n * 16 - 1.
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA((id >> 4) + 1), MAKEINTRESOURCEA(6));
    // Example: id 35 lies in block (35 >> 4) + 1 = 3 at index 35 & 15 = 3, so the loop below skips
    // three entries.
    if (!info) return std::string();
    HGLOBAL data = LoadResource(module, info);
    DWORD size = SizeofResource(module, info);
    const WCHAR* p = data ? static_cast<const WCHAR*>(LockResource(data)) : nullptr;
    if (!p) return std::string();
    const size_t units = size / sizeof(WCHAR);
    size_t pos = 0;
    for (UINT i = 0; i < (id & 15); ++i) {
        if (pos >= units) return std::string();
        // Skips one entry: its count plus one unit for the count itself.
        pos += 1 + static_cast<size_t>(p[pos]);
    }
    if (pos >= units) return std::string();
    size_t length = p[pos];
    ++pos;
    // A zero length counts as missing, and the bound keeps the read inside the resource.
    if (length == 0 || length > units - pos) return std::string();
    const int wide = static_cast<int>(length);
    int bytes = WideCharToMultiByte(CP_ACP, 0, p + pos, wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::vector<char> text(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_ACP, 0, p + pos, wide, text.data(), bytes, nullptr, nullptr);
    return std::string(text.data(), text.size());
}
