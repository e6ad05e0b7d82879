// The setting panels of the main view: which panels there are (one row each,
// in creation order), which element shows which panel and help page, and
// the calls the view makes on them.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "Tacmon/panels/SettingPanel.h"

class CTacmonDoc;
class ClockPanelHost;
class PanelHost;

// What a panel may use: the document's objects and the view's services.
struct PanelContext {
    CTacmonDoc& doc;
    PanelHost& host;            // every panel's host services
    ClockPanelHost& clockHost;  // the same view, as the overclocking panel sees it
    HWND view;
};

class SettingPanels {
public:
    typedef SettingPanel* (*Factory)(PanelContext& context, UINT templateId);

    // One panel: its dialog template and how to make it.
    struct Row {
        UINT templateId;
        Factory make;
    };
    static const int kPanelCount = 9;
    // Creation order: Preferences, Airtide, Monitor, Overclocking, Core,
    // Bus and Memory Voltage, Temperature Warning, About.
    static const Row kPanels[kPanelCount];

    // An element command range and what it shows.
    struct Command {
        int first;
        int last;
        UINT templateId;
        const char* page;
    };
    // The command's entry, or null when the command shows no panel.
    static const Command* FindCommand(int id);

    SettingPanels();
    virtual ~SettingPanels();
    SettingPanels(const SettingPanels&) = delete;
    SettingPanels& operator=(const SettingPanels&) = delete;

    // Creates every panel from its template in `templates` (the language
    // module or the program; a template the module lacks comes from the
    // program) with `dialogBmp` as background. Returns the number of panels
    // created.
    int CreatePanels(PanelContext& context, HINSTANCE templates, const std::string& dialogBmp);
    // The same for the one panel of template `templateId` when it does not
    // exist yet; the panel, or null when it cannot be made.
    SettingPanel* CreatePanel(PanelContext& context, HINSTANCE templates, const std::string& dialogBmp,
                              UINT templateId);
    // Ends every panel with result 0 (hides it).
    void CloseAll();
    // The panel made from template `templateId`, or null.
    SettingPanel* Panel(UINT templateId) const;

private:
    bool Create(int row, PanelContext& context, HINSTANCE templates, const std::string& dialogBmp);

    std::unique_ptr<SettingPanel> m_panels[kPanelCount];
};

// Factories of the panels (PanelFactories.cpp).
SettingPanel* MakePreferencesPanel(PanelContext& context, UINT templateId);
SettingPanel* MakeAirtidePanel(PanelContext& context, UINT templateId);
SettingPanel* MakeMonitorPanel(PanelContext& context, UINT templateId);
SettingPanel* MakeClockPanel(PanelContext& context, UINT templateId);
SettingPanel* MakeVoltagePanel(PanelContext& context, UINT templateId);
SettingPanel* MakeTemperaturePanel(PanelContext& context, UINT templateId);
SettingPanel* MakeAboutPanel(PanelContext& context, UINT templateId);
