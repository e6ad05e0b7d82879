/*
 * Tests for MailMan's address splitting and its behaviour without a usable library. SplitAddresses
 * cuts at each ';' and prefixes every piece, unchanged and empty or not, with "SMTP:", so n
 * semicolons give n+1 recipients. A library that does not load, or one lacking the mail entry
 * points, leaves the sender unloaded: Logon returns kNoLibrary and Send returns false.
 */
#include <doctest/doctest.h>

#include "mapi/MailMan.h"

TEST_CASE("addresses split on ';' exactly as typed") {
    struct Case {
        const char* in;
        std::vector<std::string> out;
    } cases[] = {
        {"a@x.test", {"SMTP:a@x.test"}},
        {"a@x.test;b@x.test", {"SMTP:a@x.test", "SMTP:b@x.test"}},
        {"a@x.test;", {"SMTP:a@x.test", "SMTP:"}},
        {"", {"SMTP:"}},
        {" a@x.test ; b", {"SMTP: a@x.test ", "SMTP: b"}},
        {";;", {"SMTP:", "SMTP:", "SMTP:"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.in);
        CHECK(MailMan::SplitAddresses(c.in) == c.out);
    }
}

TEST_CASE("without its library the sender reports 2 and sends nothing, quietly") {
    // No box either: one per alert would stack up on every refresh.
    MailMan mail("tacmon-test-no-such-mapi.dll");
    CHECK_FALSE(mail.IsLoaded());
    CHECK(mail.GetLibraryPath().empty());
    CHECK(mail.Logon() == MailMan::kNoLibrary);
    mail.Logoff();  // harmless
    CHECK_FALSE(mail.Send("VGA Warning", "a@x.test", "s", "b"));
    CHECK_FALSE(mail.Send("VGA Warning", "a@x.test", "s", "b"));
}

TEST_CASE("a library without the mail entry points counts as missing") {
    MailMan mail("kernel32.dll");
    CHECK_FALSE(mail.IsLoaded());
    CHECK(mail.Logon() == MailMan::kNoLibrary);
}
