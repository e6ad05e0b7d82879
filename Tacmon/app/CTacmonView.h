// The main view: the skinned client area of the main window. It builds the
// skin and the setting panels, runs the first refresh, the beeper and the
// one-second timer, routes the skin's element commands and shows the alarm
// state on the status line.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "Tacmon/alerts/AlarmDisplay.h"
#include "Tacmon/alerts/Beeper.h"
#include "Tacmon/clock/ClockPacket.h"
#include "Tacmon/clock/ClockPanelHost.h"
#include "Tacmon/skin/Doors.h"
#include "Tacmon/skin/MainSkin.h"
#include "Tacmon/metrics/MetricsPublisher.h"
#include "Include/base/MsgHandle.h"
#include "Tacmon/panels/PanelHost.h"
#include "Tacmon/panels/SettingPanels.h"
#include "Tacmon/skin/Readouts.h"
#include "Tacmon/app/RefreshTicker.h"
#include "Include/win/Wnd.h"

class CTacmonDoc;

class CTacmonView : public win::Wnd, public AlarmDisplay, public ClockPanelHost, public PanelHost {
public:
    static const char kClassName[];
    static const UINT_PTR kTimerId = 1;
    static const UINT kTimerMs = 1000;
    static const char kSkinKey[];  // "Tacmon"
    static const char kWebSite[];

    explicit CTacmonView(CTacmonDoc& doc);
    // The last clock packet, with the program state "closing".
    ~CTacmonView() override;

    // Creates the view window as the child of `frame` that fills it.
    bool Create(HWND frame);
    // Skin, first refresh (the program ends when no voltage or
    // temperature could be read), beeper and timer; the setting panels
    // are made when first shown.
    void OnInitialUpdate(const char* commandLine);

    // The Windows session ends: no more refreshes, the beeper stops.
    void StopActivity();

    // The full refresh: readouts, monitor, clock packet, alarms. False when
    // no voltage or temperature item within the skin's counts delivered data
    // (the alarms are evaluated all the same).
    bool RefreshAll();
    // The refresh in the tray: monitor, clock packet and alarms only.
    void RefreshQuiet();

    void SendClockPacket();

    // Closes the panels, opens the doors and shows the element's panel.
    void OnElementCommand(int id);
    void ShowHelpPage(const char* page);
    // The registered message "TACMON_HELP_ADDRESS": the view answers it with
    // a global atom holding the help pane's last address (for support tools
    // and tests; the asker deletes the atom).
    static UINT HelpAddressMessage();

    bool InBackground() const { return m_inBackground; }
    bool DoorsOpen() const { return m_doors.IsOpen(); }
    MainSkin& Skin() { return m_skin; }

    // AlarmDisplay
    int ReadoutCount(HMStatus::Kind kind) const override;
    bool IsReadoutEnabled(HMStatus::Kind kind, int i) const override;
    void SetStatusLine(int mode, const std::string& text) override;
    void ReportLogFailure(const std::string& path, unsigned long error) override;

    // ClockPanelHost and PanelHost
    std::string ResourcePath() const override;
    void RepaintMainWindow() override;
    void InvalidateUnder(HWND panel) override;
    void SetDoors(bool open) override;
    // PanelHost: the document's objects.
    VgaMonitor* Monitor() override;
    GraphicsCard* Card() override;
    ErrorLog* Log() override;
    std::string RegistryKey() const override;
    void SetMailer(std::unique_ptr<MailMan> mailer) override;
    void SetMailSettings(bool enabled, const std::string& address) override;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnPaint() override;
    bool OnEraseBackground(HDC dc) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnLButtonDown(UINT keys, POINT pt) override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    // Ends the process after an error box (no owner window).
    [[noreturn]] void Fatal(const char* text, const char* caption);
    void BuildSkin();
    // The monitor's refresh cycle; when an item's power-off request stands
    // (the monitor has saved and set the fans) the computer is switched off.
    void UpdateMonitor();
    // The panel of template `templateId`, made the first time it is asked for.
    SettingPanel* PanelFor(UINT templateId);
    void EvaluateAlarms(std::string& remembered, bool background);
    void SyncMode();
    // Hands the refresh's readings to the metrics publisher and follows its
    // settings; a failure to publish is told once, after the refresh.
    void PublishReadings(const std::string& status);
    void ShowMetricsProblem();
    static Readouts::Kind ReadoutKind(HMStatus::Kind kind);

    CTacmonDoc& m_doc;
    std::string m_skinKey;
    ClockPacket m_clockPacket;
    Beeper m_beeper;
    bool m_inBackground = false;
    MsgHandle m_messages;
    MainSkin m_skin;
    SkinDescription m_skinDescription;
    Readouts m_readouts;
    Doors m_doors;
    SettingPanels m_panels;
    RefreshTicker m_ticker;
    std::string m_deviceId;  // the adapter's device id, read once
    std::string m_rememberedFull;
    std::string m_rememberedQuiet;
    std::string m_logFailure;  // the error log's failure, shown after the refresh
    bool m_timerRunning = false;
    MetricsPublisher m_metrics;
    MetricsPublisher::Problem m_metricsProblem;
    bool m_clocksKnown = false;
    unsigned m_coreMhz = 0, m_memoryMhz = 0;
};
