// The "Preferences" panel (template 131): start with Windows, e-mail alerts
// and their address, the error log's buttons, the board LED and the
// publishing of readings for monitoring. The only panel that writes the
// registry.
#pragma once

#include <string>

#include "Tacmon/metrics/MetricsSettings.h"
#include "Tacmon/panels/PanelDialog.h"

class ResourceManager;

class SettingDlg : public PanelDialog {
public:
    // Chooses the file a copy of the error log goes to; false on Cancel.
    typedef bool (*AskPathFn)(HWND owner, std::string& target);
    // Lets the user edit the monitoring settings; false on Cancel.
    typedef bool (*AskMetricsFn)(HWND owner, ResourceManager* texts, MetricsSettings& settings);

    explicit SettingDlg(PanelHost* host);
    ~SettingDlg() override;

    // Reads the settings each time the panel opens: "Startup", "EMailEnable",
    // "EMail" and the monitoring values from the card's registry key, the
    // LED from the monitor.
    void LoadPreferences();

    void OnOK() override;
    void OnCancel() override;
    // The error-log buttons; the panel stays open.
    void OnViewLog();
    void OnCleanLog();
    void OnSaveLog();
    // "Monitoring...": the monitoring settings, stored with the panel's OK.
    void OnMetrics();
    const MetricsSettings& Metrics() const { return m_metrics; }

    // The Run value that starts the program file `programFile` in the tray:
    // "\"<folder>\<base name>.exe\" -M".
    static std::string RunValueFor(const std::string& programFile);

    // The mail library a new sender binds ("MAPI32.DLL").
    void SetMailLibrary(const std::string& name) { m_mailLibrary = name; }
    void SetAskPath(AskPathFn ask) { m_askPath = ask; }
    void SetAskMetrics(AskMetricsFn ask) { m_askMetrics = ask; }
    // The "Monitoring" dialog.
    static bool AskMetrics(HWND owner, ResourceManager* texts, MetricsSettings& settings);

protected:
    bool OnCommand(int id, int code, HWND control) override;

private:
    // A warning box owned by the panel, OK button only.
    void Warn(const std::string& text, const std::string& caption);

    std::string m_mailLibrary = "MAPI32.DLL";
    AskPathFn m_askPath;
    AskMetricsFn m_askMetrics = &SettingDlg::AskMetrics;
    MetricsSettings m_metrics;
};

// The Run key and value of the program.
extern const char kRunKey[];
extern const char kRunValueName[];
