// Everything the main window's skin says, read once from the skin file: the
// window-wide keys of section "IniInfo", the seven command buttons, the
// status line, the readouts and the doors. The view creates its controls
// from this; nothing here touches a window.
#pragma once

#include "Tacmon/skin/SkinElement.h"
#include "Tacmon/skin/SkinLayout.h"

#include <windows.h>

#include <string>
#include <vector>

struct SkinDoor {
    bool hasPos = false;  // the position parsed
    RECT pos{0, 0, 0, 0};
    std::string bitmap;
};

class SkinDescription {
public:
    enum Result {
        kOk = 0,
        kBadHtmlViewPos,  // "HtmlViewPos" does not parse: the start ends
    };

    SkinDescription();
    virtual ~SkinDescription();

    // Reads the skin file at `path`. A missing file reads like an empty one
    // (and so fails on "HtmlViewPos"). The fields are filled as far as read;
    // on failure `cause` names what is wrong.
    Result Load(const std::string& path);
    // Load of the skin file named by `key` in section "IniInfo" of the root
    // file.
    Result LoadFromRoot(const std::string& rootIniPath, const char* key);

    // The text the view shows for a failed load (empty for kOk).
    static const char* ErrorText(Result result);

    std::string path;  // the skin file

    // Section "IniInfo".
    std::string background;  // "Background"
    RECT htmlViewPos{0, 0, 0, 0};
    std::string dialogBmp;  // "DialogBmp"
    SkinDoor leftDoor;      // "LeftDoorPos", "LeftDoorBmp"
    SkinDoor rightDoor;     // "RightDoorPos", "RightDoorBmp"

    // The seven command buttons in SkinLayout::kCommandButtons order.
    SkinElement commandButtons[SkinLayout::kCommandButtonCount];

    // Status line: "status" "BtnPos" as ParseRect leaves (0,0,0,0).
    RECT statusPos{0, 0, 0, 0};

    // Counts as the skin gives them ("Volt_Num", ...), and the readout
    // sections actually kept: at most the view's room, none for a negative
    // count.
    int voltCount = 0;
    int tempCount = 0;
    int fanCount = 0;
    int otherCount = 0;
    std::vector<SkinElement> volts;   // "Volt1", ...: identifiers from 5106
    std::vector<SkinElement> temps;   // "Temp1", ...: from 5103
    std::vector<SkinElement> fans;    // "Fan1", ...: from 5100
    std::vector<SkinElement> others;  // "Other1", ...: from 5115

    // What a failed load found wrong: the file, and the section, key and
    // text at fault (empty after kOk).
    std::string cause;
    // Without a voltage or temperature readout no sensor can be shown: the
    // file and the two counts (empty when the skin has such readouts).
    std::string noSensorCause;

    // The element of a command button by section name, or null.
    const SkinElement* CommandButton(const char* section) const;
};
