// Run by e2e_tls_mail.sh, which starts the TLS sink, makes the test authority and
// hands both over through the environment.
#include <doctest/doctest.h>

#include <windows.h>
#include <wincrypt.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mapi/MailMan.h"
#include "MapiFixture.h"
#include "Include/win/Handles.h"

namespace {

// A missing variable gives 0, and one too long gives the needed size, which is not below the
// buffer. Both cases return an empty string.
std::string Env(const char* name) {
    char value[1024] = {};
    DWORD n = ::GetEnvironmentVariableA(name, value, sizeof(value));
    return n && n < sizeof(value) ? std::string(value, n) : std::string();
}

// The test authority becomes one of the machine's trusted roots.
bool TrustTestAuthority(const std::string& derPath) {
    std::string der = ReadFile(derPath);
    if (der.empty()) return false;
    HCERTSTORE root = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "Root");
    if (!root) return false;
    BOOL ok =
        ::CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                           static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    ::CertCloseStore(root, 0);
    return ok != FALSE;
}

// The mails the sink accepted (with its X-Sink-* lines first).
std::vector<std::string> SinkMails() {
    std::vector<std::string> mails;
    std::string dir = Env("TLS_SINK_DIR");
    WIN32_FIND_DATAA found;
    // AutoFind closes the search handle. With no .eml files, or no directory, the list stays
    // empty.
    const win::AutoFind find(::FindFirstFileA((dir + "\\*.eml").c_str(), &found));
    if (!find.IsValid()) return mails;
    // A do-while is used because FindFirstFileA has already filled in the first match.
    do mails.push_back(ReadFile(dir + "\\" + found.cFileName));
    while (::FindNextFileA(find, &found));
    return mails;
}

// The whole header line, CRLF included, must match, so an address is never found as part of a
// longer one.
std::string MailTo(const std::string& rcpt) {
    for (const std::string& m : SinkMails())
        if (m.find("X-Sink-Rcpt: " + rcpt + "\r\n") != std::string::npos) return m;
    return std::string();
}

}  // namespace

TEST_CASE("TLS: delivered through STARTTLS and implicit TLS; a doubtful server is refused" * doctest::skip()) {
    REQUIRE(TrustTestAuthority(Env("TLS_CA")));
    MapiIniGuard guard;
    struct Row {
        const char* rcpt;
        const char* server;
        const char* listener;
        const char* security;
        bool delivered;
        const char* logged;
    } rows[] = {
        {"starttls@x.test", "localhost", "TLS_PORT_STARTTLS", "starttls", true, "sent  250 queued"},
        {"implicit@x.test", "localhost", "TLS_PORT_TLS", "tls", true, "sent  250 queued"},
        {"wrong-name@x.test", "127.0.0.1", "TLS_PORT_TLS", "tls", false,
         "refused  certificate does not name the server"},
        {"untrusted@x.test", "localhost", "TLS_PORT_UNTRUSTED", "tls", false, "refused  certificate not trusted"},
        {"no-starttls@x.test", "localhost", "TLS_PORT_NOSTARTTLS", "starttls", false,
         "refused  the server offers no STARTTLS"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.rcpt);
        int port = std::atoi(Env(row.listener).c_str());
        REQUIRE(port > 0);
        WriteMapiIni(static_cast<unsigned short>(port), "alerts@x.test", 20, row.server, row.security);
        std::string ini = MapiIniPath();
        ::WritePrivateProfileStringA("SMTP", "User", "monitor", ini.c_str());
        REQUIRE(SmtpSettings::StorePassword(ini, "s3cret-Pass"));
        MailMan mail;
        REQUIRE(mail.Logon() == MailMan::kLogonOk);
        CHECK(mail.Send("VGA Warning", row.rcpt, "VGA Hardware Alert: PC1", "record"));
        CHECK(WaitForLog(std::string(row.rcpt) + "  " + row.logged, 120000));
        mail.Logoff();
        std::string got = MailTo(row.rcpt);
        if (row.delivered) {
            REQUIRE_FALSE(got.empty());
            // The sink's own header lines show that the mail came over TLS and carried a login.
            CHECK(got.find("X-Sink-Tls: yes\r\n") != std::string::npos);
            CHECK(got.find("X-Sink-Auth: AUTH PLAIN ") != std::string::npos);
            CHECK(got.find("Subject: VGA Hardware Alert: PC1\r\n") != std::string::npos);
        } else {
            CHECK(got.empty());
        }
    }
    // The server without STARTTLS never saw the login.
    std::string commands = ReadFile(Env("TLS_SINK_DIR") + "\\commands.log");
    // On neither STARTTLS listener did AUTH or MAIL arrive over a plain connection, so the login
    // was only ever sent after TLS. The last check also matches the "nostarttls" lines.
    CHECK(commands.find("nostarttls plain AUTH") == std::string::npos);
    CHECK(commands.find("nostarttls plain MAIL") == std::string::npos);
    CHECK(commands.find("starttls plain AUTH") == std::string::npos);
}
