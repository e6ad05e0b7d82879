#include <doctest/doctest.h>

#include <fstream>
#include <sstream>

#include "Include/MailMan.h"
#include "MapiFixture.h"
#include "SmtpClient.h"
#include "SmtpSettings.h"
#include "SmtpSink.h"
#include "mapi/SimpleMapi.h"

using namespace simplemapi;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The library's own entry points, for their result codes.
struct Library {
    HMODULE module = ::LoadLibraryA("MAPI32.DLL");
    ~Library() {
        if (module) ::FreeLibrary(module);
    }
    ULONG Send(const char* address, const char* name = "VGA Warning", const char* subject = "s",
               const char* body = "b") {
        auto fn = reinterpret_cast<SendMailFn>(reinterpret_cast<void*>(::GetProcAddress(module, "MAPISendMail")));
        RecipDesc r = {0, kTo, const_cast<LPSTR>(name), const_cast<LPSTR>(address), 0, nullptr};
        Message m = {};
        m.subject = const_cast<LPSTR>(subject);
        m.noteText = const_cast<LPSTR>(body);
        m.recipCount = 1;
        m.recips = &r;
        return fn(0, 0, &m, kLogonUi, 0);
    }
};

bool SawLine(const SmtpSink& sink, const std::string& prefix) {
    for (const std::string& l : sink.Lines())
        if (l.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

}  // namespace

TEST_CASE("the mail library beside the program answers, not the system's") {
    MapiIniGuard guard;
    WriteMapiIni(0);
    MailMan mail;
    REQUIRE(mail.IsLoaded());
    CHECK(Lower(mail.GetLibraryPath()) == Lower(ProgramDirectory() + "MAPI32.DLL"));
    // Wine names its own library by the same path when it prefers it, so the
    // answer tells: without a server ours refuses the logon, Wine's accepts.
    CHECK(mail.Logon() == MailMan::kLogonFailed);
    mail.Logoff();
}

TEST_CASE("logon needs a server that greets") {
    MapiIniGuard guard;
    SUBCASE("a server that greets") {
        SmtpSink sink;
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port());
        MailMan mail;
        CHECK(mail.Logon() == MailMan::kLogonOk);
        CHECK(sink.WaitForSessions(1, 5000));
        CHECK(sink.Connections() == 1);
        CHECK(SawLine(sink, "QUIT"));
        mail.Logoff();
    }
    SUBCASE("no sender address") {
        SmtpSink sink;
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port(), nullptr);
        CHECK(MailMan().Logon() == MailMan::kLogonFailed);
        CHECK(sink.Connections() == 0);
    }
    SUBCASE("a server that refuses") {
        SmtpSink sink(SmtpSink::kRefuse);
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port());
        CHECK(MailMan().Logon() == MailMan::kLogonFailed);
    }
    SUBCASE("a server that never answers: the logon gives up") {
        SmtpSink sink(SmtpSink::kSilent);
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port());
        CHECK(MailMan().Logon() == MailMan::kLogonFailed);
        CHECK(sink.Connections() == 1);
    }
    SUBCASE("nothing listens on the port") {
        unsigned short port;
        {
            SmtpSink gone;
            REQUIRE(gone.Start());
            port = gone.Port();
        }
        WriteMapiIni(port);
        CHECK(MailMan().Logon() == MailMan::kLogonFailed);
    }
    SUBCASE("a server name that does not resolve") {
        WriteMapiIni(25, "alerts@x.test", 1, "no-such-host.invalid");
        CHECK(MailMan().Logon() == MailMan::kLogonFailed);
    }
}

TEST_CASE("one message per address, in order, with display name, subject and body") {
    MapiIniGuard guard;
    SmtpSink sink;
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    MailMan mail;
    REQUIRE(mail.Logon() == MailMan::kLogonOk);
    std::string body = "2005/06/09, 14:03:22, GPU Temp abnormal!, GPU Temp :  96";
    CHECK(mail.Send("VGA Warning", "a@x.test;b@y.test", "VGA Hardware Alert: PC1", body));
    REQUIRE(sink.WaitForSessions(3, 5000));
    auto mails = sink.Mails();
    REQUIRE(mails.size() == 2);
    const char* expected[] = {"a@x.test", "b@y.test"};
    for (int i = 0; i < 2; ++i) {
        CAPTURE(i);
        CHECK(mails[i].from == "alerts@x.test");
        REQUIRE(mails[i].rcpts.size() == 1);
        CHECK(mails[i].rcpts[0] == expected[i]);
        CHECK(mails[i].Header("To") == std::string("\"VGA Warning\" <") + expected[i] + ">");
        CHECK(mails[i].Header("Subject") == "VGA Hardware Alert: PC1");
        CHECK(mails[i].Header("From") == "<alerts@x.test>");
        CHECK_FALSE(mails[i].Header("Date").empty());
        CHECK(mails[i].Header("Message-ID").find("@x.test>") != std::string::npos);
        CHECK(mails[i].Body() == body + "\r\n");
    }
    CHECK(mails[0].Header("Message-ID") != mails[1].Header("Message-ID"));
}

TEST_CASE("a trailing ';' sends one more message to 'SMTP:' alone, which the library refuses") {
    MapiIniGuard guard;
    SmtpSink sink;
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    CHECK(MailMan().Send("VGA Warning", "a@x.test;", "s", "b"));
    CHECK(sink.WaitForSessions(1, 5000));
    CHECK(sink.Mails().size() == 1);
    Library lib;
    CHECK(lib.Send("SMTP:") == kInvalidRecips);
    CHECK(lib.Send("") == kInvalidRecips);
    CHECK(sink.Connections() == 1);
}

TEST_CASE("line breaks never make extra commands or headers") {
    MapiIniGuard guard;
    SmtpSink sink;
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    Library lib;
    CHECK(lib.Send("SMTP:a@x.test\r\nRCPT TO:<evil@x.test>") == kInvalidRecips);
    CHECK(lib.Send("SMTP:a@x.test\nDATA") == kInvalidRecips);
    CHECK(sink.Connections() == 0);

    CHECK(lib.Send("SMTP:a@x.test", "VGA\r\nBcc: evil@x.test", "Alert\r\nBcc: evil@x.test\r\n\r\nbody",
                   ".\r\nMAIL FROM:<evil@x.test>\r\n.") == kSuccess);
    REQUIRE(sink.WaitForSessions(1, 5000));
    auto mails = sink.Mails();
    REQUIRE(mails.size() == 1);
    CHECK(mails[0].rcpts == std::vector<std::string>{"a@x.test"});
    CHECK(mails[0].Header("Bcc").empty());
    CHECK(mails[0].Header("Subject") == "Alert  Bcc: evil@x.test    body");
    CHECK(mails[0].Header("To") == "\"VGA  Bcc: evil@x.test\" <a@x.test>");
    // The body arrives whole, its lone dots included.
    CHECK(mails[0].Body() == ".\r\nMAIL FROM:<evil@x.test>\r\n.\r\n");
    CHECK_FALSE(SawLine(sink, "MAIL FROM:<evil"));
}

TEST_CASE("send failures come back as MAPI failure codes; the sender ignores them") {
    MapiIniGuard guard;
    Library lib;
    SUBCASE("no server configured") {
        WriteMapiIni(0);
        CHECK(lib.Send("SMTP:a@x.test") == kLoginFailure);
    }
    SUBCASE("recipient refused") {
        SmtpSink sink(SmtpSink::kRejectRcpt);
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port());
        CHECK(lib.Send("SMTP:a@x.test") == kFailure);
        CHECK(MailMan().Send("VGA Warning", "a@x.test", "s", "b"));
        CHECK(sink.Mails().empty());
    }
    SUBCASE("a server that hangs") {
        SmtpSink sink(SmtpSink::kSilent);
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port());
        CHECK(lib.Send("SMTP:a@x.test") == kNetworkFailure);
        CHECK(MailMan().Send("VGA Warning", "a@x.test;b@x.test", "s", "b"));
        CHECK(sink.Connections() == 3);
    }
    SUBCASE("attachments and bad recipient classes") {
        SmtpSink sink;
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port());
        auto fn = reinterpret_cast<SendMailFn>(reinterpret_cast<void*>(::GetProcAddress(lib.module, "MAPISendMail")));
        CHECK(fn(0, 0, nullptr, 0, 0) == kInvalidMessage);
        RecipDesc r = {0, kOrig, nullptr, const_cast<LPSTR>("SMTP:a@x.test"), 0, nullptr};
        Message m = {};
        m.recipCount = 1;
        m.recips = &r;
        CHECK(fn(0, 0, &m, 0, 0) == kBadRecipType);
        r.recipClass = kTo;
        FileDesc file = {};
        m.fileCount = 1;
        m.files = &file;
        CHECK(fn(0, 0, &m, 0, 0) == kNotSupported);
        m.fileCount = 0;
        m.recipCount = 0;
        CHECK(fn(0, 0, &m, 0, 0) == kInvalidRecips);
        CHECK(sink.Connections() == 0);
    }
}

TEST_CASE("reading mail is not supported") {
    Library lib;
    REQUIRE(lib.module);
    auto findNext = reinterpret_cast<FindNextFn>(reinterpret_cast<void*>(::GetProcAddress(lib.module, "MAPIFindNext")));
    auto readMail = reinterpret_cast<ReadMailFn>(reinterpret_cast<void*>(::GetProcAddress(lib.module, "MAPIReadMail")));
    auto details = reinterpret_cast<DetailsFn>(reinterpret_cast<void*>(::GetProcAddress(lib.module, "MAPIDetails")));
    auto freeBuffer = reinterpret_cast<FreeBufferFn>(reinterpret_cast<void*>(::GetProcAddress(lib.module, "MAPIFreeBuffer")));
    REQUIRE((findNext && readMail && details && freeBuffer));
    char id[512] = {};
    CHECK(findNext(0, 0, nullptr, nullptr, 0, 0, id) == kNotSupported);
    Message* msg = reinterpret_cast<Message*>(&id);
    CHECK(readMail(0, 0, id, 0, 0, &msg) == kNotSupported);
    CHECK(msg == nullptr);
    CHECK(details(0, 0, nullptr, 0, 0) == kNotSupported);
    CHECK(freeBuffer(nullptr) == kSuccess);
}

TEST_CASE("login: the password is kept protected and sent only to the server") {
    MapiIniGuard guard;
    SmtpSink sink(SmtpSink::kAccept, true);
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    std::string ini = MapiIniPath();
    ::WritePrivateProfileStringA("SMTP", "User", "monitor", ini.c_str());
    REQUIRE(SmtpSettings::StorePassword(ini, "s3cret-Pass"));
    {
        std::ifstream in(ini.c_str(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        CHECK(text.str().find("s3cret") == std::string::npos);
        CHECK(text.str().find("Password=") != std::string::npos);
    }
    SmtpSettings settings = SmtpSettings::Load(ini);
    std::string clear;
    REQUIRE(SmtpSettings::UnprotectPassword(settings.protectedPassword, clear));
    CHECK(clear == "s3cret-Pass");
    CHECK_FALSE(SmtpSettings::UnprotectPassword("00FF", clear));
    CHECK_FALSE(SmtpSettings::UnprotectPassword("not hex", clear));

    CHECK(MailMan().Send("VGA Warning", "a@x.test", "s", "b"));
    REQUIRE(sink.WaitForSessions(1, 5000));
    auto mails = sink.Mails();
    REQUIRE(mails.size() == 1);
    CHECK(mails[0].auth == "AUTH PLAIN " + Base64(std::string("\0monitor\0s3cret-Pass", 20)));

    // A password that cannot be read back: no login, no mail.
    ::WritePrivateProfileStringA("SMTP", "Password", "0011", ini.c_str());
    Library lib;
    CHECK(lib.Send("SMTP:a@x.test") == kFailure);
    CHECK(sink.Mails().size() == 1);
}

// Run by the fallback script from a folder without our library.
TEST_CASE("without a mail library beside the program the system's is bound by name" * doctest::skip()) {
    REQUIRE(::GetFileAttributesA((ProgramDirectory() + "MAPI32.DLL").c_str()) == INVALID_FILE_ATTRIBUTES);
    MailMan mail;
    REQUIRE(mail.IsLoaded());
    std::string path = Lower(mail.GetLibraryPath());
    CHECK(path.find(Lower(ProgramDirectory())) == std::string::npos);
    CHECK(path.find("mapi32.dll") != std::string::npos);
    MESSAGE("bound ", mail.GetLibraryPath(), ", logon result ", mail.Logon());
    mail.Logoff();
}
