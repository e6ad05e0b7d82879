/*
 * Tests for AlarmEvaluator, run against the fakes. A Fixture wires FakeItems, FakeDisplay, an
 * HMStatus, a FakeMailer and an ErrorLog beside the program into AlertTargets, and Refresh runs
 * EvaluateAlarms the way a tray refresh would. UpdateWarningFlags sets the status flags from the
 * items. BuildStatusText and BuildRecord turn those flags into the status line and into the log
 * and mail record. Across refreshes, EvaluateAlarms sets the status line only when its text
 * changes, but writes a record and sends a mail on every refresh that has a flag. Records are read
 * back through the profile API from [Log] LogItem and [ErrorRecord] StatusN.
 */
#include <doctest/doctest.h>

#include <cstdio>

#include "Tacmon/alerts/AlarmEvaluator.h"
#include "AlertFakes.h"
#include "Tacmon/app/ErrorLog.h"
#include "Include/base/ProgramDirectory.h"

namespace {

// Each test builds its own Fixture. The log file is deleted when the Fixture is built and when it
// is destroyed, so LogCount starts at 0. Both logging and mail are on, with two addresses joined
// by ';'.
struct Fixture {
    FakeItems items;
    FakeDisplay display;
    HMStatus status;
    FakeMailer mailer;
    ErrorLog log{ProgramDirectory() + "alerts-evaluator.log"};
    AlertTargets targets;
    // Holds the last status text between Refresh calls. This is how a second refresh with the same
    // text leaves the status line alone.
    std::string remembered;

    Fixture() {
        ::DeleteFileA(log.GetPath().c_str());
        targets.errorLog = &log;
        targets.logEnabled = 1;
        targets.mailEnabled = 1;
        targets.mailer = &mailer;
        targets.mailAddress = "a@x.test;b@x.test";
    }
    ~Fixture() { ::DeleteFileA(log.GetPath().c_str()); }

    // The refresh in the tray: every flag comes from the alarm step.
    void Refresh(bool background = true) {
        // A new evaluator is built on every refresh. Only status, remembered, the display, the log
        // and the mailer carry state from one refresh to the next.
        AlarmEvaluator(items, display, status, targets).EvaluateAlarms(remembered, background);
    }
    // LogItem is read as an integer with a default of 0, so a log file that does not exist counts
    // as 0 records.
    int LogCount() { return static_cast<int>(::GetPrivateProfileIntA("Log", "LogItem", 0, log.GetPath().c_str())); }
    // Returns the StatusN record, or an empty string if it is absent. A record longer than the
    // 1024-byte buffer comes back cut short.
    std::string LogRecord(int n) {
        char key[32], buf[1024] = {};
        std::snprintf(key, sizeof(key), "Status%d", n);
        ::GetPrivateProfileStringA("ErrorRecord", key, "", buf, sizeof(buf), log.GetPath().c_str());
        return buf;
    }
};

// Fills only the date and time fields. Day of week and milliseconds stay zero, and the expected
// record strings show that BuildRecord does not print them.
SYSTEMTIME At(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s) {
    SYSTEMTIME t = {};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    return t;
}

}  // namespace

// HMStatus holds 9 voltage slots and 3 each for fan and temperature. Set ignores indices out of
// range (fan 3, temperature -1), and Get on voltage 9 returns false instead of reading out of
// bounds.
TEST_CASE("HMStatus starts clear and bounds its slots") {
    HMStatus s;
    CHECK_FALSE(s.Any());
    for (int i = 0; i < 9; ++i) CHECK_FALSE(s.volt[i]);
    for (int i = 0; i < 3; ++i) CHECK_FALSE((s.fan[i] || s.temp[i]));
    s.Set(HMStatus::kFan, 3, true);
    s.Set(HMStatus::kTemp, -1, true);
    CHECK_FALSE(s.Any());
    CHECK_FALSE(s.Get(HMStatus::kVolt, 9));
    s.Set(HMStatus::kVolt, 8, true);
    CHECK(s.volt[8]);
    CHECK(s.Any());
}

// Each row expects the flag to equal alarm && warning. This holds in the background and, with the
// window shown, for a readout that is disabled.
TEST_CASE("warning flag: alarm and WarningEnable, whatever Enable says") {
    Fixture f;
    struct Case {
        bool alarm, warning, readoutEnabled, background, expect;
    } cases[] = {
        {true, true, true, true, true},
        {true, false, true, true, false},
        {false, true, true, true, false},
        {true, true, false, true, true},
        // Shown window: a disabled readout's flag comes from the alarm step...
        {true, true, false, false, true},
        {true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Each row starts with a fresh HMStatus, so a flag set by an earlier row cannot carry
        // over.
        HMStatus status;
        f.items.temp[0].alarm = c.alarm;
        f.items.temp[0].warning = c.warning;
        f.display.disabled.clear();
        if (!c.readoutEnabled) f.display.disabled.push_back({HMStatus::kTemp, 0});
        AlarmEvaluator(f.items, f.display, status, f.targets).UpdateWarningFlags(c.background);
        CAPTURE(c.alarm);
        CAPTURE(c.warning);
        CAPTURE(c.readoutEnabled);
        CHECK(status.temp[0] == c.expect);
    }
    // ...and an enabled readout's flag is left to the readout.
    HMStatus status;
    // The flag is set beforehand and the item's alarm is cleared. With the window shown and the
    // readout enabled, UpdateWarningFlags does not touch the flag, so it stays true.
    status.temp[0] = true;
    f.items.temp[0].alarm = false;
    f.display.disabled.clear();
    AlarmEvaluator(f.items, f.display, status, f.targets).UpdateWarningFlags(false);
    CHECK(status.temp[0]);
}

TEST_CASE("no flag: Video Card Normal once, still, no record and no mail") {
    Fixture f;
    // The first refresh sets "Video Card Normal" as still text. The second finds the same text
    // remembered and adds nothing. With no flag, no log file is created at all.
    f.Refresh();
    f.Refresh();
    REQUIRE(f.display.texts.size() == 1);
    CHECK(f.display.texts[0] == "Video Card Normal");
    CHECK(f.display.modes[0] == AlarmDisplay::kStill);
    CHECK(f.mailer.calls.empty());
    CHECK(::GetFileAttributesA(f.log.GetPath().c_str()) == INVALID_FILE_ATTRIBUTES);
}

// The status text orders temperatures, then voltages, then fans, each name followed by a space.
// The record orders voltages, then temperatures, then fans, each as ", name : value": voltages
// with two decimals, temperatures as a three-wide integer ("GPU Temp :  96"), fans followed by "
// RPM".
TEST_CASE("status text lists temperatures, voltages, fans; the record voltages, temperatures, fans") {
    Fixture f;
    f.items.volt[0].alarm = true;  // VCore 1.5
    f.items.volt[2].alarm = true;  // V5 5.0
    f.items.temp[1].alarm = true;  // Board Temp 40
    f.items.temp[0].alarm = true;  // GPU Temp 60
    f.items.temp[0].value = 96;
    f.items.fan[1].alarm = true;  // Case Fan 2000
    AlarmEvaluator ev(f.items, f.display, f.status, f.targets);
    ev.UpdateWarningFlags(true);
    std::string text;
    CHECK(ev.BuildStatusText(text));
    CHECK(text == "GPU Temp Board Temp VCore V5 Case Fan ");
    // A record is "yyyy/mm/dd, hh:mm:ss, ", then the text, then each flagged item's value part in
    // record order.
    CHECK(ev.BuildRecord(At(2005, 6, 9, 14, 3, 22), text + "abnormal!") ==
          "2005/06/09, 14:03:22, GPU Temp Board Temp VCore V5 Case Fan abnormal!, VCore : 1.50, V5 : 5.00, "
          "GPU Temp :  96, Board Temp :  40, Case Fan : 2000 RPM");
}

TEST_CASE("the worked example: one temperature, then a voltage joins") {
    Fixture f;
    f.items.temp[0].alarm = true;
    f.items.temp[0].value = 96;
    AlarmEvaluator ev(f.items, f.display, f.status, f.targets);
    ev.UpdateWarningFlags(true);
    std::string text;
    ev.BuildStatusText(text);
    CHECK(ev.BuildRecord(At(2005, 6, 9, 14, 3, 22), text + "abnormal!") ==
          "2005/06/09, 14:03:22, GPU Temp abnormal!, GPU Temp :  96");
    // Once VCore is added, it comes second in the status text but first among the record's values.
    f.items.volt[0].alarm = true;
    ev.UpdateWarningFlags(true);
    ev.BuildStatusText(text);
    CHECK(text + "abnormal!" == "GPU Temp VCore abnormal!");
    CHECK(ev.BuildRecord(At(2005, 6, 9, 14, 3, 22), text + "abnormal!") ==
          "2005/06/09, 14:03:22, GPU Temp VCore abnormal!, VCore : 1.50, GPU Temp :  96");
}

TEST_CASE("an alarm repeats its alert on every refresh; the status line changes only with the text") {
    Fixture f;
    f.items.temp[0].alarm = true;
    f.items.temp[0].value = 96;
    // Four refreshes with the same alarm set the status line once, but write four records and send
    // four mails. Each mail body equals the log record written on the same refresh.
    for (int i = 0; i < 4; ++i) f.Refresh();  // one minute in the tray
    REQUIRE(f.display.texts.size() == 1);
    CHECK(f.display.texts[0] == "GPU Temp abnormal!");
    CHECK(f.display.modes[0] == AlarmDisplay::kScrolling);
    CHECK(f.LogCount() == 4);
    REQUIRE(f.mailer.calls.size() == 4);
    for (int n = 1; n <= 4; ++n) CHECK(f.LogRecord(n) == f.mailer.calls[n - 1].body);
    const FakeMailer::Call& call = f.mailer.calls[0];
    CHECK(call.name == "VGA Warning");
    CHECK(call.addresses == "a@x.test;b@x.test");
    CHECK(call.subject == "VGA Hardware Alert: " + AlarmEvaluator::ComputerName());
    // The date and time prefix "2005/06/09, 14:03:22" is 20 characters long, so the text's ", "
    // starts at offset 20 whatever the clock reads.
    CHECK(call.body.find(", GPU Temp abnormal!, GPU Temp :  96") == 20);

    // A second item joins: the text is replaced, still scrolling.
    f.items.temp[1].alarm = true;
    f.Refresh();
    REQUIRE(f.display.texts.size() == 2);
    CHECK(f.display.texts[1] == "GPU Temp Board Temp abnormal!");
    CHECK(f.display.modes[1] == AlarmDisplay::kScrolling);

    // Back to normal: only the status line.
    f.items.temp[0].alarm = f.items.temp[1].alarm = false;
    // Returning to normal only changes the status line. The counts stay at the five from the
    // alarmed refreshes, because no record or mail is made without a flag.
    f.Refresh();
    REQUIRE(f.display.texts.size() == 3);
    CHECK(f.display.texts[2] == "Video Card Normal");
    CHECK(f.display.modes[2] == AlarmDisplay::kStill);
    CHECK(f.LogCount() == 5);
    CHECK(f.mailer.calls.size() == 5);
}

TEST_CASE("alarm with WarningEnable off: no status, record or mail") {
    Fixture f;
    // With WarningEnable off, the alarm sets no flag, so the refresh behaves as if there were no
    // alarm.
    f.items.volt[1].alarm = true;
    f.items.volt[1].warning = false;
    f.Refresh();
    REQUIRE(f.display.texts.size() == 1);
    CHECK(f.display.texts[0] == "Video Card Normal");
    CHECK(f.mailer.calls.empty());
    CHECK(f.LogCount() == 0);
}

TEST_CASE("a disabled readout keeps its item's flag from the last value") {
    Fixture f;
    f.display.disabled.push_back({HMStatus::kVolt, 3});
    f.items.volt[3].alarm = true;  // the item's last value stays out of limits
    // Refresh(false) is the shown window. The disabled readout's flag still comes from the alarm
    // step, so each of the two refreshes writes a record.
    f.Refresh(false);
    f.Refresh(false);
    CHECK(f.status.volt[3]);
    CHECK(f.display.texts.back() == "V12 abnormal!");
    CHECK(f.LogCount() == 2);
}

TEST_CASE("counts: only slots below the skin's counts, bounded by the monitor's items") {
    Fixture f;
    f.display.fanNum = 2;
    f.display.voltNum = 4;
    f.items.fan[0].alarm = f.items.fan[1].alarm = true;
    f.items.volt[3].alarm = true;
    // Fan slot 2 is at or above fanNum (2), so its stale true never reaches the text.
    f.status.fan[2] = true;  // a slot beyond Fan_Num is never read
    AlarmEvaluator ev(f.items, f.display, f.status, f.targets);
    ev.UpdateWarningFlags(true);
    std::string text;
    ev.BuildStatusText(text);
    CHECK(text == "V12 GPU Fan Case Fan ");

    // Count is the smaller of the skin's count and the monitor's item count. Voltages: 9 against 4
    // items gives 4. Temperatures: 1 against 2 gives 1. Fans: 5 against 2 gives 2.
    f.display.voltNum = 9;  // the skin counts more than the monitor has
    f.display.tempNum = 1;
    CHECK(ev.Count(HMStatus::kVolt) == 4);
    CHECK(ev.Count(HMStatus::kTemp) == 1);
    f.display.fanNum = 5;
    CHECK(ev.Count(HMStatus::kFan) == 2);
}

TEST_CASE("alert switches: log off, mail off, mail on without a sender") {
    Fixture f;
    f.items.fan[0].alarm = true;
    // Log off: the mail still goes out. Mail off: the record is still written. Mail on with a null
    // mailer: the record is written and nothing is sent.
    f.targets.logEnabled = 0;
    f.Refresh();
    CHECK(f.LogCount() == 0);
    CHECK(f.mailer.calls.size() == 1);
    CHECK(f.mailer.calls[0].body.find("GPU Fan abnormal!, GPU Fan : 3000 RPM") != std::string::npos);

    f.targets.logEnabled = 1;
    f.targets.mailEnabled = 0;
    f.Refresh();
    CHECK(f.LogCount() == 1);
    CHECK(f.mailer.calls.size() == 1);

    f.targets.mailEnabled = 1;
    f.targets.mailer = nullptr;
    f.Refresh();
    CHECK(f.LogCount() == 2);
}

TEST_CASE("a log that cannot be written is reported once per run; the mail still goes out") {
    Fixture f;
    bool reported = false;
    // The log is made read-only after one record. All three refreshes still mail. The failure is
    // reported to the display once, with the path and ERROR_ACCESS_DENIED, and the shared flag is
    // set so later failures stay quiet.
    f.targets.logFailureReported = &reported;
    REQUIRE(f.log.Write("older"));
    SetFileAttributesA(f.log.GetPath().c_str(), FILE_ATTRIBUTE_READONLY);
    f.items.temp[0].alarm = true;
    for (int i = 0; i < 3; ++i) f.Refresh();
    SetFileAttributesA(f.log.GetPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    CHECK(f.mailer.calls.size() == 3);
    CHECK(f.LogCount() == 1);
    REQUIRE(f.display.logFailures.size() == 1);
    CHECK(f.display.logFailures[0].first == f.log.GetPath());
    CHECK(f.display.logFailures[0].second == ERROR_ACCESS_DENIED);
    CHECK(reported);
    // Writable again: the records follow the old one, nothing more is said.
    f.Refresh();
    // After the file becomes writable again, the next record is numbered 2, after "older", and no
    // further failure report is made.
    CHECK(f.LogCount() == 2);
    CHECK(f.display.logFailures.size() == 1);
}

TEST_CASE("value formats") {
    Fixture f;
    // The values are rounded: 1.456 becomes "1.46", 12.0 becomes "12.00", 105.6 becomes "106" and
    // 7.4 becomes "  7". A fan at 0 rpm still prints as "0 RPM".
    f.items.volt[0] = {"VCore", 1.456, 0, true, true};
    f.items.volt[1] = {"V33", 12.0, 0, true, true};
    f.items.temp[0] = {"GPU Temp", 105.6, 0, true, true};
    f.items.temp[1] = {"Board Temp", 7.4, 0, true, true};
    f.items.fan[0] = {"GPU Fan", 0, 0, true, true};
    AlarmEvaluator ev(f.items, f.display, f.status, f.targets);
    ev.UpdateWarningFlags(true);
    CHECK(ev.BuildRecord(At(2024, 12, 31, 23, 59, 5), "x") ==
          "2024/12/31, 23:59:05, x, VCore : 1.46, V33 : 12.00, GPU Temp : 106, Board Temp :   7, GPU Fan : 0 RPM");
}
