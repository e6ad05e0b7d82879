/*
 * Checks the setup dialog's logic without its window: the validation messages CheckSetup gives in
 * English and German, the round trip of SaveSetup and SetupFields::From through SmtpSettings, and
 * the server's answer reported by SendTestMail. Each case starts from Valid(), a field set that
 * passes, and changes one thing.
 */
#include <doctest/doctest.h>

#include <string>

#include "MapiFixture.h"
#include "mapi/SmtpSetup.h"
#include "SmtpSink.h"

namespace {

// STARTTLS on port 587 with a login, so every check in CheckSetup passes.
SetupFields Valid() {
    SetupFields f;
    f.server = "smtp.example.com";
    f.port = "587";
    f.security = SmtpSettings::kStartTls;
    f.from = "me@example.com";
    f.user = "me@example.com";
    f.minInterval = "600";
    return f;
}

}  // namespace

TEST_CASE("setup dialog: what it refuses, in English and German") {
    struct Row {
        const char* what;
        // change edits a fresh copy of Valid() for each row.
        void (*change)(SetupFields&);
        const char* english;  // empty: accepted
        const char* german;
    } rows[] = {
        {"valid", [](SetupFields&) {}, "", ""},
        {"the longest password", [](SetupFields& f) { f.password.assign(255, 'p'); }, "", ""},
        {"a password too long", [](SetupFields& f) { f.password.assign(256, 'p'); },
         "The password is too long: at most 255 characters.",
         "Das Kennwort ist zu lang: h\xF6"
         "chstens 255 Zeichen."},
        {"no server", [](SetupFields& f) { f.server = " "; }, "Please enter the SMTP server.", "Bitte den SMTP-Server"},
        {"port 0", [](SetupFields& f) { f.port = "0"; }, "The port must be between 1 and 65535.", "Der Port"},
        {"port text", [](SetupFields& f) { f.port = "25a"; }, "The port must be", "Der Port"},
        {"port too big", [](SetupFields& f) { f.port = "65536"; }, "The port must be", "Der Port"},
        {"sender", [](SetupFields& f) { f.from = "me"; }, "Please enter a valid sender address", "Bitte eine g"},
        {"interval", [](SetupFields& f) { f.minInterval = "-1"; }, "The minimum interval must be",
         "Der Mindestabstand"},
        {"login in the clear", [](SetupFields& f) { f.security = SmtpSettings::kNone; },
         "A login is only sent with TLS", "Eine Anmeldung wird nur mit TLS"},
        {"no login in the clear",
         [](SetupFields& f) {
             f.security = SmtpSettings::kNone;
             f.user.clear();
         },
         "", ""},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        SetupFields f = Valid();
        row.change(f);
        std::string english = CheckSetup(f, SetupLanguage::kEnglish);
        std::string german = CheckSetup(f, SetupLanguage::kGerman);
        // An empty expected string means both languages must accept. Otherwise each message must
        // begin with the given text, so only its opening needs to match.
        if (!*row.english) {
            CHECK(english.empty());
            CHECK(german.empty());
        } else {
            CHECK(english.find(row.english) == 0);
            CHECK(german.find(row.german) == 0);
        }
    }
}

TEST_CASE("setup dialog: saves every field, the password protected; an empty password keeps the stored one") {
    std::string ini = ProgramDirectory() + "setup-test.ini";
    ::DeleteFileA(ini.c_str());
    SetupFields f = Valid();
    f.security = SmtpSettings::kTls;
    f.port = "465";
    // This is the longest password the setup accepts.
    f.password = std::string(255, 'x');
    REQUIRE(SaveSetup(f, ini));
    SmtpSettings s = SmtpSettings::Load(ini);
    CHECK(s.server == "smtp.example.com");
    CHECK(s.port == 465);
    CHECK(s.security == SmtpSettings::kTls);
    CHECK(s.from == "me@example.com");
    CHECK(s.user == "me@example.com");
    CHECK(s.minIntervalSeconds == 600);
    std::string clear;
    REQUIRE(SmtpSettings::UnprotectPassword(s.protectedPassword, clear));
    CHECK(clear == f.password);
    // The saved file holds no run of the password's characters.
    CHECK(ReadFile(ini).find("xxxx") == std::string::npos);

    // From leaves the password empty, so saving the fields back must keep the stored protected
    // password, as the check below shows.
    SetupFields back = SetupFields::From(s);
    CHECK(back.port == "465");
    CHECK(back.password.empty());
    // 0 is a valid interval and is saved as 0, not replaced by the default.
    back.minInterval = "0";
    REQUIRE(SaveSetup(back, ini));
    SmtpSettings again = SmtpSettings::Load(ini);
    CHECK(again.protectedPassword == s.protectedPassword);
    CHECK(again.minIntervalSeconds == 0);
    ::DeleteFileA(ini.c_str());
}

TEST_CASE("setup dialog: the test mail shows the server's answer") {
    SetupFields f = Valid();
    f.server = "127.0.0.1";
    f.security = SmtpSettings::kNone;
    // No login and no TLS, so the plain sink can accept the mail.
    f.user.clear();
    SUBCASE("delivered") {
        SmtpSink sink;
        REQUIRE(sink.Start());
        f.port = std::to_string(sink.Port());
        std::string answer = SendTestMail(SettingsFromSetup(f, ""), SetupLanguage::kEnglish);
        CHECK(answer == "Test mail sent to me@example.com.\r\nServer's answer: 250 queued");
        REQUIRE(sink.Mails().size() == 1);
        CHECK(sink.Mails()[0].rcpts[0] == "me@example.com");
        CHECK(sink.Mails()[0].Header("Subject") == "VGA Clokra test mail");
    }
    SUBCASE("refused") {
        SmtpSink sink(SmtpSink::kRejectRcpt);
        REQUIRE(sink.Start());
        f.port = std::to_string(sink.Port());
        std::string answer = SendTestMail(SettingsFromSetup(f, ""), SetupLanguage::kGerman);
        CHECK(answer == "Testmail nicht gesendet.\r\nAntwort des Servers: 550 no such user");
    }
    SUBCASE("STARTTLS wanted, not offered") {
        SmtpSink sink;
        REQUIRE(sink.Start());
        f.port = std::to_string(sink.Port());
        f.security = SmtpSettings::kStartTls;
        std::string answer = SendTestMail(SettingsFromSetup(f, ""), SetupLanguage::kEnglish);
        // When STARTTLS is missing from the server's capabilities, the answer quotes the server's
        // last reply.
        CHECK(answer == "Test mail not sent.\r\nServer's answer: the server offers no STARTTLS (250 8BITMIME)");
        CHECK(sink.Mails().empty());
    }
}
