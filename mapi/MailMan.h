// Sends plain-text mail alerts through the system's Simple MAPI library
// ("MAPI32.DLL", bound by name at run time). It keeps no mail settings of its
// own: the library behind it does the delivery.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

#include "mapi/SimpleMapi.h"
#include "Include/win/SystemImport.h"

class MailMan {
public:
    // Results of Logon.
    enum { kLogonOk = 0, kLogonFailed = 1, kNoLibrary = 2 };

    // Loads the library and looks up its entry points. Never fails: a missing
    // library (or one without the logon and send calls) leaves it unloaded.
    explicit MailMan(const char* library = "MAPI32.DLL");
    virtual ~MailMan();

    bool IsLoaded() const { return m_library.IsLoaded(); }
    // Full path of the library that was bound; empty when none.
    std::string GetLibraryPath() const;

    // kNoLibrary when the library is not loaded, kLogonOk when the mail
    // system accepted the logon, kLogonFailed otherwise.
    int Logon();
    void Logoff();

    // One message per address in `addresses` (separated by ";"), each to the
    // display name `recipientName`. Send results are not reported. False only
    // when the library is not loaded.
    virtual bool Send(const std::string& recipientName, const std::string& addresses, const std::string& subject,
                      const std::string& body);

    // The recipient addresses Send uses for `addresses`: "SMTP:" + each part
    // between ";", as typed; a trailing ";" gives a last "SMTP:" alone.
    static std::vector<std::string> SplitAddresses(const std::string& addresses);

private:
    MailMan(const MailMan&) = delete;
    MailMan& operator=(const MailMan&) = delete;

    // Session handle filled by Logon; pointer-sized, as the library writes it.
    simplemapi::LHandle m_session;
    simplemapi::LogonFn m_logon;
    simplemapi::FindNextFn m_findNext;
    simplemapi::ReadMailFn m_readMail;
    simplemapi::LogoffFn m_logoff;
    simplemapi::DetailsFn m_details;
    simplemapi::FreeBufferFn m_freeBuffer;
    simplemapi::SendMailFn m_sendMail;
    win::Library m_library;
};
