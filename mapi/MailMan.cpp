/*
 * Wraps a Simple MAPI library loaded at run time. The constructor binds the entry points by name,
 * Logon and Logoff pass one session handle through, and Send builds one message per address from
 * writable copies of the text. Each call first checks that the library is loaded, which holds only
 * when both logon and send were found.
 */
#include "mapi/MailMan.h"

#include <string>
#include <vector>

MailMan::MailMan(const char* library)
    : m_session(0),
      m_logon(nullptr),
      m_findNext(nullptr),
      m_readMail(nullptr),
      m_logoff(nullptr),
      m_details(nullptr),
      m_freeBuffer(nullptr),
      m_sendMail(nullptr),
      m_library(library) {
    if (!m_library.IsLoaded()) return;
    m_library.Bind(m_logon, "MAPILogon");
    m_library.Bind(m_findNext, "MAPIFindNext");
    m_library.Bind(m_readMail, "MAPIReadMail");
    m_library.Bind(m_logoff, "MAPILogoff");
    m_library.Bind(m_details, "MAPIDetails");
    m_library.Bind(m_freeBuffer, "MAPIFreeBuffer");
    m_library.Bind(m_sendMail, "MAPISendMail");
    // Only logon and send are required; the other entry points may stay null, which is why Logoff
    // checks m_logoff itself.
    if (!m_logon || !m_sendMail) {
        // Not a usable mail library: behave as if it could not be loaded.
        m_library.Free();
        m_logon = nullptr;
        m_findNext = nullptr;
        m_readMail = nullptr;
        m_logoff = nullptr;
        m_details = nullptr;
        m_freeBuffer = nullptr;
        m_sendMail = nullptr;
    }
}

MailMan::~MailMan() = default;

std::string MailMan::GetLibraryPath() const {
    if (!m_library.IsLoaded()) return std::string();
    char path[MAX_PATH * 2] = {};
    // n is the number of characters copied, so a failed call returns an empty string.
    DWORD n = ::GetModuleFileNameA(m_library.Module(), path, sizeof(path) - 1);
    return std::string(path, n);
}

int MailMan::Logon() {
    if (!m_library.IsLoaded()) return kNoLibrary;
    // Writable one-byte empty strings are passed because the entry point takes LPSTR; kLogonUi
    // lets the library show its logon interface.
    char profile[1] = {0};
    char password[1] = {0};
    ULONG rc = m_logon(0, profile, password, simplemapi::kLogonUi, 0, &m_session);
    return rc == simplemapi::kSuccess ? kLogonOk : kLogonFailed;
}

void MailMan::Logoff() {
    if (m_library.IsLoaded() && m_logoff) m_logoff(m_session, 0, 0, 0);
}

std::vector<std::string> MailMan::SplitAddresses(const std::string& addresses) {
    std::vector<std::string> result;
    std::string rest = addresses;
    for (;;) {
        size_t semi = rest.find(';');
        // For example, "a@x;b@y" gives "SMTP:a@x" and "SMTP:b@y". An empty string still gives one
        // "SMTP:" entry, and spaces around the parts are kept.
        std::string current = semi == std::string::npos ? rest : rest.substr(0, semi);
        result.push_back("SMTP:" + current);
        if (semi == std::string::npos) break;
        rest.erase(0, semi + 1);
    }
    return result;
}

bool MailMan::Send(const std::string& recipientName, const std::string& addresses, const std::string& subject,
                   const std::string& body) {
    // Without the library there is nothing to send with; the caller decides
    // what the user hears of it (a box here would stack up on every alert).
    if (!m_library.IsLoaded()) return false;
    // The library takes non-const strings; give it private copies.
    std::vector<char> name(recipientName.begin(), recipientName.end());
    // The trailing '\0' makes data() a C string. These vectors outlive every call below, so the
    // pointers placed in recip and message stay valid.
    name.push_back('\0');
    std::vector<char> subj(subject.begin(), subject.end());
    subj.push_back('\0');
    std::vector<char> note(body.begin(), body.end());
    note.push_back('\0');

    for (const std::string& address : SplitAddresses(addresses)) {
        std::vector<char> addr(address.begin(), address.end());
        addr.push_back('\0');

        // Each address gets its own message with exactly one To recipient; all share the display
        // name, subject and text.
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
    // True even when every send failed, since the results of m_sendMail are ignored.
    return true;
}
