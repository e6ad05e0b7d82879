// The controls of the main window made from the skin: background picture,
// help pane, command buttons, status line, readouts and doors, created in
// the skin's fixed order.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Tacmon/skin/HMHtmlCtrl.h"
#include "Tacmon/skin/MagicLabel.h"
#include "Tacmon/skin/ReadoutControl.h"
#include "Tacmon/skin/SkinDescription.h"
#include "Tacmon/skin/SkinLayout.h"
#include "Tacmon/skin/VGDisplayButton.h"
#include "Include/win/Handles.h"
#include "Include/win/SharedGdi.h"

// A display button seen as a readout.
class DisplayButtonReadout : public ReadoutControl {
public:
    explicit DisplayButtonReadout(VGDisplayButton& button) : m_button(button) {}
    bool IsEnabled() const override { return m_button.IsEnabled(); }
    void Enable(bool enable) override { m_button.Enable(enable); }
    std::string GetText() const override { return m_button.GetText(StatusButton::kButton); }
    void SetText(const std::string& text) override { m_button.SetText(text, StatusButton::kButton); }
    void SetAlert(bool on) override { m_button.SetAlert(on); }

private:
    VGDisplayButton& m_button;
};

class MainSkin {
public:
    enum Kind { kVolt, kTemp, kFan, kOther, kKinds };

    MainSkin();
    virtual ~MainSkin();
    MainSkin(const MainSkin&) = delete;
    MainSkin& operator=(const MainSkin&) = delete;

    // Creates every control as a child of `view` and places `frame` centred
    // with the background's size. False with `error` set when a control
    // whose failure ends the start could not be created.
    bool Build(const SkinDescription& skin, HWND view, HWND frame, std::string& error);

    // Paints the background centred in `client` of `dc` (black around it).
    void PaintBackground(HDC dc, const RECT& client) const;

    HBITMAP Background() const { return m_background; }
    CHMHtmlCtrl& Help() { return m_help; }
    MagicLabel& Status() { return m_status; }
    HWND LeftDoor() const { return m_leftDoor; }
    HWND RightDoor() const { return m_rightDoor; }
    VGDisplayButton* CommandButton(int id);

    // Readouts that exist (at most the view's room per kind).
    int Count(Kind kind) const { return static_cast<int>(m_readouts[kind].size()); }
    VGDisplayButton& Readout(Kind kind, int i) { return *m_readouts[kind][static_cast<size_t>(i)]; }
    // The readouts of a kind and the "FanSetting" button as readout controls.
    std::vector<ReadoutControl*> Controls(Kind kind);
    ReadoutControl* FanSettingControl();

private:
    HWND CreateDoor(HWND view, const SkinDoor& door, win::SharedBitmap& bitmap);

    win::SharedBitmap m_background;
    CHMHtmlCtrl m_help;
    VGDisplayButton m_commands[SkinLayout::kCommandButtonCount];
    MagicLabel m_status;
    std::vector<std::unique_ptr<VGDisplayButton>> m_readouts[kKinds];
    std::vector<std::unique_ptr<DisplayButtonReadout>> m_adapters[kKinds];
    std::unique_ptr<DisplayButtonReadout> m_fanSettingAdapter;
    HWND m_leftDoor = nullptr;
    HWND m_rightDoor = nullptr;
    win::SharedBitmap m_leftDoorBitmap;
    win::SharedBitmap m_rightDoorBitmap;
};
