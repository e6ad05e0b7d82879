/*
 * Tests the mail rate limits. First come DigestBook's rules: the first mail for a recipient and
 * subject goes at once, the rest of that interval becomes one digest, and listing is capped. Next
 * come RetryPlan's growing pauses. Last, MailMan and MailQueue run against the SMTP sink and the
 * delivery log.
 */
#include <doctest/doctest.h>

#include <string>

#include "mapi/DigestBook.h"
#include "mapi/MailMan.h"
#include "mapi/MailQueue.h"
#include "MapiFixture.h"
#include "SmtpSink.h"

namespace {

OutgoingMail Mail(const std::string& to, const std::string& subject, const std::string& body) {
    OutgoingMail m;
    m.to = to;
    m.name = "VGA Warning";
    m.subject = subject;
    m.body = body;
    return m;
}

// The lines prefix+first .. prefix+last appear in `body` in this order.
bool ListsInOrder(const std::string& body, const std::string& prefix, int first, int last) {
    size_t at = 0;
    for (int i = first; i <= last; ++i) {
        // Each record must be a whole line bounded by CRLF, so "r2" cannot match inside "r21".
        // Moving at forward enforces the order. A record on the body's very first line has no CRLF
        // in front and would not be found.
        size_t next = body.find("\r\n" + prefix + std::to_string(i) + "\r\n", at);
        if (next == std::string::npos) return false;
        at = next;
    }
    return true;
}

}  // namespace

TEST_CASE("digest rule: the first mail at once, the rest of the interval as one digest in order") {
    const DWORD minute = 60000;
    DigestBook book(10 * minute);
    CHECK(book.Add(Mail("a@x.test", "Alert", "r1"), 0));
    // These arrive from 6000 to 60000 ms, all inside the ten-minute interval that began at 0.
    for (int i = 2; i <= 20; ++i) CHECK_FALSE(book.Add(Mail("a@x.test", "Alert", "r" + std::to_string(i)), 3000u * i));
    // Another subject or recipient has an interval of its own; case does not matter.
    CHECK(book.Add(Mail("b@x.test", "Alert", "other"), 5000));
    CHECK(book.Add(Mail("a@x.test", "Other", "other"), 5000));
    // At 61000 ms the same interval is still running, and the upper-case address counts as the
    // same key, so the digest holds r2 to r21: 20 records.
    CHECK_FALSE(book.Add(Mail("A@X.TEST", "Alert", "r21"), 61000));

    CHECK(book.TakeDue(9 * minute, false).empty());
    // At 9 minutes, one minute remains before the interval ends at 10.
    CHECK(book.NextDue(9 * minute) == minute);
    auto due = book.TakeDue(10 * minute, false);
    REQUIRE(due.size() == 1);
    CHECK(due[0].to == "a@x.test");
    CHECK(due[0].records == 20);
    CHECK(due[0].subject == "Alert (digest of 20)");
    CHECK(ListsInOrder(due[0].body, "r", 2, 21));
    CHECK_FALSE(book.HasWaiting());
    CHECK(book.NextDue(10 * minute) == INFINITE);

    // The digest began a new interval: the next alert waits for its end.
    CHECK_FALSE(book.Add(Mail("a@x.test", "Alert", "r22"), 11 * minute));
    CHECK(book.TakeDue(19 * minute, false).empty());
    CHECK(book.TakeDue(20 * minute, false).size() == 1);
    // A quiet interval later, the next one goes at once again.
    CHECK(book.Add(Mail("a@x.test", "Alert", "r23"), 31 * minute));

    // MinInterval=0 sends each one.
    DigestBook each(0);
    for (int i = 0; i < 3; ++i) CHECK(each.Add(Mail("a@x.test", "Alert", "r"), 0));
}

TEST_CASE("digest rule: nothing is dropped without being counted; a flush sends what waits") {
    DigestBook book(600000);
    CHECK(book.Add(Mail("a@x.test", "Alert", "first"), 0));
    const int more = static_cast<int>(DigestBook::kMaxListed) + 50;
    for (int i = 0; i < more; ++i) CHECK_FALSE(book.Add(Mail("a@x.test", "Alert", "r" + std::to_string(i)), 1));
    // true makes this a flush: the digest is taken at 2 ms, long before its interval ends at
    // 600000.
    auto due = book.TakeDue(2, true);
    REQUIRE(due.size() == 1);
    CHECK(due[0].records == static_cast<unsigned>(more));
    // With kMaxListed + 50 records r0 onward, the checks expect r199 to be listed and r200 not,
    // with the other 50 only counted.
    CHECK(due[0].body.find("\r\nr199\r\n") != std::string::npos);
    CHECK(due[0].body.find("\r\nr200\r\n") == std::string::npos);
    CHECK(due[0].body.find("and 50 more not listed") != std::string::npos);
}

TEST_CASE("retries: growing pauses up to a longest one") {
    RetryPlan plan;
    // The pause doubles from 30 s and is capped at 900000: 480000 doubled is 960000, which exceeds
    // the cap.
    const DWORD expected[] = {30000, 60000, 120000, 240000, 480000, 900000, 900000};
    for (unsigned i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i) {
        CAPTURE(i);
        CHECK(plan.PauseAfter(i + 1) == expected[i]);
    }
}

TEST_CASE("twenty alerts in one minute: one mail and one digest of the other nineteen, in order") {
    MapiIniGuard guard;
    SmtpSink sink;
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());
    ::WritePrivateProfileStringA("SMTP", "MinInterval", nullptr, MapiIniPath().c_str());  // the default
    MailMan mail;
    REQUIRE(mail.Logon() == MailMan::kLogonOk);
    for (int i = 1; i <= 20; ++i)
        CHECK(mail.Send("VGA Warning", "a@x.test", "VGA Hardware Alert: PC1", "record " + std::to_string(i)));
    // The first mail is counted only after the log shows the sink's 250 for it.
    REQUIRE(WaitForLog("a@x.test  sent  250"));
    CHECK(sink.Mails().size() == 1);
    mail.Logoff();  // the digest goes out at once rather than after ten minutes
    auto mails = sink.Mails();
    REQUIRE(mails.size() == 2);
    CHECK(mails[0].Body() == "record 1\r\n");
    CHECK(mails[1].Header("Subject") == "VGA Hardware Alert: PC1 (digest of 19)");
    CHECK(ListsInOrder(mails[1].Body(), "record ", 2, 20));
    CHECK(WaitForLog("a@x.test  sent digest of 19  250"));
}

TEST_CASE("retries: a server that cannot be reached is tried again, then given up and logged") {
    MapiIniGuard guard;
    unsigned short port;
    {
        // The sink is started and then destroyed within this scope, so the port was free a moment
        // ago and nothing listens on it now.
        SmtpSink gone;
        REQUIRE(gone.Start());
        port = gone.Port();
    }
    WriteMapiIni(port);
    std::string logPath = ProgramDirectory() + "retry-test.log";
    ::DeleteFileA(logPath.c_str());
    MailQueue queue(MapiIniPath(), logPath);
    RetryPlan plan;
    plan.firstPauseMs = 100;
    plan.longestPauseMs = 200;
    plan.giveUpAfterMs = 1500;
    queue.SetRetryPlan(plan);
    REQUIRE(queue.Enqueue(Mail("a@x.test", "Alert", "r1"), 0));
    DWORD start = ::GetTickCount();
    std::string log;
    while (log.find("given up") == std::string::npos && ::GetTickCount() - start < 30000) {
        ::Sleep(50);
        log = ReadFile(logPath);
    }
    CAPTURE(log);
    // With pauses of 100 to 200 ms, the log shows the next try as "0 s".
    CHECK(log.find("a@x.test  not sent, next try in 0 s  ") != std::string::npos);
    CHECK(log.find("a@x.test  given up after ") != std::string::npos);
    // The given-up mail no longer waits, so Flush returns true.
    CHECK(queue.Flush(5000));  // nothing waits any more
    ::DeleteFileA(logPath.c_str());
}
