// Classification of the running Windows version, forced power-off and the
// user's language code.
#pragma once

#include <windows.h>
#include <string>

class OS {
public:
    OS();                                        // classifies the running system
    explicit OS(const OSVERSIONINFOA& version);  // classifies the given record
    virtual ~OS();

    bool IsWin32s() const { return m_win32s; }
    bool IsWin95() const { return m_win95; }
    bool IsWin98() const { return m_win98; }
    bool IsWinMe() const { return m_winMe; }
    bool IsWinNt4() const { return m_winNt4; }
    bool IsWin2000() const { return m_win2000; }
    bool IsWinXp() const { return m_winXp; }
    bool IsWin2003() const { return m_win2003; }
    // NT 6.0 (Vista) and every later NT (7, 8, 8.1, 10, 11 and their servers).
    bool IsWinNt6() const { return m_winNt6; }
    bool IsWin9x() const { return m_win9x; }
    bool IsWin9xFamily() const { return m_win9xFamily; }
    bool IsNt() const { return m_winNt; }

    // Forced power-off: 9x family directly; every NT from 2000 on after
    // enabling "SeShutdownPrivilege"; nothing on NT 3.x/4 and Win32s.
    // Results are ignored.
    void Shutdown();

    // Three-letter code of the user's default language, empty when unlisted.
    std::string GetLanguageCode() const;
    static std::string LanguageCodeFor(LANGID id);

    const OSVERSIONINFOA& Version() const { return m_version; }
    const std::string& ServicePack() const { return m_servicePack; }

    static const UINT kPowerOffFlags = EWX_SHUTDOWN | EWX_FORCE | EWX_POWEROFF;  // 0x0D

private:
    void Classify();

    OSVERSIONINFOA m_version;
    std::string m_servicePack;
    bool m_win32s = false;
    bool m_win95 = false;
    bool m_win98 = false;
    bool m_winMe = false;
    bool m_winNt4 = false;
    bool m_win2000 = false;
    bool m_winXp = false;
    bool m_win2003 = false;
    bool m_winNt6 = false;
    bool m_win9x = false;
    bool m_win9xFamily = false;
    bool m_winNt = false;
};
