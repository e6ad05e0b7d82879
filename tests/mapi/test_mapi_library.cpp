/*
 * Exercises the mail library in two ways. MailMan loads it and calls logon, send and logoff, while
 * Library calls the exported MAPISendMail directly so that the raw result codes can be checked.
 * Each case writes its settings under MapiIniGuard and starts an SmtpSink when a server is needed.
 * It then checks what the sink received and what the delivery log says. Delivery runs on a worker,
 * so results are read only after WaitForLog sees the line or a Logoff has flushed the queue.
 * Settings loading, password protection and the log's size cap are also checked on their own.
 */
#include <doctest/doctest.h>

#include <fstream>
#include <sstream>

#include "mapi/MailMan.h"
#include "MapiFixture.h"
#include "mapi/SmtpClient.h"
#include "mapi/SmtpSettings.h"
#include "SmtpSink.h"
#include "mapi/SimpleMapi.h"
#include "Include/win/Handles.h"

using namespace simplemapi;

namespace {

// Lowercases byte by byte so that path comparisons ignore case. The cast to unsigned char keeps
// bytes above 127 from reaching tolower as negative values.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The library's own entry points, for their result codes.
struct Library {
    win::AutoModule module{::LoadLibraryA("MAPI32.DLL")};
    // Builds a one-recipient To message and calls MAPISendMail with session 0 and kLogonUi,
    // returning its code unchanged. The address goes in the recipient's address field, so callers
    // pass it with its SMTP: prefix. The const_casts only satisfy the API's non-const fields.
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

// True when any command line the sink recorded starts with prefix. compare on a line shorter than
// prefix returns nonzero, so a short line never matches.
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
    // The loaded library must be the copy in the program's own directory.
    CHECK(Lower(mail.GetLibraryPath()) == Lower(ProgramDirectory() + "MAPI32.DLL"));
    // Wine names its own library by the same path when it prefers it, so the
    // answer tells: without a server ours refuses the logon, Wine's accepts.
    CHECK(mail.Logon() == MailMan::kLogonFailed);
    mail.Logoff();
}

TEST_CASE("logon checks the settings only: the network is not needed") {
    MapiIniGuard guard;
    // Each row holds a label, the port (1 stands for the silent sink's port), the sender, the
    // server, the Security value, an optional User and the expected logon result. The first three
    // rows pass although no server could answer, which shows that logon does not connect.
    struct Row {
        const char* what;
        unsigned short port;
        const char* from;
        const char* server;
        const char* security;
        const char* user;
        int expected;
    } rows[] = {
        {"a server that never answers", 1, "alerts@x.test", "127.0.0.1", "none", nullptr, MailMan::kLogonOk},
        {"a server name that does not resolve", 25, "alerts@x.test", "no-such-host.invalid", "starttls", nullptr,
         MailMan::kLogonOk},
        {"implicit TLS with a login", 465, "alerts@x.test", "mail.x.test", "tls", "monitor", MailMan::kLogonOk},
        {"no sender address", 25, nullptr, "127.0.0.1", "none", nullptr, MailMan::kLogonFailed},
        {"a sender that is no address", 25, "alerts", "127.0.0.1", "none", nullptr, MailMan::kLogonFailed},
        {"no server", 0, "alerts@x.test", "127.0.0.1", "none", nullptr, MailMan::kLogonFailed},
        {"an unknown Security value", 25, "alerts@x.test", "127.0.0.1", "ssl3", nullptr, MailMan::kLogonFailed},
        {"a login in the clear", 25, "alerts@x.test", "127.0.0.1", "none", "monitor", MailMan::kLogonFailed},
    };
    SmtpSink silent(SmtpSink::kSilent);
    REQUIRE(silent.Start());
    for (const Row& row : rows) {
        CAPTURE(row.what);
        // Port 1 is swapped for the silent sink's real port, so the "never answers" row points at
        // a live socket that would count any connection.
        WriteMapiIni(row.port == 1 ? silent.Port() : row.port, row.from, 1, row.server, row.security);
        if (row.user) ::WritePrivateProfileStringA("SMTP", "User", row.user, MapiIniPath().c_str());
        MailMan mail;
        CHECK(mail.Logon() == row.expected);
        mail.Logoff();
    }
    // No row, valid or not, opened a connection, so logon only validates the settings.
    CHECK(silent.Connections() == 0);
    // A login in the clear only when allowed.
    WriteMapiIni(25, "alerts@x.test", 1, "127.0.0.1", "none");
    ::WritePrivateProfileStringA("SMTP", "User", "monitor", MapiIniPath().c_str());
    ::WritePrivateProfileStringA("SMTP", "AllowPlainLogin", "1", MapiIniPath().c_str());
    // These are the same settings the last row refused, plus AllowPlainLogin=1, so that key alone
    // turns the refusal into success.
    CHECK(MailMan().Logon() == MailMan::kLogonOk);
}

TEST_CASE("one message per address, in order, with display name, subject and body") {
    MapiIniGuard guard;
    SmtpSink sink;
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    MailMan mail;
    REQUIRE(mail.Logon() == MailMan::kLogonOk);
    std::string body = "2005/06/09, 14:03:22, GPU Temp abnormal!, GPU Temp :  96";
    // Two addresses separated by ';' make two separate messages, each with a single RCPT.
    CHECK(mail.Send("VGA Warning", "a@x.test;b@y.test", "VGA Hardware Alert: PC1", body));
    mail.Logoff();  // flushes the queue
    auto mails = sink.Mails();
    // Exactly two messages arrive, and the sink keeps them in the order the addresses were given.
    REQUIRE(mails.size() == 2);
    const char* expected[] = {"a@x.test", "b@y.test"};
    for (int i = 0; i < 2; ++i) {
        CAPTURE(i);
        CHECK(mails[i].from == "alerts@x.test");
        REQUIRE(mails[i].rcpts.size() == 1);
        CHECK(mails[i].rcpts[0] == expected[i]);
        CHECK(mails[i].Header("To") == std::string("\"VGA Warning\" <") + expected[i] + ">");
        CHECK(mails[i].Header("Subject") == "VGA Hardware Alert: PC1");
        // The sender comes from the settings WriteMapiIni wrote, not from the Send call.
        CHECK(mails[i].Header("From") == "<alerts@x.test>");
        CHECK_FALSE(mails[i].Header("Date").empty());
        CHECK(mails[i].Header("Message-ID").find("@x.test>") != std::string::npos);
        // The body arrives with one closing CRLF added.
        CHECK(mails[i].Body() == body + "\r\n");
    }
    // Each message gets its own Message-ID, even within a single Send.
    CHECK(mails[0].Header("Message-ID") != mails[1].Header("Message-ID"));
}

TEST_CASE("addresses: blanks trimmed; a trailing ';' or an invalid address is logged, never sent") {
    MapiIniGuard guard;
    SmtpSink sink;
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    {
        // There is no Logon call here: Send works without it. The Logoff at the end of the block
        // flushes the queue before the sink is read.
        MailMan mail;
        // Spaces and tabs around each address are dropped. The trailing ';' leaves an empty entry,
        // which is logged as an invalid address and not sent.
        CHECK(mail.Send("VGA Warning", "a@x.com; b@y.com ;\tc@z.com\t;", "s", "b"));
        mail.Logoff();
    }
    auto mails = sink.Mails();
    REQUIRE(mails.size() == 3);
    CHECK(mails[0].rcpts[0] == "a@x.com");
    CHECK(mails[1].rcpts[0] == "b@y.com");
    CHECK(mails[2].rcpts[0] == "c@z.com");
    CHECK(mails[1].Header("To") == "\"VGA Warning\" <b@y.com>");
    CHECK(WaitForLog("invalid address"));

    Library lib;
    // Each of these must be refused whole with kInvalidRecips: an empty or blank address, a
    // missing or doubled '@', an empty local part or domain, or a space inside.
    const char* invalid[] = {"SMTP:",        "",        "SMTP:  ",        "SMTP:no-at-sign", "SMTP:two@at@x.test",
                             "SMTP:@x.test", "SMTP:a@", "SMTP:a b@x.test"};
    for (const char* address : invalid) {
        CAPTURE(address);
        CHECK(lib.Send(address) == kInvalidRecips);
    }
    // Refused addresses are logged without their SMTP: prefix.
    CHECK(WaitForLog("two@at@x.test  not sent  invalid address"));
    std::string log = ReadFile(DeliveryLogPath());
    CHECK(log.find("a@x.com  sent  250") != std::string::npos);
    // None of the invalid sends added a mail to the three already received.
    CHECK(sink.Mails().size() == 3);
}

TEST_CASE("line breaks never make extra commands or headers") {
    MapiIniGuard guard;
    SmtpSink sink;
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    Library lib;
    // A CR or LF in the address makes the recipient invalid, so the call fails at once and no
    // connection is opened.
    CHECK(lib.Send("SMTP:a@x.test\r\nRCPT TO:<evil@x.test>") == kInvalidRecips);
    CHECK(lib.Send("SMTP:a@x.test\nDATA") == kInvalidRecips);
    CHECK(sink.Connections() == 0);

    CHECK(lib.Send("SMTP:a@x.test", "VGA\r\nBcc: evil@x.test", "Alert\r\nBcc: evil@x.test\r\n\r\nbody",
                   ".\r\nMAIL FROM:<evil@x.test>\r\n.") == kSuccess);
    REQUIRE(WaitForLog("a@x.test  sent"));
    auto mails = sink.Mails();
    REQUIRE(mails.size() == 1);
    CHECK(mails[0].rcpts == std::vector<std::string>{"a@x.test"});
    CHECK(mails[0].Header("Bcc").empty());
    CHECK(mails[0].Header("Subject") == "Alert  Bcc: evil@x.test    body");
    CHECK(mails[0].Header("To") == "\"VGA  Bcc: evil@x.test\" <a@x.test>");
    // The body arrives whole, its lone dots included.
    CHECK(mails[0].Body() == ".\r\nMAIL FROM:<evil@x.test>\r\n.\r\n");
    // The body's MAIL FROM line never reached the sink as a command, so the lone dots did not end
    // DATA early.
    CHECK_FALSE(SawLine(sink, "MAIL FROM:<evil"));
}

TEST_CASE("sending returns at once; failures go to the delivery log") {
    MapiIniGuard guard;
    Library lib;
    SUBCASE("no server configured") {
        WriteMapiIni(0);
        // With no server set, the call fails at once with kLoginFailure instead of queueing the
        // mail.
        CHECK(lib.Send("SMTP:a@x.test") == kLoginFailure);
    }
    SUBCASE("recipient refused: given up at once") {
        SmtpSink sink(SmtpSink::kRejectRcpt);
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port());
        // The refusal happens later on the worker, so the call itself still returns kSuccess.
        CHECK(lib.Send("SMTP:a@x.test") == kSuccess);
        CHECK(WaitForLog("a@x.test  failed  550 no such user"));
        CHECK(sink.Mails().empty());
        // A 550 answer is final, so no retry is scheduled and "next try" never appears.
        CHECK(ReadFile(DeliveryLogPath()).find("next try") == std::string::npos);
    }
    SUBCASE("a server that hangs: every call returns at once, the worker times out and tries again later") {
        SmtpSink sink(SmtpSink::kSilent);
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port(), "alerts@x.test", 5);
        MailMan mail;
        REQUIRE(mail.Logon() == MailMan::kLogonOk);
        // Ten messages are queued in five calls. Each call must return without waiting on the
        // silent server.
        for (int i = 0; i < 5; ++i) CHECK(mail.Send("VGA Warning", "a@x.test;b@x.test", "s", "b"));
        // Had a call waited for the server, its 5 s step would be over and logged.
        CHECK(ReadFile(DeliveryLogPath()).find("next try") == std::string::npos);
        // Seeing this line shows the worker timed out and rescheduled the batch's last recipient
        // 30 s later.
        CHECK(WaitForLog("b@x.test  not sent, next try in 30 s  no answer from the server in time"));
        // One connection per batch: the first message may have gone alone.
        CHECK(sink.Connections() <= 2);
        // Nothing is left to be tried again later, against another test's
        // server: the logoff's flush sends what waits at once, and it is
        // refused. Mail of a batch still waiting out the silent server when
        // the flush came waits for its next try; the next logoff flushes it.
        WriteMapiIni(0);
        bool refused = false;
        // The loop is bounded to 20 logoffs with up to 3 s of waiting each, so a flush that is
        // never refused fails the check instead of hanging.
        for (int i = 0; i < 20 && !refused; ++i) {
            mail.Logoff();
            refused = WaitForLog("refused  settings: no Server set", 3000);
        }
        CHECK(refused);
    }
    SUBCASE("attachments and bad recipient classes") {
        SmtpSink sink;
        REQUIRE(sink.Start());
        WriteMapiIni(sink.Port());
        // The export is called directly so that a null or malformed message can be passed.
        auto fn = reinterpret_cast<SendMailFn>(reinterpret_cast<void*>(::GetProcAddress(lib.module, "MAPISendMail")));
        // A null message gives kInvalidMessage.
        CHECK(fn(0, 0, nullptr, 0, 0) == kInvalidMessage);
        RecipDesc r = {0, kOrig, nullptr, const_cast<LPSTR>("SMTP:a@x.test"), 0, nullptr};
        Message m = {};
        m.recipCount = 1;
        m.recips = &r;
        // An originator-class recipient is refused with kBadRecipType.
        CHECK(fn(0, 0, &m, 0, 0) == kBadRecipType);
        r.recipClass = kTo;
        FileDesc file = {};
        m.fileCount = 1;
        m.files = &file;
        // Once the recipient class is valid, any attachment makes the send kNotSupported.
        CHECK(fn(0, 0, &m, 0, 0) == kNotSupported);
        m.fileCount = 0;
        m.recipCount = 0;
        // A message with no recipients at all gives kInvalidRecips.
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
    auto freeBuffer =
        reinterpret_cast<FreeBufferFn>(reinterpret_cast<void*>(::GetProcAddress(lib.module, "MAPIFreeBuffer")));
    REQUIRE((findNext && readMail && details && freeBuffer));
    char id[512] = {};
    CHECK(findNext(0, 0, nullptr, nullptr, 0, 0, id) == kNotSupported);
    // msg starts out non-null, pointing at id, so the check below shows that readMail sets it to
    // null when it fails.
    Message* msg = reinterpret_cast<Message*>(&id);
    CHECK(readMail(0, 0, id, 0, 0, &msg) == kNotSupported);
    CHECK(msg == nullptr);
    CHECK(details(0, 0, nullptr, 0, 0) == kNotSupported);
    // Freeing a null buffer succeeds.
    CHECK(freeBuffer(nullptr) == kSuccess);
}

TEST_CASE("login: the password is kept protected and sent only to the server") {
    MapiIniGuard guard;
    SmtpSink sink(SmtpSink::kAccept, true);
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    std::string ini = MapiIniPath();
    ::WritePrivateProfileStringA("SMTP", "User", "monitor", ini.c_str());
    ::WritePrivateProfileStringA("SMTP", "AllowPlainLogin", "1", ini.c_str());
    // StorePassword writes only a protected form under Password=, so the clear text must not
    // appear in the file.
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
    // Hex that is not a protected blob, and text that is not hex at all, are both refused.
    CHECK_FALSE(SmtpSettings::UnprotectPassword("00FF", clear));
    CHECK_FALSE(SmtpSettings::UnprotectPassword("not hex", clear));

    CHECK(MailMan().Send("VGA Warning", "a@x.test", "s", "b"));
    REQUIRE(WaitForLog("a@x.test  sent"));
    auto mails = sink.Mails();
    REQUIRE(mails.size() == 1);
    // AUTH PLAIN carries base64 of NUL, user, NUL and password. The explicit length 20 (1 + 7 + 1
    // + 11) keeps the embedded NULs, where the C-string constructor would stop at the first one.
    CHECK(mails[0].auth == "AUTH PLAIN " + Base64(std::string("\0monitor\0s3cret-Pass", 20)));

    // The longest password works; a longer one is not stored.
    std::string longest(SmtpSettings::kMaxPassword, 'p');
    longest[0] = 'L';
    REQUIRE(SmtpSettings::StorePassword(ini, longest));
    CHECK(MailMan().Send("VGA Warning", "long@x.test", "s", "b"));
    REQUIRE(WaitForLog("long@x.test  sent"));
    mails = sink.Mails();
    REQUIRE(mails.size() == 2);
    CHECK(mails[1].auth == "AUTH PLAIN " + Base64(std::string("\0monitor\0", 9) + longest));
    // A password one character past kMaxPassword is refused.
    CHECK_FALSE(SmtpSettings::StorePassword(ini, longest + "x"));
    // The stored value is hex, so more than 2 * kMaxPassword characters shows the full-length
    // password is still stored after the refused write.
    CHECK(SmtpSettings::Load(ini).protectedPassword.size() > 2 * SmtpSettings::kMaxPassword);

    // A password that cannot be read back: no login, no mail; the log says why
    // and never holds a password.
    ::WritePrivateProfileStringA("SMTP", "Password", "0011", ini.c_str());
    Library lib;
    // The unreadable password is found only on the worker: the call still succeeds, and the
    // refusal goes to the log.
    CHECK(lib.Send("SMTP:c@x.test") == kSuccess);
    CHECK(WaitForLog("c@x.test  refused  the stored password cannot be read by this user"));
    CHECK(sink.Mails().size() == 2);
    std::string log = ReadFile(DeliveryLogPath());
    // Neither password ever appears in the delivery log.
    CHECK(log.find("s3cret") == std::string::npos);
    CHECK(log.find(longest) == std::string::npos);
}

// Run by the fallback script from a folder without our library.
TEST_CASE("without a mail library beside the program the system's is bound by name" * doctest::skip()) {
    // This is a precondition of the fallback run: there must be no library file in the program's
    // folder.
    REQUIRE(::GetFileAttributesA((ProgramDirectory() + "MAPI32.DLL").c_str()) == INVALID_FILE_ATTRIBUTES);
    MailMan mail;
    REQUIRE(mail.IsLoaded());
    std::string path = Lower(mail.GetLibraryPath());
    // The bound library lies outside the program's folder but still has the system library's name.
    CHECK(path.find(Lower(ProgramDirectory())) == std::string::npos);
    CHECK(path.find("mapi32.dll") != std::string::npos);
    // The logon result is only reported, because it depends on the system's library.
    MESSAGE("bound ", mail.GetLibraryPath(), ", logon result ", mail.Logon());
    mail.Logoff();
}

TEST_CASE("settings: security and port imply each other; the user's own file comes first, key by key") {
    MapiIniGuard guard;
    // Each row gives Port and Security as written (null leaves the key out), the port and security
    // Load should settle on, and whether Security was understood. Port alone picks the security:
    // 465 gives TLS, 25 gives none, and any other port gives STARTTLS. Security alone picks the
    // port, case ignored: tls gives 465, none 25 and starttls 587. When both are given, both are
    // kept. A port that is not a number falls back to the security's port, and an unknown Security
    // is marked invalid and treated as STARTTLS.
    struct Row {
        const char* port;
        const char* security;
        unsigned short expectedPort;
        SmtpSettings::Security expected;
        bool valid;
    } rows[] = {
        {nullptr, nullptr, 587, SmtpSettings::kStartTls, true},
        {"587", nullptr, 587, SmtpSettings::kStartTls, true},
        {"465", nullptr, 465, SmtpSettings::kTls, true},
        {"25", nullptr, 25, SmtpSettings::kNone, true},
        {"2525", nullptr, 2525, SmtpSettings::kStartTls, true},
        {nullptr, "tls", 465, SmtpSettings::kTls, true},
        {nullptr, "NONE", 25, SmtpSettings::kNone, true},
        {"25", "starttls", 25, SmtpSettings::kStartTls, true},
        {"x", "tls", 465, SmtpSettings::kTls, true},
        {"587", "ssl", 587, SmtpSettings::kStartTls, false},
    };
    std::string ini = MapiIniPath();
    for (const Row& row : rows) {
        CAPTURE(row.port);
        CAPTURE(row.security);
        ::DeleteFileA(ini.c_str());
        ::WritePrivateProfileStringA("SMTP", "Port", row.port, ini.c_str());
        ::WritePrivateProfileStringA("SMTP", "Security", row.security, ini.c_str());
        SmtpSettings s = SmtpSettings::Load(ini);
        CHECK(s.port == row.expectedPort);
        CHECK(s.security == row.expected);
        CHECK(s.securityValid == row.valid);
        // MinInterval defaults to 600 s when it is absent.
        CHECK(s.minIntervalSeconds == 600);
    }

    // Numbers that cannot be taken as they stand are named, with what was
    // taken instead.
    struct Bad {
        const char* key;
        const char* value;
        const char* problem;
    } bad[] = {
        {"Port", "70000", "[SMTP] Port: not within 1..65535, 587 taken"},
        {"Port", "0x1D", "[SMTP] Port: \"0x1D\" is not a whole number, the default taken"},
        {"Timeout", "0", "[SMTP] Timeout: not within 1..60, 1 taken"},
        {"Timeout", "5s", "[SMTP] Timeout: \"5s\" is not a whole number, the default taken"},
        {"MinInterval", "-1", "[SMTP] MinInterval: not within 0..86400, 600 taken"},
        {"AllowPlainLogin", "yes", "[SMTP] AllowPlainLogin: \"yes\" is not a whole number, the default taken"},
    };
    // Each bad value is written alone to a fresh file, so exactly one replacement is reported. Its
    // text starts with the file's path.
    for (const Bad& b : bad) {
        CAPTURE(b.value);
        ::DeleteFileA(ini.c_str());
        ::WritePrivateProfileStringA("SMTP", b.key, b.value, ini.c_str());
        SmtpSettings s = SmtpSettings::Load(ini);
        REQUIRE(s.replaced.size() == 1);
        CHECK(s.replaced[0].Text() == ini + " " + b.problem);
    }
    ::DeleteFileA(ini.c_str());
    // A missing file reports nothing replaced.
    CHECK(SmtpSettings::Load(ini).replaced.empty());

    SmtpSink sink;
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    std::string user = SmtpSettings::UserSettingsPath();
    REQUIRE(DeliveryLogPath().find("Orvo\\VGA Clokra\\MAPI32.log") != std::string::npos);  // the folder exists now
    REQUIRE(::WritePrivateProfileStringA("SMTP", "From", "me@home.test", user.c_str()));
    // LoadFor merges key by key: From comes from the user's file, while Server still comes from
    // the program's file written above.
    SmtpSettings s = SmtpSettings::LoadFor(ini);
    CHECK(s.from == "me@home.test");
    CHECK(s.server == "127.0.0.1");
    // A Timeout that is not a number, in the user's file, must not stop delivery.
    REQUIRE(::WritePrivateProfileStringA("SMTP", "Timeout", "5s", user.c_str()));
    CHECK(MailMan().Send("VGA Warning", "a@x.test", "s", "b"));
    REQUIRE(WaitForLog("a@x.test  sent"));
    REQUIRE(sink.Mails().size() == 1);
    // The envelope sender is the one from the user's file.
    CHECK(sink.Mails()[0].from == "me@home.test");
    // The delivery went on with the default and the log says why.
    CHECK(WaitForLog("[SMTP] Timeout: \"5s\" is not a whole number, the default taken"));
}

TEST_CASE("the delivery log moves aside past its size cap") {
    std::string path = ProgramDirectory() + "cap-test.log";
    std::string old = ProgramDirectory() + "cap-test.old.log";
    ::DeleteFileA(path.c_str());
    ::DeleteFileA(old.c_str());
    DeliveryLog log(path, 100);  // two lines fit
    // Four writes go into a two-line cap. The file is moved aside when full, so entries 2 and 3
    // stay current, entry 1 sits in the older file and entry 0 is not kept anywhere.
    for (int i = 0; i < 4; ++i) CHECK(log.Write("a@x.test", "sent", "250 queued as " + std::to_string(i)));
    std::string current = ReadFile(path);
    std::string moved = ReadFile(old);
    CHECK(current.find("queued as 2") != std::string::npos);
    CHECK(current.find("queued as 3") != std::string::npos);
    CHECK(moved.find("queued as 1") != std::string::npos);
    CHECK(current.size() + moved.size() < 4 * 80);  // one older file only
    // Each CR and LF inside a field becomes a space, so a field cannot start a line of its own.
    // Fields are joined by two spaces, and each entry ends with CRLF.
    CHECK(log.Write("a@x.test\r\nforged line", "sent", "250\r\nok"));
    CHECK(ReadFile(path).find("forged line  sent  250  ok\r\n") != std::string::npos);
    ::DeleteFileA(path.c_str());
    ::DeleteFileA(old.c_str());
}
