/*
 * Builds and keeps the main view's setting panels: each row of kPanels pairs a dialog template
 * with a factory, and m_panels holds that row's panel at the same index. CreatePanels and
 * CreatePanel make panels through the private Create, and Panel then finds a panel by its
 * template. The view uses FindCommand to get from a clicked element to a template and help page.
 * CloseAll only hides the panels; the destructor destroys their windows.
 */
#include "Tacmon/panels/SettingPanels.h"

#include "Tacmon/skin/SkinLayout.h"

// The three voltage rows share one factory; Create passes each row's template id to it, and each
// row still holds its own panel.
const SettingPanels::Row SettingPanels::kPanels[SettingPanels::kPanelCount] = {
    {131, &MakePreferencesPanel},  // Preferences
    {140, &MakeAirtidePanel},      // Airtide Settings
    {135, &MakeMonitorPanel},      // Monitor Settings
    {139, &MakeClockPanel},        // Overclocking Settings
    {137, &MakeVoltagePanel},      // Core Voltage
    {143, &MakeVoltagePanel},      // Bus Voltage (no element shows it)
    {144, &MakeVoltagePanel},      // Memory Voltage
    {138, &MakeTemperaturePanel},  // Temperature Warning
    {141, &MakeAboutPanel},        // About
};

namespace {

using namespace SkinLayout;

// Ranges are inclusive and searched in order, so the first match wins; kFirstVoltId + 2 falls in
// the second voltage entry and shows template 144 with the memory voltage page, and no entry names
// template 143.
const SettingPanels::Command kCommands[] = {
    {kLogoId, kLogoId, 141, "ABOUT.HTM"},
    {kNormalSettingId, kNormalSettingId, 131, "PREFERENCE.HTM"},
    {kFanSettingId, kFanSettingId, 140, "SMARTFAN.HTM"},
    {kMonitorSettingId, kMonitorSettingId, 135, "MONITOR.HTM"},
    {kFirstVoltId, kFirstVoltId, 137, "COREVOLTAGE.HTM"},
    {kFirstVoltId + 1, kFirstVoltId + 3, 144, "MEMORYVOLTAGE.HTM"},
    {kFirstTempId, kFirstTempId + kMaxTemps - 1, 138, "TEMPERATURE.HTM"},
    {kFirstFanId, kFirstFanId + kMaxFans - 1, 140, "SMARTFAN.HTM"},
    {kFirstOtherId, kFirstOtherId + kMaxOthers - 1, 139, "OVERCLOCK.HTM"},
};

}  // namespace

const SettingPanels::Command* SettingPanels::FindCommand(int id) {
    for (const Command& c : kCommands) {
        if (id >= c.first && id <= c.last) return &c;
    }
    return nullptr;
}

SettingPanels::SettingPanels() = default;

SettingPanels::~SettingPanels() {
    for (auto& panel : m_panels) {
        // Each window is destroyed while its panel object still exists, and only then is the
        // object released.
        if (panel && panel->Window()) ::DestroyWindow(panel->Window());
        panel.reset();
    }
}

namespace {

// The dialog template `id` of `module`, locked (resources stay valid while
// the module is loaded), or null.
const DLGTEMPLATE* LockTemplate(HINSTANCE module, UINT id) {
    // A null module yields null, which lets Create fall back to the program's own template.
    if (!module) return nullptr;
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), RT_DIALOG);
    if (!found) return nullptr;
    HGLOBAL loaded = ::LoadResource(module, found);
    return loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
}

}  // namespace

bool SettingPanels::Create(int row, PanelContext& context, HINSTANCE templates, const std::string& dialogBmp) {
    // The dialogs belong to the program: the language module only lends its
    // templates and may be freed once the panels exist.
    HINSTANCE program = ::GetModuleHandleA(nullptr);
    // A row without a factory, or one already made, is refused, so a second CreatePanels call
    // makes nothing new.
    if (!kPanels[row].make || m_panels[row]) return false;
    const DLGTEMPLATE* tmpl = LockTemplate(templates, kPanels[row].templateId);
    // The fallback is skipped when `templates` is already the program, since it would repeat the
    // same lookup.
    if (!tmpl && templates != program) tmpl = LockTemplate(program, kPanels[row].templateId);
    if (!tmpl) return false;
    std::unique_ptr<SettingPanel> panel(kPanels[row].make(context, kPanels[row].templateId));
    // On failure the unique_ptr frees the panel and the row stays empty, so a later CreatePanel
    // can try again.
    if (!panel || !panel->Create(context.view, tmpl, program)) return false;
    panel->SetBackground(dialogBmp);
    m_panels[row] = std::move(panel);
    return true;
}

int SettingPanels::CreatePanels(PanelContext& context, HINSTANCE templates, const std::string& dialogBmp) {
    int created = 0;
    for (int i = 0; i < kPanelCount; ++i) {
        if (Create(i, context, templates, dialogBmp)) ++created;
    }
    return created;
}

SettingPanel* SettingPanels::CreatePanel(PanelContext& context, HINSTANCE templates, const std::string& dialogBmp,
                                         UINT templateId) {
    for (int i = 0; i < kPanelCount; ++i) {
        if (kPanels[i].templateId != templateId) continue;
        // The result of Create is not checked; a failed creation leaves the row empty, so null is
        // returned.
        if (!m_panels[i]) Create(i, context, templates, dialogBmp);
        return m_panels[i].get();
    }
    return nullptr;
}

void SettingPanels::CloseAll() {
    for (auto& panel : m_panels) {
        if (panel && panel->Window()) panel->Close();
    }
}

SettingPanel* SettingPanels::Panel(UINT templateId) const {
    for (int i = 0; i < kPanelCount; ++i) {
        if (kPanels[i].templateId == templateId) return m_panels[i].get();
    }
    return nullptr;
}
