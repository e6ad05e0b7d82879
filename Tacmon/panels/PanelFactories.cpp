// Adapters that let the view host each setting panel the same way: created
// once from its template, given the skin's panel picture, prepared with what
// the clicked element passes on, shown and closed.
#include "Tacmon/panels/AboutDlg.h"
#include "Tacmon/app/CTacmonDoc.h"
#include "Tacmon/panels/MonitorDlg.h"
#include "Tacmon/panels/SettingDlg.h"
#include "Tacmon/panels/SettingPanels.h"
#include "Tacmon/panels/SmartFanDlg.h"
#include "Tacmon/panels/TempDlg.h"
#include "Tacmon/clock/VGADlg.h"
#include "Tacmon/panels/VoltDlg.h"

namespace {

// What every adapter does the same way for its panel dialog `Dialog`.
template <class Dialog>
class PanelAdapter : public SettingPanel {
public:
    bool Create(HWND parent, const DLGTEMPLATE* tmpl, HINSTANCE instance) override {
        return tmpl ? m_dialog.CreatePanelFrom(tmpl, parent, instance) : m_dialog.CreatePanel(parent);
    }
    void SetBackground(const std::string& bitmap) override { m_dialog.SetBitmapFile(bitmap); }
    void Place(const RECT& area) override { m_dialog.FitInto(area); }
    HWND Window() const override { return m_dialog.hwnd(); }
    void Close() override { m_dialog.ClosePanel(); }

protected:
    template <class... Args>
    explicit PanelAdapter(Args&&... args) : m_dialog(args...) {}
    Dialog m_dialog;
};

// "Preferences": reads the registry and the LED again at every opening.
class PreferencesPanel : public PanelAdapter<SettingDlg> {
public:
    explicit PreferencesPanel(PanelContext& context) : PanelAdapter(&context.host) {}
    void Prepare(int) override { m_dialog.LoadPreferences(); }
};

// "Airtide Settings": fan 1, whichever element opened it.
class AirtidePanel : public PanelAdapter<SmartFanDlg> {
public:
    explicit AirtidePanel(PanelContext& context) : PanelAdapter(&context.host) {}
    void Prepare(int commandId) override { m_dialog.Show(static_cast<UINT>(commandId)); }
};

// "Monitor Settings": the display modes of the adapter facade.
class MonitorPanel : public PanelAdapter<MonitorDlg> {
public:
    explicit MonitorPanel(PanelContext& context) : PanelAdapter(&context.host), m_doc(context.doc) {}
    void Prepare(int) override { m_dialog.InitPanel(m_doc.m_adapter.get()); }

private:
    CTacmonDoc& m_doc;
};

// "Overclocking Settings": the clocks of the adapter facade.
class ClockPanel : public PanelAdapter<VGADlg> {
public:
    explicit ClockPanel(PanelContext& context) : PanelAdapter(&context.clockHost), m_doc(context.doc) {}
    void Prepare(int) override { m_dialog.InitPanel(m_doc.m_adapter.get()); }

private:
    CTacmonDoc& m_doc;
};

// "Core Voltage", "Bus Voltage" and "Memory Voltage": the clicked readout's
// item.
class VoltagePanel : public PanelAdapter<VoltDlg> {
public:
    VoltagePanel(PanelContext& context, UINT templateId) : PanelAdapter(templateId, &context.host) {}
    void Prepare(int commandId) override { m_dialog.Show(static_cast<UINT>(commandId)); }
};

// "Temperature Warning": the clicked readout's item.
class TemperaturePanel : public PanelAdapter<TempDlg> {
public:
    explicit TemperaturePanel(PanelContext& context) : PanelAdapter(&context.host) {}
    void Prepare(int commandId) override { m_dialog.Show(static_cast<UINT>(commandId)); }
};

// "About Clokra": fills itself whenever it is shown.
class AboutPanel : public PanelAdapter<AboutDlg> {
public:
    explicit AboutPanel(PanelContext& context) : PanelAdapter(&context.host) {}
    void Prepare(int) override {}
};

}  // namespace

SettingPanel* MakePreferencesPanel(PanelContext& context, UINT) { return new PreferencesPanel(context); }
SettingPanel* MakeAirtidePanel(PanelContext& context, UINT) { return new AirtidePanel(context); }
SettingPanel* MakeMonitorPanel(PanelContext& context, UINT) { return new MonitorPanel(context); }
SettingPanel* MakeClockPanel(PanelContext& context, UINT) { return new ClockPanel(context); }
SettingPanel* MakeVoltagePanel(PanelContext& context, UINT templateId) { return new VoltagePanel(context, templateId); }
SettingPanel* MakeTemperaturePanel(PanelContext& context, UINT) { return new TemperaturePanel(context); }
SettingPanel* MakeAboutPanel(PanelContext& context, UINT) { return new AboutPanel(context); }
