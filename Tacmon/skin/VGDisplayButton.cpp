/*
 * Builds a display button from one skin section: the positions are set, the composite window is
 * created, and then the button images, the value-text style and the indicator images are applied.
 */
#include "Tacmon/skin/VGDisplayButton.h"

#include "Tacmon/skin/SkinReader.h"

VGDisplayButton::VGDisplayButton() {}

VGDisplayButton::~VGDisplayButton() {}

bool VGDisplayButton::CreateFromSkin(const SkinReader& skin, const std::string& section, HWND parent, int id) {
    return CreateFromSkin(skin.Element(section), parent, id);
}

bool VGDisplayButton::CreateFromSkin(const SkinElement& e, HWND parent, int id) {
    // The button and the indicator are made at their places: a move after
    // the creation would lay each out a second time.
    if (e.hasButtonPos) SetPosition(e.buttonPos, kButton);
    if (e.hasAlertPos) SetPosition(e.alertPos, kIndicator);
    // When creation fails nothing after it is applied, and the caller gets false.
    if (!Create(parent, id)) return false;
    SetButtonImages(e.buttonNormal.c_str(), e.buttonDown.c_str(), e.buttonOver.c_str(), e.buttonDisable.c_str(),
                    e.buttonFocus.c_str(), e.buttonMask.c_str(), 0, false, 0);
    SetTextAlign(1, 64, 0, 18);
    SetFontName("Arial", ANSI_CHARSET, kButton);
    SetFontSize(11, kButton);
    SetBold(true, kButton);
    SetTextColor(RGB(0, 255, 0), kButton);
    SetShadowColor(RGB(0, 0, 0), kButton);
    // The disable image fills indicator states 2, 3 and 4, so SetAlert's states 0 and 1 are the
    // only ones with images of their own.
    SetIndicatorImages(e.alertNormal.c_str(), e.alertOn.c_str(), e.alertDisable.c_str(), e.alertDisable.c_str(),
                       e.alertDisable.c_str(), e.alertMask.c_str(), 0);
    return true;
}

void VGDisplayButton::SetAlert(bool on) { m_indicator.SetState(on ? 1 : 0); }
