/*
 * Maps each settings panel's dialog template to an optional factory, and each range of skin
 * element ids to a panel template and a help page. CreatePanels builds the panels whose rows have
 * a factory, with the given module selected for resource lookups, and keeps them by row. Panel
 * finds a built panel by template id, CloseAll closes every open one, and the destructor destroys
 * their windows.
 */
#include "SettingPanels.h"

#include "ResourceSource.h"
#include "SkinLayout.h"

// Rows are indexed the same way as m_panels. Only a row with a factory yields a panel, so here
// only the Overclocking row can ever be built.
const SettingPanels::Row SettingPanels::kPanels[SettingPanels::kPanelCount] = {
    {131, nullptr},          // Preferences
    {140, nullptr},          // Airtide Settings
    {135, nullptr},          // Monitor Settings
    {139, &MakeClockPanel},  // Overclocking Settings
    {137, nullptr},          // Core Voltage
    {143, nullptr},          // Bus Voltage (no element shows it)
    {144, nullptr},          // Memory Voltage
    {138, nullptr},          // Temperature Warning
    {141, nullptr},          // About
};

namespace {

using namespace SkinLayout;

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

// Rows are tried in order and the first whose inclusive range holds `id` wins. For example,
// kFirstVoltId + 2 lies in kFirstVoltId + 1 to kFirstVoltId + 3, so it gives template 144 and
// "MEMORYVOLTAGE.HTM". An id in no range gives null.
const SettingPanels::Command* SettingPanels::FindCommand(int id) {
    for (const Command& c : kCommands) {
        if (id >= c.first && id <= c.last) return &c;
    }
    return nullptr;
}

SettingPanels::SettingPanels() = default;

SettingPanels::~SettingPanels() {
    for (auto& panel : m_panels) {
        // The window is destroyed before the panel object is released, so no window outlives the
        // object that handles it.
        if (panel && panel->Window()) ::DestroyWindow(panel->Window());
        panel.reset();
    }
}

int SettingPanels::CreatePanels(PanelContext& context, HINSTANCE templates, const std::string& dialogBmp) {
    HINSTANCE previous = GetResourceHandle();
    // Templates are looked up in `templates` while the panels are made; the previous module is
    // restored after the loop.
    SetResourceHandle(templates);
    int created = 0;
    for (int i = 0; i < kPanelCount; ++i) {
        // Rows without a factory, and panels already built, are skipped, so a repeated call builds
        // only the missing ones.
        if (!kPanels[i].make || m_panels[i]) continue;
        std::unique_ptr<SettingPanel> panel(kPanels[i].make(context));
        // A null panel or a failed Create is dropped here and not counted in the result.
        if (!panel || !panel->Create(context.view)) continue;
        panel->SetBackground(dialogBmp);
        m_panels[i] = std::move(panel);
        ++created;
    }
    SetResourceHandle(previous);
    return created;
}

void SettingPanels::CloseAll() {
    for (auto& panel : m_panels) {
        if (panel && panel->Window()) panel->Close();
    }
}

// A linear search of the table. Null when the id is not in the table or that row's panel was never
// built.
SettingPanel* SettingPanels::Panel(UINT templateId) const {
    for (int i = 0; i < kPanelCount; ++i) {
        if (kPanels[i].templateId == templateId) return m_panels[i].get();
    }
    return nullptr;
}
