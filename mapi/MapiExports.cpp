// The Simple MAPI entry points of the SMTP mail library. Logon only checks
// the settings; MAPISendMail checks its arguments, hands one message per
// recipient to the sending queue and returns at once; MAPILogoff flushes the
// queue for a few seconds at most. Reading mail is not supported.
#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "mapi/DeliveryLog.h"
#include "mapi/MailQueue.h"
#include "mapi/SimpleMapi.h"
#include "mapi/SmtpMessage.h"
#include "mapi/SmtpSettings.h"

using namespace simplemapi;

namespace {

HINSTANCE g_module = nullptr;
// How long MAPILogoff waits for the queue to empty.
const DWORD kFlushMs = 4000;

std::string LibraryFolder() {
    char path[MAX_PATH * 2] = {};
    DWORD n = ::GetModuleFileNameA(g_module, path, sizeof(path) - 1);
    std::string p(path, n);
    size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string SettingsBeside() { return LibraryFolder() + "MAPI32.ini"; }

SmtpSettings LoadSettings() { return SmtpSettings::LoadFor(SettingsBeside()); }

// One queue for the process, made on first use and kept until the end (its
// worker may outlive a FreeLibrary of the caller).
MailQueue& Queue() {
    static MailQueue* queue = new MailQueue(SettingsBeside(), DeliveryLog::DefaultPath(LibraryFolder()));
    return *queue;
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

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
    std::string problem = LoadSettings().Problem();
    if (!problem.empty()) {
        DeliveryLog(Queue().LogPath()).Write("-", "logon refused", "settings: " + problem);
        return kLoginFailure;
    }
    if (session) *session = 1;
    return kSuccess;
}

ULONG WINAPI MAPILogoff(LHandle, ULONG_PTR, ULONG, ULONG) {
    Queue().Flush(kFlushMs);
    return kSuccess;
}

ULONG WINAPI MAPISendMail(LHandle, ULONG_PTR, Message* message, ULONG, ULONG) {
    if (!message) return kInvalidMessage;
    if (message->fileCount != 0) return kNotSupported;
    if (message->recipCount == 0 || !message->recips) return kInvalidRecips;

    std::vector<OutgoingMail> mails;
    for (ULONG i = 0; i < message->recipCount; ++i) {
        const RecipDesc& r = message->recips[i];
        if (r.recipClass != kTo && r.recipClass != kCc && r.recipClass != kBcc) return kBadRecipType;
        std::string address = smtpmessage::Trim(smtpmessage::StripSmtpPrefix(smtpmessage::Trim(Text(r.address))));
        if (!smtpmessage::IsValidAddress(address)) {
            DeliveryLog(Queue().LogPath()).Write(address, "not sent", "invalid address");
            return kInvalidRecips;
        }
        OutgoingMail mail;
        mail.to = address;
        mail.name = Text(r.name);
        mail.subject = Text(message->subject);
        mail.body = Text(message->noteText);
        mails.push_back(mail);
    }

    SmtpSettings settings = LoadSettings();
    if (!settings.Problem().empty()) return kLoginFailure;
    ULONG result = kSuccess;
    for (const OutgoingMail& mail : mails)
        if (!Queue().Enqueue(mail, settings.minIntervalSeconds * 1000u)) result = kInsufficientMemory;
    return result;
}

ULONG WINAPI MAPIFindNext(LHandle, ULONG_PTR, LPSTR, LPSTR, ULONG, ULONG, LPSTR) { return kNotSupported; }

ULONG WINAPI MAPIReadMail(LHandle, ULONG_PTR, LPSTR, ULONG, ULONG, Message** message) {
    if (message) *message = nullptr;
    return kNotSupported;
}

ULONG WINAPI MAPIDetails(LHandle, ULONG_PTR, RecipDesc*, ULONG, ULONG) { return kNotSupported; }

// Nothing this library hands out needs freeing.
ULONG WINAPI MAPIFreeBuffer(LPVOID) { return kSuccess; }

}  // extern "C"
