// The whole alert path on the virtual board: the monitor engine reads an
// out-of-limit temperature, the alarm step shows it, logs it and mails it
// through the SMTP mail library to a sink, and the beeper sounds.
#include <doctest/doctest.h>

#include "Tacmon/alerts/AlarmEvaluator.h"
#include "AlertFakes.h"
#include "Tacmon/alerts/Beeper.h"
#include "Tacmon/app/ErrorLog.h"
#include "Tacmon/alerts/MonitorAlarmItems.h"
#include "tests/mapi/SmtpSink.h"
#include "tests/vga/VgaRig.h"

using namespace vgatest;

namespace {

// Folds case before comparing paths, since the loaded library's reported path may differ in case
// from the one passed in.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Counted with an interlocked increment, because the beeper's thread calls CountTone while the
// test thread reads the count.
volatile LONG g_tones = 0;
BOOL WINAPI CountTone(DWORD, DWORD) {
    ::InterlockedIncrement(&g_tones);
    return TRUE;
}

}  // namespace

TEST_CASE("an alarm on the virtual board: status text, error-log record, one mail per address, beep") {
    SmtpSink sink;
    REQUIRE(sink.Start());
    // A private copy of the mail library, with its settings beside it.
    std::string mailDir = FreshFolder("alerts-engine-mail");
    // The library is copied into a fresh folder so that its MAPI32.ini beside it points at this
    // sink's port. Logon must succeed before any mail can be queued.
    REQUIRE(::CopyFileA((TestFolder() + "MAPI32.DLL").c_str(), (mailDir + "MAPI32.DLL").c_str(), FALSE));
    std::string ini = mailDir + "MAPI32.ini";
    ::WritePrivateProfileStringA("SMTP", "Server", "127.0.0.1", ini.c_str());
    ::WritePrivateProfileStringA("SMTP", "Port", std::to_string(sink.Port()).c_str(), ini.c_str());
    ::WritePrivateProfileStringA("SMTP", "From", "board@x.test", ini.c_str());
    ::WritePrivateProfileStringA("SMTP", "Timeout", "2", ini.c_str());
    ::WritePrivateProfileStringA("SMTP", "Security", "none", ini.c_str());  // a relay on this machine
    MailMan mailer((mailDir + "MAPI32.DLL").c_str());
    REQUIRE(Lower(mailer.GetLibraryPath()) == Lower(mailDir + "MAPI32.DLL"));
    REQUIRE(mailer.Logon() == MailMan::kLogonOk);

    Rig rig("alerts-engine");
    VgaMonitor& mon = rig.Loaded();
    REQUIRE(rig.loaded);
    // The first update reads normal values, so the first evaluation must show "Video Card Normal"
    // and no beeping.
    mon.Update();

    ErrorLog log(mailDir + "Error.log");
    HMStatus status;
    FakeDisplay display;
    MonitorAlarmItems items(mon);
    AlertTargets targets;
    targets.errorLog = &log;
    targets.mailEnabled = 1;
    targets.mailer = &mailer;
    targets.mailAddress = "first@x.test;second@x.test";
    std::string remembered;

    g_tones = 0;
    Beeper beeper(&CountTone);
    REQUIRE(beeper.Start([&mon] { return mon.IsBeeping(); }));

    AlarmEvaluator(items, display, status, targets).EvaluateAlarms(remembered, true);
    REQUIRE(display.texts.size() == 1);
    CHECK(display.texts[0] == "Video Card Normal");
    CHECK_FALSE(mon.IsBeeping());

    // Setting 100 puts the temperature out of limits. The monitor's beeping flag then turns on and
    // is what starts the beeper's tones.
    rig.board.Set(kTemp1, 100);  // above the GPU temperature's limit
    mon.Update();
    REQUIRE(mon.IsBeeping());
    AlarmEvaluator(items, display, status, targets).EvaluateAlarms(remembered, true);
    std::string name = mon.GetTemperature(1)->GetName();
    REQUIRE_FALSE(name.empty());
    REQUIRE(display.texts.size() == 2);
    CHECK(display.texts[1] == name + " abnormal!");
    CHECK(display.modes[1] == AlarmDisplay::kScrolling);
    // The name comes from the monitor's temperature 1, while the flag lands in status slot
    // temp[0].
    CHECK(status.temp[0]);

    CHECK(Key(log.GetPath(), "Log", "LogItem") == "1");
    std::string record = Key(log.GetPath(), "ErrorRecord", "Status1");
    CHECK(record.size() > 21);
    // substr(20) skips the 20-character date and time prefix, which depends on the clock.
    CHECK(record.substr(20) == ", " + name + " abnormal!, " + name + " : 100");

    // The sink receives one mail per address, in the order typed. Each mail's body is the log
    // record followed by CRLF.
    mailer.Logoff();  // sends what the queue holds
    auto mails = sink.Mails();
    REQUIRE(mails.size() == 2);
    CHECK(mails[0].rcpts[0] == "first@x.test");
    CHECK(mails[1].rcpts[0] == "second@x.test");
    for (const auto& m : mails) {
        CHECK(m.Header("To").find("\"VGA Warning\" <") == 0);
        CHECK(m.Header("Subject") == "VGA Hardware Alert: " + AlarmEvaluator::ComputerName());
        CHECK(m.Body() == record + "\r\n");
    }

    // Waits up to about three seconds for the beeper to sound at least twice.
    for (int i = 0; i < 300 && g_tones < 2; ++i) ::Sleep(10);
    CHECK(g_tones >= 2);
    rig.board.Set(kTemp1, 45);
    mon.Update();
    CHECK_FALSE(mon.IsBeeping());
    CHECK(beeper.Stop());
    AlarmEvaluator(items, display, status, targets).EvaluateAlarms(remembered, true);
    CHECK(display.texts.back() == "Video Card Normal");
    // After the return to normal, no new record is written, so LogItem stays at 1.
    CHECK(Key(log.GetPath(), "Log", "LogItem") == "1");
}
