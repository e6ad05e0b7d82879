// The "Monitoring" dialog, opened from the Preferences panel: whether the
// readings are published, on which port, whether other computers may fetch
// them and which ones. It edits a copy; the panel stores it on its OK.
#pragma once

#include <string>

#include "Tacmon/metrics/MetricsSettings.h"
#include "Include/win/Dialog.h"

class ResourceManager;

class MetricsDlg : public win::Dialog {
public:
    MetricsDlg(const MetricsSettings& settings, ResourceManager* texts);

    const MetricsSettings& Settings() const { return m_settings; }

    // Takes the port and allow-list texts as typed. False with the number of
    // the message to show (and the entries at fault in `detail`) when the
    // port is not 1 to 65535 or an entry is neither address nor network.
    static bool Check(const std::string& port, const std::string& allow, MetricsSettings& settings, UINT& message,
                      std::string& detail);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    MetricsSettings m_settings;
    ResourceManager* m_texts;
};
