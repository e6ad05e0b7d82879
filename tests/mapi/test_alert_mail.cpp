/*
 * Follows one alarm from start to end. AlarmEvaluator, given a fake temperature item over its
 * limit, writes a record to the error log and sends through MailMan to the SMTP sink. It sends one
 * mail per address in the semicolon-separated list, with the log record as the body and the
 * computer name in the subject.
 */
#include <doctest/doctest.h>

#include "Tacmon/alerts/AlarmEvaluator.h"
#include "tests/alerts/AlertFakes.h"
#include "Tacmon/app/ErrorLog.h"
#include "MapiFixture.h"
#include "SmtpSink.h"

TEST_CASE("an alert goes to the error log and, through the mail library, to every address") {
    MapiIniGuard guard;
    SmtpSink sink;
    REQUIRE(sink.Start());
    WriteMapiIni(sink.Port());

    FakeItems items;
    FakeDisplay display;
    HMStatus status;
    ErrorLog log(ProgramDirectory() + "mapi-alert.log");
    ::DeleteFileA(log.GetPath().c_str());
    MailMan mailer;
    REQUIRE(mailer.Logon() == MailMan::kLogonOk);
    AlertTargets targets;
    targets.errorLog = &log;
    targets.mailEnabled = 1;
    targets.mailer = &mailer;
    targets.mailAddress = "first@x.test;second@x.test";

    items.temp[0].alarm = true;
    items.temp[0].value = 96;
    std::string remembered;
    AlarmEvaluator(items, display, status, targets).EvaluateAlarms(remembered, true);
    CHECK(remembered == "GPU Temp abnormal!");

    char record[1024] = {};
    ::GetPrivateProfileStringA("ErrorRecord", "Status1", "", record, sizeof(record), log.GetPath().c_str());
    // The record text must start exactly at position 20, after whatever the log puts in front of
    // it.
    CHECK(std::string(record).find(", GPU Temp abnormal!, GPU Temp :  96") == 20);

    mailer.Logoff();  // flushes the queue
    auto mails = sink.Mails();
    REQUIRE(mails.size() == 2);
    CHECK(mails[0].rcpts[0] == "first@x.test");
    CHECK(mails[1].rcpts[0] == "second@x.test");
    for (const auto& m : mails) {
        CHECK(m.Header("To").find("\"VGA Warning\" <") == 0);
        CHECK(m.Header("Subject") == "VGA Hardware Alert: " + AlarmEvaluator::ComputerName());
        // The sink stores each data line with CRLF, so the body is the record plus one line end.
        CHECK(m.Body() == std::string(record) + "\r\n");
    }
    ::DeleteFileA(log.GetPath().c_str());
}
