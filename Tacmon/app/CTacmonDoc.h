// The main program's document: runs every start-up check and owns the
// adapter facade, the hardware monitor, the error log, the warning flags and
// the mail sender for the life of the program.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "Tacmon/app/ErrorLog.h"
#include "mapi/MailMan.h"
#include "Tacmon/app/HMStatus.h"
#include "VGA/VgaMonitor.h"

class GraphicsCard;

class CTacmonDoc {
public:
    // A start-up check that failed: the box to show before the process ends.
    struct Failure {
        UINT text = 0;      // string number
        UINT caption = 0;   // string number
        UINT icon = 0;      // MB_ICONEXCLAMATION or MB_ICONSTOP
        std::string cause;  // a second line: the file (and key) at fault
    };

    CTacmonDoc();
    // Deletes the facade; the monitor then saves the user settings and
    // leaves its fans at high duty.
    virtual ~CTacmonDoc();
    CTacmonDoc(const CTacmonDoc&) = delete;
    CTacmonDoc& operator=(const CTacmonDoc&) = delete;

    // The whole start-up sequence: language module, Root.ini, adapter,
    // supported-card table, monitor, mail settings. Returns false with
    // `failure` filled when the program must end.
    bool Start(Failure& failure);
    // Saves the monitor's settings before the program closes. When the file
    // cannot be written the user is told which and why, and may try again;
    // false when the user chose to keep the program running (nothing lost).
    bool SaveBeforeClose(HWND owner);
    // Start, and on failure the box (no owner window) and the end of the
    // process with exit code 0.
    void StartOrExit();

    // Value of `key` in section "IniInfo" of Root.ini, token-expanded; empty
    // when missing.
    std::string GetRootInfo(const char* key) const;

    // The message for an error log that cannot be written.
    std::string LogFailureText(const std::string& path, unsigned long error) const;

    // The language module in use, or the program's own file.
    bool UsesOwnResources() const;

    std::unique_ptr<GraphicsCard> m_adapter;
    VgaMonitor m_monitor;
    ErrorLog m_errorLog;
    int m_logEnabled = 1;
    bool m_logFailureReported = false;  // the user is told once per run
    int m_mailEnabled = 0;
    std::string m_mailAddress;
    HMStatus m_status;
    std::unique_ptr<MailMan> m_mailer;
    std::string m_regKey;
    std::string m_resourcePath;
    std::string m_rootIni;

    // The registry key of the card's settings below HKEY_LOCAL_MACHINE.
    static const char kRegKeyBase[];  // "Software\Orvo\VgaMonitor\"

private:
    // The language module for the user's language: "Uipack<code>.dll",
    // else "Uipack.dll", else the program itself.
    static std::string ChooseResourceModule();
    void LoadMailSettings();
};
