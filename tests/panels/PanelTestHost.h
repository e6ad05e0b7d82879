// A test window that hosts setting panels the way the main view does: it
// hands out the monitor, the error log and the registry key, and records the
// door movements and the mail settings the panels pass back. Also captures
// message boxes.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Tacmon/panels/PanelHost.h"
#include "Include/win/Wnd.h"

class ErrorLog;
class VgaMonitor;

class PanelTestHost : public win::Wnd, public PanelHost {
public:
    PanelTestHost();
    ~PanelTestHost() override;

    std::string ResourcePath() const override { return std::string(); }
    void RepaintMainWindow() override {}
    void InvalidateUnder(HWND) override {}
    void SetDoors(bool open) override { doors.push_back(open); }
    VgaMonitor* Monitor() override { return monitor; }
    ErrorLog* Log() override { return log; }
    std::string RegistryKey() const override { return key; }
    void SetMailer(std::unique_ptr<MailMan> sender) override;
    void SetMailSettings(bool enabled, const std::string& address) override;

    VgaMonitor* monitor = nullptr;
    ErrorLog* log = nullptr;
    std::string key;
    std::vector<bool> doors;
    std::unique_ptr<MailMan> mailer;
    int mailersSet = 0;
    int mailSettingsSet = 0;
    bool mailEnabled = false;
    std::string mailAddress;
};

// Message boxes shown while the object lives are recorded and answered OK.
class BoxRecorder {
public:
    struct Box {
        std::string text;
        std::string caption;
        HWND owner;
    };
    BoxRecorder();
    ~BoxRecorder();
    static std::vector<Box> boxes;
};

// Presses a button or check box of a dialog as a mouse click would.
void Press(HWND dialog, int id);
// A track bar moved to `position` by the user: the position and the scroll
// notification its parent gets.
void MoveTrackBar(HWND dialog, int id, int position);
// A mouse drag on a control from one client point to another.
void Drag(HWND control, POINT from, POINT to);
