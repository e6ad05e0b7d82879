// One display-button section of the skin file, as read: the push button's
// rectangle and images, and the alert indicator's rectangle and images.
// Bitmap values are file paths after token expansion; empty means no image.
#pragma once

#include <windows.h>

#include <string>

struct SkinElement {
    std::string section;

    bool hasButtonPos = false;  // "BtnPos" parsed
    RECT buttonPos{0, 0, 0, 0};
    std::string buttonNormal;   // "BtnNormal"
    std::string buttonDown;     // "BtnDown"
    std::string buttonOver;     // "BtnOver"
    std::string buttonDisable;  // "BtnDisable" (the button falls back to the normal image)
    std::string buttonFocus;    // "BtnFocus"
    std::string buttonMask;     // "BtnMask"

    bool hasAlertPos = false;  // "AlertPos" parsed
    RECT alertPos{0, 0, 0, 0};
    std::string alertNormal;   // "AlertNormal": indicator image 0
    std::string alertOn;       // "AlertOn": image 1
    std::string alertDisable;  // "AlertDisable": images 2, 3 and 4
    std::string alertMask;     // "AlertMask"
};
