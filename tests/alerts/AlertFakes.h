// Stand-ins for the monitor items, the main window and the mail sender.
#pragma once

#include <string>
#include <vector>

#include "Tacmon/alerts/AlarmDisplay.h"
#include "Tacmon/alerts/AlarmItems.h"
#include "mapi/MailMan.h"

// One monitored item as the fakes hold it. warning starts true, so an alarm counts unless a test
// turns WarningEnable off. rpm is read only for items in the fan list.
struct FakeItem {
    std::string name;
    double value = 0;
    int rpm = 0;
    bool alarm = false;
    bool warning = true;
};

// Three lists stand in for the monitor's voltage, temperature and fan items. Every override
// indexes them with at(), so an index past a list's size throws instead of reading past its end.
class FakeItems : public AlarmItems {
public:
    FakeItems() {
        // Four voltages, two temperatures and two fans. The tests build expected strings from
        // these names and values, such as "VCore : 1.50" and "Case Fan : 2000 RPM".
        volt = {{"VCore", 1.5}, {"V33", 3.3}, {"V5", 5.0}, {"V12", 12.0}};
        temp = {{"GPU Temp", 60}, {"Board Temp", 40}};
        fan = {{"GPU Fan", 0, 3000}, {"Case Fan", 0, 2000}};
    }
    // Any kind that is neither volt nor fan falls through to the temperature list.
    std::vector<FakeItem>& Of(HMStatus::Kind k) {
        return k == HMStatus::kVolt ? volt : k == HMStatus::kFan ? fan : temp;
    }
    const std::vector<FakeItem>& Of(HMStatus::Kind k) const {
        return k == HMStatus::kVolt ? volt : k == HMStatus::kFan ? fan : temp;
    }
    int Count(HMStatus::Kind k) const override { return static_cast<int>(Of(k).size()); }
    bool IsAlarm(HMStatus::Kind k, int i) const override { return Of(k).at(i).alarm; }
    bool IsWarningEnabled(HMStatus::Kind k, int i) const override { return Of(k).at(i).warning; }
    std::string GetName(HMStatus::Kind k, int i) const override { return Of(k).at(i).name; }
    double GetValue(HMStatus::Kind k, int i) const override { return Of(k).at(i).value; }
    // GetRpm takes no kind and always reads the fan list.
    int GetRpm(int i) const override { return fan.at(i).rpm; }

    std::vector<FakeItem> volt, temp, fan;
};

class FakeDisplay : public AlarmDisplay {
public:
    // The readout counts default to 4, 2 and 2, which match the item lists, so only tests that
    // change them make the skin's count differ from the monitor's.
    int ReadoutCount(HMStatus::Kind k) const override {
        return k == HMStatus::kVolt ? voltNum : k == HMStatus::kFan ? fanNum : tempNum;
    }
    bool IsReadoutEnabled(HMStatus::Kind k, int i) const override {
        // A readout is enabled unless its (kind, index) pair appears in disabled.
        for (auto& d : disabled)
            if (d.first == k && d.second == i) return false;
        return true;
    }
    void SetStatusLine(int mode, const std::string& text) override {
        // Every call is appended, so a test can count entries to see how often the status line was
        // actually set.
        modes.push_back(mode);
        texts.push_back(text);
    }
    void ReportLogFailure(const std::string& path, unsigned long error) override {
        logFailures.push_back({path, error});
    }
    std::vector<std::pair<std::string, unsigned long>> logFailures;
    int voltNum = 4, fanNum = 2, tempNum = 2;
    std::vector<std::pair<HMStatus::Kind, int>> disabled;
    std::vector<int> modes;
    std::vector<std::string> texts;
};

// A mail sender that records what it is asked to send.
class FakeMailer : public MailMan {
public:
    // The test in test_mailman shows that a sender built on this library name is not loaded. Send
    // is overridden here to record each call and report success.
    FakeMailer() : MailMan("tacmon-test-no-such-mapi.dll") {}
    struct Call {
        std::string name, addresses, subject, body;
    };
    bool Send(const std::string& name, const std::string& addresses, const std::string& subject,
              const std::string& body) override {
        calls.push_back({name, addresses, subject, body});
        return true;
    }
    std::vector<Call> calls;
};
