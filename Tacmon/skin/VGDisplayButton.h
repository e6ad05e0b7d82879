// The main window's display button: a StatusButton configured from one
// section of the skin file, used for every command button and readout.
#pragma once

#include "Tacmon/skin/SkinElement.h"
#include "Include/controls/StatusButton.h"

#include <string>

class SkinReader;

class VGDisplayButton : public StatusButton {
public:
    VGDisplayButton();
    ~VGDisplayButton() override;

    // Creates the composite with identifier `id` and configures it from the
    // section: button rectangle and images, value-text font (Arial 11 pt
    // bold, green, centred at the top 18 pixels down), indicator rectangle
    // and images. False only when a window cannot be created.
    bool CreateFromSkin(const SkinElement& element, HWND parent, int id);
    bool CreateFromSkin(const SkinReader& skin, const std::string& section, HWND parent, int id);

    // Indicator state 1 when on, 0 when off.
    void SetAlert(bool on);
};
