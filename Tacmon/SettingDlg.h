// The "Preferences" panel (template 131): start with Windows, e-mail alerts
// and their address, the error log's buttons and the board LED. The only
// panel that writes the registry.
#pragma once

#include <string>

#include "PanelDialog.h"

class SettingDlg : public PanelDialog {
public:
    // Chooses the file a copy of the error log goes to; false on Cancel.
    typedef bool (*AskPathFn)(HWND owner, std::string& target);

    explicit SettingDlg(PanelHost* host);
    ~SettingDlg() override;

    // Reads the settings each time the panel opens: "Startup", "EMailEnable"
    // and "EMail" from the card's registry key, the LED from the monitor.
    void LoadPreferences();

    void OnOK() override;
    void OnCancel() override;
    // The error-log buttons; the panel stays open.
    void OnViewLog();
    void OnCleanLog();
    void OnSaveLog();

    // The Run value that starts the program file `programFile` in the tray:
    // "\"<folder>\<base name>.exe\" -M".
    static std::string RunValueFor(const std::string& programFile);

    // The mail library a new sender binds ("MAPI32.DLL").
    void SetMailLibrary(const std::string& name) { m_mailLibrary = name; }
    void SetAskPath(AskPathFn ask) { m_askPath = ask; }

protected:
    bool OnCommand(int id, int code, HWND control) override;

private:
    // A warning box owned by the panel, OK button only.
    void Warn(const std::string& text, const std::string& caption);

    std::string m_mailLibrary = "MAPI32.DLL";
    AskPathFn m_askPath;
};

// The Run key and value of the program.
extern const char kRunKey[];
extern const char kRunValueName[];
