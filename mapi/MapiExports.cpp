// The Simple MAPI entry points of the SMTP mail library. Logon checks that
// the configured server answers; every message goes out over SMTP, one
// message per recipient. Reading mail is not supported.
#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "SimpleMapi.h"
#include "SmtpClient.h"
#include "SmtpMessage.h"
#include "SmtpSettings.h"

using namespace simplemapi;

namespace {

HINSTANCE g_module = nullptr;
LONG g_messageCounter = 0;

std::string SettingsPath() {
    char path[MAX_PATH * 2] = {};
    DWORD n = ::GetModuleFileNameA(g_module, path, sizeof(path) - 1);
    std::string p(path, n);
    size_t slash = p.find_last_of("\\/");
    p = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    return p + "MAPI32.ini";
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

std::string MessageId(const std::string& from) {
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    char buf[96];
    wsprintfA(buf, "%08lX%08lX.%lu.%lu", ft.dwHighDateTime, ft.dwLowDateTime, ::GetCurrentProcessId(),
              static_cast<unsigned long>(::InterlockedIncrement(&g_messageCounter)));
    return std::string(buf) + "@" + smtpmessage::DomainOf(from);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        ::DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

ULONG WINAPI MAPILogon(ULONG_PTR, LPSTR, LPSTR, ULONG, ULONG, LHandle* session) {
    if (session) *session = 0;
    SmtpSettings settings = SmtpSettings::Load(SettingsPath());
    if (!settings.IsConfigured()) return kLoginFailure;
    SmtpClient client(settings);
    if (!client.Open()) return kLoginFailure;
    client.Quit();
    if (session) *session = 1;
    return kSuccess;
}

ULONG WINAPI MAPILogoff(LHandle, ULONG_PTR, ULONG, ULONG) { return kSuccess; }

ULONG WINAPI MAPISendMail(LHandle, ULONG_PTR, Message* message, ULONG, ULONG) {
    if (!message) return kInvalidMessage;
    if (message->fileCount != 0) return kNotSupported;
    if (message->recipCount == 0 || !message->recips) return kInvalidRecips;

    struct Target {
        std::string address;
        std::string name;
    };
    std::vector<Target> targets;
    for (ULONG i = 0; i < message->recipCount; ++i) {
        const RecipDesc& r = message->recips[i];
        if (r.recipClass != kTo && r.recipClass != kCc && r.recipClass != kBcc) return kBadRecipType;
        std::string address = smtpmessage::StripSmtpPrefix(Text(r.address));
        if (!smtpmessage::IsValidAddress(address)) return kInvalidRecips;
        targets.push_back({address, Text(r.name)});
    }

    SmtpSettings settings = SmtpSettings::Load(SettingsPath());
    if (!settings.IsConfigured()) return kLoginFailure;

    ULONG result = kSuccess;
    for (const Target& t : targets) {
        smtpmessage::Fields fields;
        fields.from = settings.from;
        fields.to = t.address;
        fields.displayName = t.name;
        fields.subject = Text(message->subject);
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        fields.date = smtpmessage::FormatDate(now, smtpmessage::LocalBiasMinutes());
        fields.messageId = MessageId(settings.from);
        std::string data = smtpmessage::BuildMessage(fields, Text(message->noteText));

        SmtpClient client(settings);
        bool sent = client.Open() && client.Hello() && client.SendMessage(t.address, data);
        int code = client.LastCode();
        client.Quit();
        if (!sent && result == kSuccess) result = code == 0 ? kNetworkFailure : kFailure;
    }
    return result;
}

ULONG WINAPI MAPIFindNext(LHandle, ULONG_PTR, LPSTR, LPSTR, ULONG, ULONG, LPSTR) {
    return kNotSupported;
}

ULONG WINAPI MAPIReadMail(LHandle, ULONG_PTR, LPSTR, ULONG, ULONG, Message** message) {
    if (message) *message = nullptr;
    return kNotSupported;
}

ULONG WINAPI MAPIDetails(LHandle, ULONG_PTR, RecipDesc*, ULONG, ULONG) {
    return kNotSupported;
}

// Nothing this library hands out needs freeing.
ULONG WINAPI MAPIFreeBuffer(LPVOID) { return kSuccess; }

}  // extern "C"
