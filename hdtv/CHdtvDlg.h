// The HDTV setting window: the formats the HDTV board offers, "Apply at
// startup." and OK / Cancel / Close on a shaped picture window. OK writes the
// board, switches the TV output, lets the display properties take it up, sets
// a large enough desktop and saves the choice. In start-up mode the window is
// never shown: it applies the saved choice and closes.
#pragma once

#include <windows.h>

#include <string>

#include "hdtv/CShapedDialog.h"
#include "hdtv/DisplayProperties.h"
#include "hdtv/HdtvDesktop.h"
#include "hdtv/HdtvFlags.h"
#include "hdtv/HdtvSettings.h"
#include "hdtv/KeyScript.h"
#include "Include/controls/SkinButton.h"
#include "hdtv/WindowList.h"
#include "Include/win/Handles.h"

class I2cPort;
class AtiLibrary;

class CHdtvDlg : public CShapedDialog {
public:
    static const char kNotConnected[];  // "Your HDTV IO board is not connected!"
    // Background of the check boxes: the option panel of the picture.
    static constexpr COLORREF kPanelColour = RGB(0x26, 0x2c, 0x33);
    static constexpr COLORREF kTextColour = RGB(0xe8, 0xee, 0xf3);

    // The port (opened) and the library behind it belong to the application.
    CHdtvDlg(I2cPort& port, const AtiLibrary& library, bool startupMode);
    ~CHdtvDlg() override;

    HdtvFlags Flags() const { return flags; }
    bool StartupMode() const { return startupMode; }
    SkinButton& Button(int id);

protected:
    bool OnInitShaped() override;
    void OnOK() override;
    bool OnCommand(int id, int code, HWND control) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // The edges; tests replace them.
    virtual DesktopSteps& Desktop() { return desktop; }
    virtual HdtvSettings Settings() const { return HdtvSettings(); }
    virtual std::string ProgramPath() const;

private:
    void SetIcons();
    // Saves the choice; when the file cannot be written the user is told
    // which and why and may try again. False: not saved.
    bool SaveChoice();
    void Shape();
    void PlaceControls();
    void SetButton(SkinButton& button, int id, int x, int y, int cx, int cy, UINT normal, UINT down, UINT over,
                   UINT mask, const char* tip);
    bool IsTicked(int id) const;
    void Tick(int id, bool on);

    // System check boxes: "Apply at startup." and the five options are the
    // dialog's own controls.
    SkinButton indicators[5];
    SkinButton closeButton;
    SkinButton cancelButton;
    SkinButton okButton;
    HdtvFlags flags = 0xFF;
    KeyScript keyPlayer;
    WindowList windows;
    win::AutoIcon icon;
    win::AutoIcon smallIcon;

    I2cPort& port;
    const AtiLibrary& library;
    bool startupMode;
    DisplayProperties properties;
    HdtvDesktop desktop;
    win::AutoBrush panelBrush;
};
