/*
 * Wraps a Simple MAPI mail library loaded at run time. The constructor loads the named library and
 * looks up its functions; a library lacking logon or send is unloaded, so every later call sees no
 * library. Logon keeps its session handle for Logoff, while Send works without that session. Send
 * splits a semicolon-separated address list and sends one single-recipient message per address.
 */
#include "MailMan.h"

#include <string>
#include <vector>

namespace {

// Casts through void* so the function address can become the wanted function pointer type; a
// missing export gives null.
template <typename Fn>
Fn Lookup(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

MailMan::MailMan(const char* library)
    : m_session(0),
      m_logon(nullptr),
      m_findNext(nullptr),
      m_readMail(nullptr),
      m_logoff(nullptr),
      m_details(nullptr),
      m_freeBuffer(nullptr),
      m_sendMail(nullptr),
      m_library(::LoadLibraryA(library)) {
    // A failed load leaves m_library and every pointer null, and each method checks m_library
    // first.
    if (!m_library) return;
    m_logon = Lookup<simplemapi::LogonFn>(m_library, "MAPILogon");
    m_findNext = Lookup<simplemapi::FindNextFn>(m_library, "MAPIFindNext");
    m_readMail = Lookup<simplemapi::ReadMailFn>(m_library, "MAPIReadMail");
    m_logoff = Lookup<simplemapi::LogoffFn>(m_library, "MAPILogoff");
    m_details = Lookup<simplemapi::DetailsFn>(m_library, "MAPIDetails");
    m_freeBuffer = Lookup<simplemapi::FreeBufferFn>(m_library, "MAPIFreeBuffer");
    m_sendMail = Lookup<simplemapi::SendMailFn>(m_library, "MAPISendMail");
    if (!m_logon || !m_sendMail) {
        // Not a usable mail library: behave as if it could not be loaded.
        ::FreeLibrary(m_library);
        m_library = nullptr;
        m_logon = nullptr;
        m_findNext = nullptr;
        m_readMail = nullptr;
        m_logoff = nullptr;
        m_details = nullptr;
        m_freeBuffer = nullptr;
        m_sendMail = nullptr;
    }
}

MailMan::~MailMan() {
    if (m_library) ::FreeLibrary(m_library);
}

std::string MailMan::GetLibraryPath() const {
    if (!m_library) return std::string();
    char path[MAX_PATH * 2] = {};
    // Reading one byte short of the zeroed buffer keeps the text terminated even when the path is
    // cut; n is the count copied, so the string takes exactly that many bytes.
    DWORD n = ::GetModuleFileNameA(m_library, path, sizeof(path) - 1);
    return std::string(path, n);
}

int MailMan::Logon() {
    if (!m_library) return kNoLibrary;
    // Empty profile and password go in as writable one-byte buffers; m_session receives the handle
    // that Logoff later passes back.
    char profile[1] = {0};
    char password[1] = {0};
    ULONG rc = m_logon(0, profile, password, simplemapi::kLogonUi, 0, &m_session);
    return rc == simplemapi::kSuccess ? kLogonOk : kLogonFailed;
}

void MailMan::Logoff() {
    // m_logoff is optional: a library without MAPILogoff still loads, so it is checked here as
    // well.
    if (m_library && m_logoff) m_logoff(m_session, 0, 0, 0);
}

// Splits on each ';' and prefixes every piece with SMTP: without trimming, so "a@x;b@y" gives
// "SMTP:a@x" and "SMTP:b@y".
std::vector<std::string> MailMan::SplitAddresses(const std::string& addresses) {
    std::vector<std::string> result;
    std::string rest = addresses;
    for (;;) {
        size_t semi = rest.find(';');
        std::string current = semi == std::string::npos ? rest : rest.substr(0, semi);
        result.push_back("SMTP:" + current);
        if (semi == std::string::npos) break;
        rest.erase(0, semi + 1);
    }
    return result;
}

bool MailMan::Send(const std::string& recipientName, const std::string& addresses,
                   const std::string& subject, const std::string& body) {
    // Without the library there is nothing to send with; the caller decides
    // what the user hears of it (a box here would stack up on every alert).
    if (!m_library) return false;
    // The library takes non-const strings; give it private copies.
    std::vector<char> name(recipientName.begin(), recipientName.end());
    name.push_back('\0');
    std::vector<char> subj(subject.begin(), subject.end());
    subj.push_back('\0');
    std::vector<char> note(body.begin(), body.end());
    note.push_back('\0');

    // One message per address, each with the same name, subject and text, so every recipient gets
    // a separate copy showing only their own address.
    for (const std::string& address : SplitAddresses(addresses)) {
        std::vector<char> addr(address.begin(), address.end());
        addr.push_back('\0');

        // Rebuilt for each address, since recip points into addr, which lives only for this
        // iteration.
        simplemapi::RecipDesc recip = {};
        recip.reserved = 0;
        recip.recipClass = simplemapi::kTo;
        recip.name = name.data();
        recip.address = addr.data();
        recip.entryIdSize = 0;
        recip.entryId = nullptr;

        simplemapi::Message message = {};
        message.reserved = 0;
        message.subject = subj.data();
        message.noteText = note.data();
        message.messageType = nullptr;
        message.dateReceived = nullptr;
        message.conversationId = nullptr;
        message.flags = 0;
        message.originator = nullptr;
        message.recipCount = 1;
        message.recips = &recip;
        message.fileCount = 0;
        message.files = nullptr;

        // Session 0: the library uses or opens a shared session. Failures
        // are not reported to the user.
        m_sendMail(0, 0, &message, simplemapi::kLogonUi, 0);
    }
    // True once every address has been handed over, whatever the library answered for each.
    return true;
}

