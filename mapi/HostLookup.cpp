// Name lookup with a time limit: gethostbyname has none, so it runs on a
// helper thread that the caller stops waiting for. The helper keeps the module
// that holds this code loaded until it has finished.
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "mapi/ModuleRef.h"
#include "mapi/SmtpClient.h"
#include "Include/win/Handles.h"

namespace {

struct Lookup {
    LONG references = 2;  // the caller and the helper
    std::string host;
    unsigned long address = INADDR_NONE;
    HMODULE module = nullptr;
};

void Release(Lookup* lookup) {
    if (::InterlockedDecrement(&lookup->references) == 0) delete lookup;
}

DWORD WINAPI LookupThread(LPVOID param) {
    Lookup* lookup = static_cast<Lookup*>(param);
    hostent* host = ::gethostbyname(lookup->host.c_str());
    if (host && host->h_addrtype == AF_INET && host->h_addr_list[0])
        std::memcpy(&lookup->address, host->h_addr_list[0], sizeof(lookup->address));
    HMODULE module = lookup->module;
    Release(lookup);
    if (module) ::FreeLibraryAndExitThread(module, 0);
    return 0;
}

}  // namespace

HMODULE ModuleOf(const void* address) {
    MEMORY_BASIC_INFORMATION info = {};
    if (!::VirtualQuery(address, &info, sizeof(info))) return nullptr;
    return static_cast<HMODULE>(info.AllocationBase);
}

HMODULE ReferenceModuleOf(const void* address) {
    char path[MAX_PATH * 2] = {};
    HMODULE module = ModuleOf(address);
    if (!module || !::GetModuleFileNameA(module, path, sizeof(path) - 1)) return nullptr;
    return ::LoadLibraryA(path);
}

bool ResolveHost(const std::string& host, unsigned timeoutMs, unsigned long* address) {
    *address = ::inet_addr(host.c_str());
    if (*address != INADDR_NONE) return true;
    if (host.empty() || host.size() > 253) return false;
    Lookup* lookup = new Lookup();
    lookup->host = host;
    win::AutoModule reference(ReferenceModuleOf(reinterpret_cast<const void*>(&LookupThread)));
    lookup->module = reference;
    DWORD id;
    const win::AutoHandle thread(::CreateThread(nullptr, 0, &LookupThread, lookup, 0, &id));
    if (!thread.IsValid()) {
        delete lookup;
        return false;
    }
    reference.Release();  // the helper gives it back as it ends
    const bool done = ::WaitForSingleObject(thread, timeoutMs) == WAIT_OBJECT_0;
    if (done) *address = lookup->address;
    Release(lookup);
    return done && *address != INADDR_NONE;
}
