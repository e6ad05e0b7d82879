/*
 * Implements the main view. OnInitialUpdate reads the adapter's identity, builds the skin from
 * Root.ini and runs a first RefreshAll, which ends the process when no voltage or temperature was
 * read; it then starts the beeper and the one-second timer. On each tick, RefreshTicker decides
 * whether to send the clock packet, run the quiet tray refresh or run the full refresh. Both
 * refreshes go through UpdateMonitor, SendClockPacket, alarm evaluation, SyncMode and
 * PublishReadings. All hardware, log and mail state lives in the document, reached through m_doc.
 * Problems found during a refresh are posted as private messages and shown later from WndProc, so
 * no box opens inside a refresh.
 */
#include "Tacmon/app/CTacmonView.h"

#include <shellapi.h>

#include <cstdio>

#include "Tacmon/alerts/AlarmEvaluator.h"
#include "Tacmon/app/CTacmonApp.h"
#include "Tacmon/app/CTacmonDoc.h"
#include "mapi/MailMan.h"
#include "Include/base/MsgHandle.h"
#include "Tacmon/alerts/MonitorAlarmItems.h"
#include "Include/base/OS.h"
#include "Include/base/StartupMarks.h"
#include "Include/win/ResourceSource.h"
#include "Tacmon/res/resource.h"
#include "Tacmon/panels/PanelLayout.h"
#include "adapter/GraphicsCard.h"
#include "Include/win/App.h"
#include "Include/win/Handles.h"
#include "Include/win/LateCalls.h"

const char CTacmonView::kClassName[] = "TacmonView";
const char CTacmonView::kSkinKey[] = "Tacmon";
const char CTacmonView::kWebSite[] = "http://www.orvo.com/";

namespace {

// The view's identifier inside the frame.
const int kViewId = 0xE900;
// Start-up error of the first refresh.
const std::string kReadError = "Read I2C Error!\n";
const char kReadErrorCaption[] = "Clokra";
// Posted to the view when publishing the readings failed.
const UINT kMetricsProblemMessage = WM_APP + 19;
// Shows the error log's failure once the refresh is over.
const UINT kLogFailureMessage = WM_APP + 1;

}  // namespace

// m_doc is a reference, so the document must outlive the view; m_readouts is built on the
// document's monitor and status.
CTacmonView::CTacmonView(CTacmonDoc& doc) : m_doc(doc), m_skinKey(kSkinKey), m_readouts(doc.m_monitor, doc.m_status) {}

CTacmonView::~CTacmonView() {
    // The state is set before sending, so the final packet carries the closing state.
    m_clockPacket.SetState(ClockPacket::kClosing);
    SendClockPacket();
}

bool CTacmonView::Create(HWND frame) {
    // Creation stops before any window exists when the class cannot be registered; CS_DBLCLKS lets
    // the view receive double clicks.
    if (!RegisterClass(kClassName, CS_DBLCLKS, nullptr, nullptr, ::LoadCursor(nullptr, IDC_ARROW))) return false;
    // The view takes the frame's client size at creation, so it fills the frame as it is now.
    RECT rc{0, 0, 0, 0};
    ::GetClientRect(frame, &rc);
    // No WS_CLIPCHILDREN: the transparent indicators draw over the view's picture.
    return Wnd::Create(kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, rc.right, rc.bottom, frame,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)));
}

void CTacmonView::Fatal(const char* text, const char* caption) {
    // EndProcess(0) ends the process with exit code 0, so no caller continues past Fatal.
    m_messages.Error(text, caption);
    win::App::EndProcess(0);
}

void CTacmonView::OnInitialUpdate(const char* commandLine) {
    startup::MarkNow("windows");
    // Hidden until the skin is built and the first refresh has run; it is shown at the end.
    Show(SW_HIDE);
    std::string card, model;
    // Without an adapter or card info, the metrics identity has an empty card and model, and
    // m_deviceId stays empty.
    if (m_doc.m_adapter) {
        if (const CardInfo* info = m_doc.m_adapter->GetCardInfo()) {
            m_deviceId = info->deviceId;
            card = info->subsystemId;
            model = info->modelName;
        }
    }
    m_metrics.SetIdentity(m_doc.m_regKey, card, model);
    BuildSkin();
    startup::MarkNow("skin");
    // The box text is the read error followed by the skin description's noSensorCause line.
    if (!RefreshAll()) Fatal((kReadError + m_skinDescription.noSensorCause).c_str(), kReadErrorCaption);
    // A true result means m_metricsProblem was filled; the box is posted, so it appears once the
    // message loop runs.
    if (m_metrics.FollowSettings(m_metricsProblem)) ::PostMessageA(hwnd_, kMetricsProblemMessage, 0, 0);
    startup::MarkNow("refresh");
    // The command line sets only the first mode; SyncMode replaces it with the app's tray state on
    // every refresh.
    m_inBackground = RefreshTicker::IsBackgroundArgument(commandLine);
    CTacmonDoc* doc = &m_doc;
    // The lambda captures the document pointer, so the beeper asks the monitor directly whether it
    // is beeping.
    m_beeper.Start([doc] { return doc->m_monitor.IsBeeping(); });
    Show(SW_SHOW);
    // Records whether SetTimer succeeded, so StopActivity kills only a timer that exists.
    m_timerRunning = ::SetTimer(hwnd_, kTimerId, kTimerMs, nullptr) != 0;
}

void CTacmonView::BuildSkin() {
    SkinDescription::Result result = m_skinDescription.LoadFromRoot(m_doc.m_rootIni, m_skinKey.c_str());
    startup::MarkNow("skin.read");
    // Any result other than kOk ends the program, showing the error text and the description's
    // cause on a second line.
    if (result != SkinDescription::kOk) {
        const std::string text = std::string(SkinDescription::ErrorText(result)) + "\n" + m_skinDescription.cause;
        Fatal(text.c_str(), CTacmonApp::kAppTitle);
    }
    std::string error;
    // Building needs both the view and the frame window; on failure the builder's error text is
    // shown and the program ends.
    if (!m_skin.Build(m_skinDescription, hwnd_, ::GetParent(hwnd_), error)) Fatal(error.c_str(), "");

    m_readouts.SetControls(Readouts::kVolt, m_skin.Controls(MainSkin::kVolt));
    m_readouts.SetControls(Readouts::kTemp, m_skin.Controls(MainSkin::kTemp));
    m_readouts.SetControls(Readouts::kFan, m_skin.Controls(MainSkin::kFan));
    // The clock readouts use the skin's kOther controls.
    m_readouts.SetControls(Readouts::kClock, m_skin.Controls(MainSkin::kOther));
    m_readouts.SetFanSettingButton(m_skin.FanSettingControl());
    m_doors.Attach(hwnd_, m_skin.LeftDoor(), m_skin.RightDoor(), m_skin.Help().hwnd());
}

SettingPanel* CTacmonView::PanelFor(UINT templateId) {
    // A panel already made for this template is returned as it is.
    if (SettingPanel* panel = m_panels.Panel(templateId)) return panel;
    // Made when first shown. Templates come from the language module when
    // one is in use.
    win::AutoModule module;
    // Defaults to the program's own module, which is also used when the language module fails to
    // load.
    HINSTANCE templates = ::GetModuleHandleA(nullptr);
    if (!m_doc.UsesOwnResources()) {
        module.Reset(::LoadLibraryA(m_doc.m_resourcePath.c_str()));
        if (module.IsValid()) templates = module;
    }
    PanelContext context{m_doc, *this, *this, hwnd_};
    SettingPanel* panel = m_panels.CreatePanel(context, templates, m_skinDescription.dialogBmp, templateId);
    // The templates are no longer needed once CreatePanel returns, so the language module is freed
    // here.
    module.Reset();
    // A null panel, or one without a window, is returned unplaced.
    if (!panel || !panel->Window()) return panel;

    // The panels stand in the door bay left of the help pane, level with it,
    // laid out for that room.
    RECT natural;
    ::GetClientRect(panel->Window(), &natural);
    panel->Place(PanelLayout::Area(m_skinDescription.leftDoor.hasPos, m_skinDescription.leftDoor.pos.left,
                                   m_skinDescription.htmlViewPos, SIZE{natural.right, natural.bottom}));
    // The Bus Voltage panel (template 143) has no element of its own: it is
    // made with its sibling voltage panels, Core (137) and Memory (144).
    if (templateId == 137 || templateId == 144) PanelFor(143);
    // The recursive call finds panel 143 already made on later calls, so opening Core and then
    // Memory creates Bus Voltage only once.
    return panel;
}

void CTacmonView::SendClockPacket() {
    // Without an adapter no packet is sent, and that includes the closing packet sent from the
    // destructor.
    if (!m_doc.m_adapter) return;
    ClockPacketReadings readings;
    VgaMonitor& monitor = m_doc.m_monitor;
    // Each reading is included only when the skin shows that kind and the monitor has the item.
    // Voltage 2 also needs at least two voltage readouts in the skin.
    if (m_skin.Count(MainSkin::kTemp) > 0 && monitor.GetTemperature(1)) {
        readings.hasTemperature = true;
        readings.temperature = monitor.GetTemperature(1)->GetValue();
    }
    if (m_skin.Count(MainSkin::kFan) > 0 && monitor.GetFan(1)) {
        readings.hasFan = true;
        const int rpm = monitor.GetFan(1)->GetRpm();
        // A zero or negative RPM is sent as 0; for example, -1 becomes 0u instead of wrapping to a
        // huge unsigned value.
        readings.fanRpm = rpm > 0 ? static_cast<unsigned>(rpm) : 0u;
    }
    if (m_skin.Count(MainSkin::kVolt) > 1 && monitor.GetVoltage(2)) {
        readings.hasVoltage2 = true;
        readings.voltage2 = monitor.GetVoltage(2)->GetValue();
    }
    m_clockPacket.Send(*m_doc.m_adapter, readings, hwnd_);
}

bool CTacmonView::RefreshAll() {
    uint16_t core = 0, mem = 0;
    bool clockControl = false, clocksRead = false;
    if (GraphicsCard* card = m_doc.m_adapter.get()) {
        clocksRead = card->GetCurrentClocks(core, mem);
        const ClockDevice* device = card->GetClockDevice();
        // Clock control counts only when the card is supported and its clock device offers
        // diagnostics.
        clockControl = card->IsSupported() && device && device->IsDiagAvailable();
    }
    m_clocksKnown = !Readouts::ClockReadFailed(clockControl, clocksRead, core, mem);
    if (!m_clocksKnown) m_readouts.ShowClocksUnread();
    else m_readouts.UpdateClocks(core, mem, m_deviceId);
    // The raw values are stored even when unread, because PublishReadings receives m_clocksKnown
    // alongside them.
    m_coreMhz = core;
    m_memoryMhz = mem;
    // The monitor updates first, so the packet and readouts that follow read this cycle's values.
    UpdateMonitor();
    SendClockPacket();
    m_readouts.UpdateFans();
    m_readouts.UpdateVoltages();
    m_readouts.UpdateTemperatures();

    // At least one voltage or temperature within the skin's counts must have
    // been read; fans do not count.
    int delivered = 0;
    // Items are numbered from 1. For example, a skin with 3 voltage readouts checks voltages 1 to
    // 3, and an item the monitor lacks does not count.
    for (int i = 0; i < m_skin.Count(MainSkin::kVolt); ++i) {
        VMItem* item = m_doc.m_monitor.GetVoltage(i + 1);
        if (item && item->IsReadOk()) ++delivered;
    }
    for (int i = 0; i < m_skin.Count(MainSkin::kTemp); ++i) {
        VMItem* item = m_doc.m_monitor.GetTemperature(i + 1);
        if (item && item->IsReadOk()) ++delivered;
    }
    // Alarms are evaluated on every refresh, as in the tray: a refresh that
    // read nothing must not hide an alarm already raised.
    EvaluateAlarms(m_rememberedFull, false);
    // SyncMode runs after the alarms, so a move to or from the tray affects the ticker from the
    // next tick on.
    SyncMode();
    // The full and quiet refreshes each pass their own remembered string, so one path never
    // overwrites the other's state.
    PublishReadings(m_rememberedFull);
    return delivered > 0;
}

void CTacmonView::RefreshQuiet() {
    // Skips the readouts and the delivered count; background true tells the evaluator this is the
    // tray refresh.
    UpdateMonitor();
    SendClockPacket();
    EvaluateAlarms(m_rememberedQuiet, true);
    SyncMode();
    PublishReadings(m_rememberedQuiet);
}

void CTacmonView::UpdateMonitor() {
    if (m_doc.m_monitor.Update()) OS().Shutdown();
}

void CTacmonView::PublishReadings(const std::string& status) {
    // A true result means m_metricsProblem was filled; the box is posted here, not shown.
    if (m_metrics.AfterRefresh(m_doc.m_monitor, status, m_clocksKnown, m_coreMhz, m_memoryMhz, m_metricsProblem))
        ::PostMessageA(hwnd_, kMetricsProblemMessage, 0, 0);
}

void CTacmonView::ShowMetricsProblem() {
    // For a port in use the box shows the port; for any other failure it shows the error code.
    const bool inUse = m_metricsProblem.result == MetricsServer::kPortInUse;
    const UINT id = inUse ? IDS_METRICS_PORT_IN_USE : IDS_METRICS_FAILED;
    const std::string format = LoadResStringOrOwn(id);
    char text[512];
    // snprintf cuts the text to at most 511 characters.
    std::snprintf(text, sizeof(text), format.c_str(),
                  inUse ? m_metricsProblem.port : static_cast<unsigned>(m_metricsProblem.error));
    // Shown over the frame window, not the view.
    MsgHandle(::GetParent(hwnd_)).Warning(text, IDS_WARNING);
}

void CTacmonView::SyncMode() {
    CTacmonApp* app = GetTacmonApp();
    // Without an app object the view counts as being in the foreground.
    m_inBackground = app && app->m_inTray;
}

void CTacmonView::EvaluateAlarms(std::string& remembered, bool background) {
    MonitorAlarmItems items(m_doc.m_monitor);
    AlertTargets targets;
    targets.errorLog = &m_doc.m_errorLog;
    targets.logEnabled = m_doc.m_logEnabled;
    targets.mailEnabled = m_doc.m_mailEnabled;
    targets.mailer = m_doc.m_mailer.get();
    targets.mailAddress = m_doc.m_mailAddress;
    // The flag is passed by pointer so the evaluator can set it and the user is told only once per
    // run.
    targets.logFailureReported = &m_doc.m_logFailureReported;
    AlarmEvaluator(items, *this, m_doc.m_status, targets).EvaluateAlarms(remembered, background);
}

Readouts::Kind CTacmonView::ReadoutKind(HMStatus::Kind kind) {
    switch (kind) {
    case HMStatus::kVolt: return Readouts::kVolt;
    case HMStatus::kTemp: return Readouts::kTemp;
    // Every status kind other than volt and temp maps to the fan readouts.
    default: return Readouts::kFan;
    }
}

int CTacmonView::ReadoutCount(HMStatus::Kind kind) const { return m_readouts.Count(ReadoutKind(kind)); }

bool CTacmonView::IsReadoutEnabled(HMStatus::Kind kind, int i) const {
    return m_readouts.IsEnabled(ReadoutKind(kind), i);
}

void CTacmonView::SetStatusLine(int mode, const std::string& text) {
    MagicLabel& status = m_skin.Status();
    // Skins without a status label ignore status updates.
    if (!status.hwnd()) return;
    status.SetMode(mode);
    status.SetText(text);
}

void CTacmonView::ReportLogFailure(const std::string& path, unsigned long error) {
    // Not inside the refresh: the box's message loop would run further ones.
    m_logFailure = m_doc.LogFailureText(path, error);
    ::PostMessageA(hwnd_, kLogFailureMessage, 0, 0);
}

std::string CTacmonView::ResourcePath() const {
    // Empty means the program's own resources are in use.
    return m_doc.UsesOwnResources() ? std::string() : m_doc.m_resourcePath;
}

void CTacmonView::RepaintMainWindow() {
    HWND frame = ::GetParent(hwnd_);
    ::RedrawWindow(frame ? frame : hwnd_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CTacmonView::InvalidateUnder(HWND panel) {
    if (!panel) return;
    RECT rc;
    ::GetWindowRect(panel, &rc);
    ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rc), 2);
    ::InvalidateRect(hwnd_, &rc, TRUE);
}

void CTacmonView::SetDoors(bool open) { m_doors.SetDoors(open); }

VgaMonitor* CTacmonView::Monitor() { return &m_doc.m_monitor; }

GraphicsCard* CTacmonView::Card() { return m_doc.m_adapter.get(); }

ErrorLog* CTacmonView::Log() { return &m_doc.m_errorLog; }

std::string CTacmonView::RegistryKey() const { return m_doc.m_regKey; }

void CTacmonView::SetMailer(std::unique_ptr<MailMan> mailer) {
    // The old mailer logs off before it is replaced and destroyed.
    if (m_doc.m_mailer) m_doc.m_mailer->Logoff();
    m_doc.m_mailer = std::move(mailer);
}

void CTacmonView::SetMailSettings(bool enabled, const std::string& address) {
    m_doc.m_mailEnabled = enabled ? 1 : 0;
    m_doc.m_mailAddress = address;
}

void CTacmonView::ShowHelpPage(const char* page) { m_skin.Help().ShowHelpPage(m_doc.m_resourcePath, page); }

UINT CTacmonView::HelpAddressMessage() {
    // Registered once; the same name gives the same number in every process, so outside tools can
    // send it.
    static const UINT message = ::RegisterWindowMessageA("TACMON_HELP_ADDRESS");
    return message;
}

void CTacmonView::OnElementCommand(int id) {
    HWND frame = ::GetParent(hwnd_);
    switch (id) {
    case SkinLayout::kWebLinkId: {
        SHELLEXECUTEINFOA info{};
        info.cbSize = sizeof(info);
        // SEE_MASK_FLAG_NO_UI keeps the shell from showing its own error box when opening fails.
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.hwnd = hwnd_;
        info.lpVerb = "open";
        info.lpFile = kWebSite;
        info.nShow = SW_SHOWMAXIMIZED;
        win::late::ShellExecuteExA(&info);
        return;
    }
    // Exit goes through the frame's WM_CLOSE so the normal close path runs, while a status click
    // does nothing.
    case SkinLayout::kExitId: ::PostMessageA(frame, WM_CLOSE, 0, 0); return;
    case SkinLayout::kMinimizeId: ::ShowWindow(frame, SW_MINIMIZE); return;
    case SkinLayout::kStatusId: return;
    default: break;
    }
    // Every panel closes first, so only the chosen element's panel is shown. Ids without a command
    // still close the panels and open the doors.
    m_panels.CloseAll();
    SetDoors(true);
    const SettingPanels::Command* command = SettingPanels::FindCommand(id);
    if (!command) return;
    if (SettingPanel* panel = PanelFor(command->templateId)) {
        panel->Prepare(id);
        ::ShowWindow(panel->Window(), SW_SHOW);
    }
    // The help page is shown even when the panel could not be made.
    ShowHelpPage(command->page);
}

LRESULT CTacmonView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The help pane's address as a global atom, which the asker deletes
    // (0 when there is none or it is too long for an atom).
    if (msg == HelpAddressMessage() && msg != 0) {
        // msg != 0 stops a failed registration, which returns 0, from matching. An atom holds at
        // most 255 characters, so a longer address answers 0, as an empty one does.
        const std::string& address = m_skin.Help().Address();
        return address.empty() || address.size() > 255 ? 0 : ::GlobalAddAtomA(address.c_str());
    }
    if (msg == kMetricsProblemMessage) {
        ShowMetricsProblem();
        return 0;
    }
    if (msg == kLogFailureMessage) {
        MsgHandle(hwnd_).Warning(m_logFailure.c_str(), CTacmonApp::kAppTitle);
        return 0;
    }
    return Wnd::WndProc(msg, wp, lp);
}

// Erasing is skipped because OnPaint paints the skin background over the whole client area.
bool CTacmonView::OnEraseBackground(HDC) { return true; }

void CTacmonView::OnPaint() {
    win::PaintDC dc(hwnd_);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    m_skin.PaintBackground(dc, client);
}

void CTacmonView::OnTimer(UINT_PTR id) {
    // Other timers go to the base class.
    if (id != kTimerId) {
        Wnd::OnTimer(id);
        return;
    }
    // The metrics settings are followed on every tick, before any refresh.
    if (m_metrics.FollowSettings(m_metricsProblem)) ::PostMessageA(hwnd_, kMetricsProblemMessage, 0, 0);
    const int actions = m_ticker.Tick(m_inBackground);
    // The actions are bit flags and may combine; they run as packet, then quiet refresh, then full
    // refresh.
    if (actions & RefreshTicker::kClockPacket) SendClockPacket();
    if (actions & RefreshTicker::kRefreshQuiet) RefreshQuiet();
    if (actions & RefreshTicker::kRefreshAll) RefreshAll();
}

void CTacmonView::StopActivity() {
    if (m_timerRunning) ::KillTimer(hwnd_, kTimerId);
    // Cleared so that a second call leaves the timer alone.
    m_timerRunning = false;
    m_beeper.Stop();
    m_metrics.Stop();
}

void CTacmonView::OnDestroy() {
    // The timer, beeper and publisher stop before the window goes away.
    StopActivity();
    Wnd::OnDestroy();
}

void CTacmonView::OnLButtonDown(UINT keys, POINT pt) {
    // The borderless window is dragged by any point of its picture.
    POINT screen = pt;
    ::ClientToScreen(hwnd_, &screen);
    ::PostMessageA(::GetParent(hwnd_), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    // WM_NCLBUTTONDOWN with HTCAPTION makes Windows move the frame as if its caption were pressed;
    // the point must be in screen coordinates.
    Wnd::OnLButtonDown(keys, pt);
}

bool CTacmonView::OnCommand(int id, int code, HWND control) {
    // Ids 5001 to 5999 are element commands. From a control only BN_CLICKED counts, while commands
    // without a control always pass.
    if (id >= 5001 && id <= 5999 && (control == nullptr || code == BN_CLICKED)) {
        OnElementCommand(id);
        return true;
    }
    return Wnd::OnCommand(id, code, control);
}
