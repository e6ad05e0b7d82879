/*
 * Runs the alarm step of one refresh. UpdateWarningFlags writes the monitor items' alarm state
 * into HMStatus, BuildStatusText reads those flags back into a line of names, and EvaluateAlarms
 * sends the line to the display only when it changed. While any flag is set, EvaluateAlarms also
 * calls RaiseAlert on every call. RaiseAlert turns the text into a dated record for the error log
 * and the mailer. Every loop is bounded by Count, so the skin, the flag slots and the monitor all
 * agree on the indices visited.
 */
#include "Tacmon/alerts/AlarmEvaluator.h"

#include <algorithm>
#include <cstdio>

#include "Tacmon/app/ErrorLog.h"
#include "mapi/MailMan.h"

const char AlarmEvaluator::kNormalText[] = "Video Card Normal";
const char AlarmEvaluator::kAbnormalSuffix[] = "abnormal!";
const char AlarmEvaluator::kMailName[] = "VGA Warning";
const char AlarmEvaluator::kMailSubject[] = "VGA Hardware Alert: ";

AlarmEvaluator::AlarmEvaluator(const AlarmItems& items, AlarmDisplay& display, HMStatus& status,
                               const AlertTargets& targets)
    : m_items(items), m_display(display), m_status(status), m_targets(targets) {}

AlarmEvaluator::~AlarmEvaluator() {}

int AlarmEvaluator::Count(HMStatus::Kind kind) const {
    // The smallest of the three counts, never below zero. For example, the skin lists 4, HMStatus
    // has 6 slots and the monitor has 3, so the loops visit 3.
    int n = std::min(m_display.ReadoutCount(kind), HMStatus::Slots(kind));
    n = std::min(n, m_items.Count(kind));
    return std::max(n, 0);
}

bool AlarmEvaluator::WarningFlag(const AlarmItems& items, HMStatus::Kind kind, int i) {
    return items.IsAlarm(kind, i) && items.IsWarningEnabled(kind, i);
}

void AlarmEvaluator::UpdateWarningFlags(bool background) {
    static const HMStatus::Kind kOrder[] = {HMStatus::kVolt, HMStatus::kFan, HMStatus::kTemp};
    for (HMStatus::Kind kind : kOrder) {
        int n = Count(kind);
        for (int i = 0; i < n; ++i) {
            // While the window is shown, an enabled readout's flag is left alone here.
            if (background || !m_display.IsReadoutEnabled(kind, i))
                m_status.Set(kind, i, WarningFlag(m_items, kind, i));
        }
    }
}

bool AlarmEvaluator::BuildStatusText(std::string& text) const {
    // The text lists temperatures first, although the flags are updated in the order voltage, fan,
    // temperature.
    static const HMStatus::Kind kOrder[] = {HMStatus::kTemp, HMStatus::kVolt, HMStatus::kFan};
    text = kNormalText;
    bool abnormal = false;
    for (HMStatus::Kind kind : kOrder) {
        int n = Count(kind);
        for (int i = 0; i < n; ++i) {
            if (!m_status.Get(kind, i)) continue;
            // The default text is cleared only at the first flagged item, so it stays when nothing
            // is flagged. For example, flagged items "A" (temperature) and "B" (fan) give "A B ".
            if (!abnormal) text.clear();
            text += m_items.GetName(kind, i);
            text += ' ';
            abnormal = true;
        }
    }
    return abnormal;
}

void AlarmEvaluator::EvaluateAlarms(std::string& remembered, bool background) {
    UpdateWarningFlags(background);
    std::string text;
    if (BuildStatusText(text)) {
        // With the suffix, "A B " becomes "A B abnormal!".
        text += kAbnormalSuffix;
        if (text != remembered) {
            m_display.SetStatusLine(AlarmDisplay::kScrolling, text);
            remembered = text;
        }
        // Called on each abnormal evaluation, even when the text has not changed, so a record is
        // written and mailed on every such refresh.
        RaiseAlert(text);
    } else if (text != remembered) {
        m_display.SetStatusLine(AlarmDisplay::kStill, text);
        remembered = text;
    }
}

std::string AlarmEvaluator::BuildRecord(const SYSTEMTIME& now, const std::string& text) const {
    char buf[512];
    // The year has four digits and the other fields two, all zero-padded. A formatted piece longer
    // than the 512-byte buffer is cut short.
    std::snprintf(buf, sizeof(buf), "%04u/%02u/%02u, %02u:%02u:%02u, ", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    std::string record = buf;
    record += text;

    int n = Count(HMStatus::kVolt);
    for (int i = 0; i < n; ++i) {
        if (!m_status.Get(HMStatus::kVolt, i)) continue;
        std::snprintf(buf, sizeof(buf), "%s : %2.2f", m_items.GetName(HMStatus::kVolt, i).c_str(),
                      m_items.GetValue(HMStatus::kVolt, i));
        record += ", ";
        record += buf;
    }
    n = Count(HMStatus::kTemp);
    for (int i = 0; i < n; ++i) {
        if (!m_status.Get(HMStatus::kTemp, i)) continue;
        std::snprintf(buf, sizeof(buf), "%s : %3.0f", m_items.GetName(HMStatus::kTemp, i).c_str(),
                      m_items.GetValue(HMStatus::kTemp, i));
        record += ", ";
        record += buf;
    }
    n = Count(HMStatus::kFan);
    for (int i = 0; i < n; ++i) {
        if (!m_status.Get(HMStatus::kFan, i)) continue;
        // The RPM comes from GetRpm with the same fan index, not from GetValue.
        std::snprintf(buf, sizeof(buf), "%s : %d RPM", m_items.GetName(HMStatus::kFan, i).c_str(), m_items.GetRpm(i));
        record += ", ";
        record += buf;
    }
    return record;
}

void AlarmEvaluator::RaiseAlert(const std::string& text) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    std::string record = BuildRecord(now, text);
    if (m_targets.logEnabled && m_targets.errorLog && !m_targets.errorLog->Write(record)) {
        bool* reported = m_targets.logFailureReported;
        // With no shared flag the failure is reported on every failed write. With a flag, it is
        // reported only until the flag is set.
        if (!reported || !*reported) {
            if (reported) *reported = true;
            m_display.ReportLogFailure(m_targets.errorLog->GetPath(), m_targets.errorLog->GetError());
        }
    }
    if (m_targets.mailEnabled && m_targets.mailer) {
        // The subject is the prefix followed by the computer name, or the prefix alone when the
        // name cannot be read.
        m_targets.mailer->Send(kMailName, m_targets.mailAddress, std::string(kMailSubject) + ComputerName(), record);
    }
}

std::string AlarmEvaluator::ComputerName() {
    char name[256] = {};
    DWORD size = sizeof(name);
    // `size` holds the buffer length on input. On failure the name is empty.
    if (!::GetComputerNameA(name, &size)) return std::string();
    return std::string(name);
}
