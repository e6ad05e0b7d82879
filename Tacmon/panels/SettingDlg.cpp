/*
 * Backs the Preferences panel. LoadPreferences fills the boxes from the card's registry key, the
 * logon-start registration and the LED each time the panel opens. OK checks the mail choice, hands
 * a new mail sender to the host, writes the key, updates logon start and sets the LED. The log
 * buttons and the monitoring dialog act through the host's objects. The monitoring settings live
 * in m_metrics from loading until OK writes them, and OnMetrics edits them on a copy.
 */
#include "Tacmon/panels/SettingDlg.h"

#include <memory>

#include "Tacmon/app/ErrorLog.h"
#include "Include/base/LogonStart.h"
#include "mapi/MailMan.h"
#include "Tacmon/panels/MetricsDlg.h"
#include "Include/base/MsgHandle.h"
#include "Tacmon/panels/PanelHost.h"
#include "Include/base/ProgramDirectory.h"
#include "Include/base/Registry.h"
#include "Include/base/ResourceManager.h"
#include "VGA/VgaMonitor.h"
#include "Tacmon/res/resource_panels.h"

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kRunValueName[] = "VGA Clokra";

// The program asks for administrator rights (it writes into its folder and
// under HKEY_LOCAL_MACHINE): on Vista and later it starts from a task.
static LogonStart ProgramLogonStart() { return LogonStart(kRunValueName, true); }

SettingDlg::SettingDlg(PanelHost* panelHost) : PanelDialog(IDD_SETTING, panelHost), m_askPath(&ErrorLog::AskCopyPath) {}

SettingDlg::~SettingDlg() {}

// Only the file name is stripped of its extension, so dots in folder names don't matter. For
// example, clokra.bin becomes a quoted path ending in clokra.exe, followed by -M.
std::string SettingDlg::RunValueFor(const std::string& programFile) {
    const size_t slash = programFile.find_last_of("\\/");
    std::string base = slash == std::string::npos ? programFile : programFile.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.erase(dot);
    return "\"" + ProgramDirectoryOf(programFile) + base + ".exe\" -M";
}

void SettingDlg::LoadPreferences() {
    const std::string key = host ? host->RegistryKey() : std::string();
    Registry registry(HKEY_LOCAL_MACHINE);
    DWORD mail = 0;
    std::string address;
    // Without a key, mail stays off with an empty address, and the metrics take their defaults.
    if (!key.empty()) {
        registry.ReadDword(key.c_str(), "EMailEnable", mail);
        registry.ReadString(key.c_str(), "EMail", address);
    }
    m_metrics = key.empty() ? MetricsSettings() : MetricsSettings::Read(registry, key);
    // The box shows whether the start is really stored ("Startup" only
    // records the last choice).
    SetChecked(IDC_SET_STARTUP, ProgramLogonStart().IsRegistered());
    SetChecked(IDC_SET_MAIL_ENABLE, mail != 0);
    SetItemText(IDC_SET_MAIL_ADDRESS, address);

    VgaMonitor* monitor = host ? host->Monitor() : nullptr;
    // When the LED is unsupported its box is hidden, and OK leaves the LED alone.
    if (monitor && monitor->IsLedSupported()) {
        ::ShowWindow(Item(IDC_SET_LED), SW_SHOW);
        SetChecked(IDC_SET_LED, monitor->GetLed());
    } else {
        ::ShowWindow(Item(IDC_SET_LED), SW_HIDE);
    }
}

void SettingDlg::Warn(const std::string& text, const std::string& caption) {
    MsgHandle(hwnd_).Warning(text.c_str(), caption.c_str());
}

void SettingDlg::OnOK() {
    // The panel is ended first, so warnings appear over the view. The failing paths still call
    // OnCancel to shut the doors.
    EndDialog(IDOK);
    ResourceManager resources;
    const std::string path = host ? host->ResourcePath() : std::string();
    if (!path.empty() && resources.Load(path)) resources.Select(1);

    const bool startup = IsChecked(IDC_SET_STARTUP);
    const bool mail = IsChecked(IDC_SET_MAIL_ENABLE);
    const std::string address = ItemText(IDC_SET_MAIL_ADDRESS);
    if (mail) {
        // An empty address aborts the whole OK: nothing is written and logon start is unchanged.
        if (address.empty()) {
            Warn(resources.LoadString(IDS_MAIL_ADDRESS_EMPTY), resources.LoadString(IDS_WARNING));
            resources.Unload();
            OnCancel();
            return;
        }
        auto sender = std::make_unique<MailMan>(m_mailLibrary.c_str());
        const int logon = sender->Logon();
        if (logon == MailMan::kLogonFailed || logon == MailMan::kNoLibrary) {
            // The sender in use (if any) stays: a sender that cannot log on
            // never serves the alerts.
            const UINT text = logon == MailMan::kNoLibrary ? IDS_MAPI_MISSING : IDS_MAIL_INIT_FAILED;
            Warn(resources.LoadString(text), resources.LoadString(IDS_WARNING));
            resources.Unload();
            OnCancel();
            return;
        }
        // Ownership passes to the host; without a host the new sender is destroyed at the end of
        // this block.
        if (host) host->SetMailer(std::move(sender));
    }

    const std::string key = host ? host->RegistryKey() : std::string();
    Registry registry(HKEY_LOCAL_MACHINE);
    // With no key nothing is stored, but the mail settings, logon start and LED are still applied.
    if (!key.empty()) {
        registry.WriteDword(key.c_str(), "Startup", startup ? 1 : 0);
        registry.WriteDword(key.c_str(), "EMailEnable", mail ? 1 : 0);
        registry.WriteString(key.c_str(), "EMail", address.c_str());
        // The running program follows at its next refresh.
        m_metrics.Write(registry, key);
    }
    if (host) host->SetMailSettings(mail, address);

    // Start with Windows, in the tray.
    LogonStart logonStart = ProgramLogonStart();
    // A failure to register or remove is reported, but the LED step still runs.
    const bool stored = startup ? logonStart.Register(RunValueFor(ProgramFilePath())) : logonStart.Remove();
    if (!stored) Warn(resources.LoadString(IDS_STARTUP_NOT_STORED), resources.LoadString(IDS_WARNING));

    VgaMonitor* monitor = host ? host->Monitor() : nullptr;
    if (monitor && monitor->IsLedSupported()) monitor->SetLed(IsChecked(IDC_SET_LED));

    resources.Unload();
    // The doors shut only after every warning has been shown.
    if (host) host->SetDoors(false);
}

void SettingDlg::OnCancel() { CloseAndShutDoors(IDCANCEL); }

void SettingDlg::OnViewLog() {
    if (ErrorLog* log = host ? host->Log() : nullptr) log->View();
}

void SettingDlg::OnCleanLog() {
    if (ErrorLog* log = host ? host->Log() : nullptr) log->Clean();
}

void SettingDlg::OnSaveLog() {
    ErrorLog* log = host ? host->Log() : nullptr;
    // No copy is saved without a log, without a path prompt, or when the prompt returns false.
    if (!log || !m_askPath) return;
    std::string target;
    if (m_askPath(hwnd_, target)) log->SaveCopy(target);
}

bool SettingDlg::AskMetrics(HWND owner, ResourceManager* texts, MetricsSettings& settings) {
    MetricsDlg dialog(settings, texts);
    // Only IDOK copies the edited settings back; any other result leaves settings untouched.
    if (dialog.DoModal(owner) != IDOK) return false;
    settings = dialog.Settings();
    return true;
}

void SettingDlg::OnMetrics() {
    // Without an m_askMetrics function the button does nothing.
    if (!m_askMetrics) return;
    // The dialog's template and texts come from the language module.
    ResourceManager resources;
    const std::string path = host ? host->ResourcePath() : std::string();
    if (!path.empty() && resources.Load(path)) resources.Select(1);
    // Editing a copy means a cancelled dialog leaves m_metrics as it was. The edits reach the
    // registry only at the panel's OK.
    MetricsSettings edited = m_metrics;
    if (m_askMetrics(hwnd_, &resources, edited)) m_metrics = edited;
    resources.Unload();
}

bool SettingDlg::OnCommand(int id, int code, HWND control) {
    if (code == BN_CLICKED || code == 0) {
        switch (id) {
        case IDC_SET_VIEW_LOG: OnViewLog(); return true;
        case IDC_SET_CLEAN_LOG: OnCleanLog(); return true;
        case IDC_SET_SAVE_LOG: OnSaveLog(); return true;
        case IDC_SET_METRICS: OnMetrics(); return true;
        default: break;
        }
    }
    return PanelDialog::OnCommand(id, code, control);
}
