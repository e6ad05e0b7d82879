// A test window that hosts setting panels the way the main view does, the
// overclocking panel among them: it hands out the monitor, the error log and
// the registry key, and records what the panels ask of it (the calls in
// order, the door movements, the mail settings they pass back).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Include/win/Wnd.h"
#include "Tacmon/clock/ClockPanelHost.h"
#include "Tacmon/panels/PanelHost.h"

class ErrorLog;
class VgaMonitor;

class PanelTestHost : public win::Wnd, public PanelHost, public ClockPanelHost {
public:
    // A 640 x 480 window like the main one, shown without taking the focus.
    PanelTestHost();
    ~PanelTestHost() override;

    std::string ResourcePath() const override { return resourcePath; }
    void RepaintMainWindow() override { calls.push_back("repaint"); }
    void InvalidateUnder(HWND) override { calls.push_back("invalidate"); }
    void SetDoors(bool open) override;
    VgaMonitor* Monitor() override { return monitor; }
    ErrorLog* Log() override { return log; }
    std::string RegistryKey() const override { return key; }
    void SetMailer(std::unique_ptr<MailMan> sender) override;
    void SetMailSettings(bool enabled, const std::string& address) override;

    std::string resourcePath;
    VgaMonitor* monitor = nullptr;
    ErrorLog* log = nullptr;
    std::string key;

    // The panels' calls in order: "repaint", "invalidate", "doors open",
    // "doors close"; the door movements alone (true: open).
    std::vector<std::string> calls;
    std::vector<bool> doors;
    std::unique_ptr<MailMan> mailer;
    int mailersSet = 0;
    int mailSettingsSet = 0;
    bool mailEnabled = false;
    std::string mailAddress;
};

// Presses a button or check box of a dialog as a mouse click would.
void Press(HWND dialog, int id);
// A track bar moved to `position` by the user: the position and the scroll
// notification its parent gets.
void MoveTrackBar(HWND dialog, int id, int position);
// A mouse drag on a control from one client point to another.
void Drag(HWND control, POINT from, POINT to);
