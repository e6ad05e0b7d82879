// The main window's skin elements: control identifiers, the order in which
// the view creates them, the texts shown when one cannot be created, and the
// view's room for readouts.
#pragma once

namespace SkinLayout {

// Room in the view for readouts of each kind.
const int kMaxVolts = 5;
const int kMaxTemps = 3;
const int kMaxFans = 3;
const int kMaxOthers = 3;

// Control identifiers.
const int kHtmlViewId = 130;
const int kWebLinkId = 5001;
const int kExitId = 5002;
const int kMinimizeId = 5003;
const int kLogoId = 5005;
const int kNormalSettingId = 5006;
const int kMonitorSettingId = 5008;
const int kFirstFanId = 5100;    // Fan1 .. Fan3
const int kFirstTempId = 5103;   // Temp1 .. Temp3
const int kFirstVoltId = 5106;   // Volt1 .. Volt5
const int kFirstOtherId = 5115;  // Other1 .. Other3
const int kFanSettingId = 5118;
const int kStatusId = 5119;
const int kDoorId = 65535;

const char kHtmlViewName[] = "HtmlView";
const char kHtmlViewPosError[] = "Cannot get Html View Window position!";
const char kStatusError[] = "Create Status Bar Button Error!";

// Command buttons. The view creates "WebLink", then the status line, then the
// others in this order.
struct CommandButton {
    const char* section;
    int id;
    const char* createError;
};
const CommandButton kCommandButtons[] = {
    {"WebLink", kWebLinkId, "Create WebLink Button Error!"},
    {"Exit", kExitId, "Create Exit Button Error!"},
    {"Minimize", kMinimizeId, "Create Minimize Button Error!"},
    {"Logo", kLogoId, "Create Logo Button Error!"},
    {"NormalSetting", kNormalSettingId, "Create Normal Setting Button Error!"},
    {"FanSetting", kFanSettingId, "Create Fan Setting Button Error!"},
    {"MonitorSetting", kMonitorSettingId, "Create Monitor Setting Button Error!"},
};
const int kCommandButtonCount = sizeof(kCommandButtons) / sizeof(kCommandButtons[0]);

}  // namespace SkinLayout
