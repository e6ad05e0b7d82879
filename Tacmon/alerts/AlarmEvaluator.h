// The alarm step of one refresh: warning flags, status text, status line and
// the alert (error-log record and mail) while any flag is set.
#pragma once

#include <windows.h>
#include <string>

#include "Tacmon/alerts/AlarmDisplay.h"
#include "Tacmon/alerts/AlarmItems.h"
#include "Tacmon/app/HMStatus.h"

class ErrorLog;
class MailMan;

// The document's alert settings at the time of the refresh.
struct AlertTargets {
    ErrorLog* errorLog = nullptr;
    int logEnabled = 1;
    int mailEnabled = 0;
    MailMan* mailer = nullptr;  // null: no mail is attempted
    std::string mailAddress;    // one address, or several joined by ";"
    // Set once a log that cannot be written was reported: once per run.
    bool* logFailureReported = nullptr;
};

class AlarmEvaluator {
public:
    AlarmEvaluator(const AlarmItems& items, AlarmDisplay& display, HMStatus& status, const AlertTargets& targets);
    virtual ~AlarmEvaluator();

    // Flags, status text, status line (only when the text differs from
    // `remembered`, which then takes the new text) and, while a flag is set,
    // one alert. `background` is true for the refresh in the tray.
    void EvaluateAlarms(std::string& remembered, bool background);

    // Shown window: only the flags of items whose readout is disabled (the
    // readouts store the others); in the tray: every flag.
    void UpdateWarningFlags(bool background);
    // "Video Card Normal", or the names of the flagged temperatures, voltages
    // and fans, each followed by a blank. True when any flag is set.
    bool BuildStatusText(std::string& text) const;
    // Writes the alert record for `text` to the log and mails it.
    void RaiseAlert(const std::string& text);

    // The alert record at `now`: date, time, status text, then the flagged
    // voltages, temperatures and fans with their values.
    std::string BuildRecord(const SYSTEMTIME& now, const std::string& text) const;
    // Items of a kind the loops visit: the skin's count, bounded by the flag
    // slots and by the monitor's items.
    int Count(HMStatus::Kind kind) const;

    // An item's warning flag: in alarm with its warning switched on.
    static bool WarningFlag(const AlarmItems& items, HMStatus::Kind kind, int i);
    // The computer's NetBIOS name; empty when it cannot be read.
    static std::string ComputerName();

    static const char kNormalText[];      // "Video Card Normal"
    static const char kAbnormalSuffix[];  // "abnormal!"
    static const char kMailName[];        // "VGA Warning"
    static const char kMailSubject[];     // "VGA Hardware Alert: "

private:
    const AlarmItems& m_items;
    AlarmDisplay& m_display;
    HMStatus& m_status;
    AlertTargets m_targets;
};
