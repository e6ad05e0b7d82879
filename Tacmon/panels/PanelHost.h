// What the setting panels need of the window that hosts them: the main view
// implements it (passing on the document's objects); tests use a small
// window of their own. The first four operations are those the overclocking
// panel's host offers, so one object can serve every panel.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "mapi/MailMan.h"

class ErrorLog;
class GraphicsCard;
class VgaMonitor;

class PanelHost {
public:
    virtual ~PanelHost() = default;

    // Path of the language resource module (the program's own file when no
    // module is in use; "" lets the current resource source serve).
    virtual std::string ResourcePath() const = 0;
    // Repaint the main window.
    virtual void RepaintMainWindow() = 0;
    // Invalidate the part of the main window that the panel covers.
    virtual void InvalidateUnder(HWND panel) = 0;
    // Slide the doors open (true) or closed (false).
    virtual void SetDoors(bool open) = 0;

    // The document's objects (null when there is none).
    virtual VgaMonitor* Monitor() { return nullptr; }
    virtual GraphicsCard* Card() { return nullptr; }
    virtual ErrorLog* Log() { return nullptr; }
    // The card's key under HKEY_LOCAL_MACHINE
    // ("Software\Orvo\VgaMonitor\" + card identifier + "\").
    virtual std::string RegistryKey() const { return std::string(); }
    // A new mail sender becomes the document's at once; the previous one is
    // deleted. Null leaves the document without one.
    virtual void SetMailer(std::unique_ptr<MailMan> mailer) { mailer.reset(); }
    // Whether alerts are mailed, and to whom (one address or several
    // separated by ";").
    virtual void SetMailSettings(bool enabled, const std::string& address) {
        (void)enabled;
        (void)address;
    }
};
