/*
 * Reads the main window's skin file into SkinDescription through SkinReader. Load checks
 * "HtmlViewPos" first and stops there when it does not parse. Otherwise it reads the dialog
 * bitmap, the command buttons, the status line, the four readout lists and the two doors.
 * LoadFromRoot only looks up the skin file's name in the root file and then calls Load. A failed
 * load returns kBadHtmlViewPos with `cause` set, and ErrorText turns that into the view's message;
 * a skin without voltage or temperature readouts still loads and only fills `noSensorCause`.
 */
#include "Tacmon/skin/SkinDescription.h"

#include "Include/base/FileCause.h"
#include "Tacmon/skin/SkinReader.h"
#include "Tacmon/skin/SkinRect.h"

#include <cstdio>
#include <cstring>

namespace {

// `count` keeps the skin's number unchanged, but only the sections that fit are read: "Volt_Num=7"
// with room 5 gives count 7 and sections Volt1 to Volt5, and a negative count reads none.
void ReadReadouts(const SkinReader& skin, const char* countKey, const char* format, int room, int& count,
                  std::vector<SkinElement>& out) {
    count = skin.Int("IniInfo", countKey);
    out.clear();
    int n = count < 0 ? 0 : (count > room ? room : count);
    for (int i = 1; i <= n; ++i) {
        char section[32];
        std::snprintf(section, sizeof section, format, i);
        out.push_back(skin.Element(section));
    }
}

void ReadDoor(const SkinReader& skin, const char* posKey, const char* bmpKey, SkinDoor& door) {
    // Zeroed first so that, when the position does not parse, the fields ParseRect did not reach
    // read 0.
    door.pos = RECT{0, 0, 0, 0};
    door.hasPos = skin.Rect("IniInfo", posKey, door.pos);
    door.bitmap = skin.Bitmap("IniInfo", bmpKey);
}

}  // namespace

SkinDescription::SkinDescription() {}

SkinDescription::~SkinDescription() {}

SkinDescription::Result SkinDescription::Load(const std::string& skinPath) {
    using namespace SkinLayout;
    path = skinPath;
    cause.clear();
    noSensorCause.clear();
    SkinReader skin(skinPath);

    background = skin.Bitmap("IniInfo", "Background");
    htmlViewPos = RECT{0, 0, 0, 0};
    if (!skin.Rect("IniInfo", "HtmlViewPos", htmlViewPos)) {
        // A missing file or a directory blames only the path; a readable file blames the key and
        // its text.
        const DWORD attributes = ::GetFileAttributesA(skinPath.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            cause = FileCause(skinPath);
        else cause = FileCause(skinPath, "IniInfo", "HtmlViewPos", skin.String("IniInfo", "HtmlViewPos"));
        return kBadHtmlViewPos;
    }
    dialogBmp = skin.Bitmap("IniInfo", "DialogBmp");

    for (int i = 0; i < kCommandButtonCount; ++i) commandButtons[i] = skin.Element(kCommandButtons[i].section);

    statusPos = RECT{0, 0, 0, 0};
    skin.Rect("status", "BtnPos", statusPos);

    ReadReadouts(skin, "Volt_Num", "Volt%d", kMaxVolts, voltCount, volts);
    ReadReadouts(skin, "Temp_Num", "Temp%d", kMaxTemps, tempCount, temps);
    ReadReadouts(skin, "Fan_Num", "Fan%d", kMaxFans, fanCount, fans);
    ReadReadouts(skin, "Other_Num", "Other%d", kMaxOthers, otherCount, others);
    if (volts.empty() && temps.empty()) {
        noSensorCause = FileCause(skinPath, "IniInfo", "Volt_Num", skin.String("IniInfo", "Volt_Num")) +
                        ", Temp_Num=" + skin.String("IniInfo", "Temp_Num");
    }

    ReadDoor(skin, "LeftDoorPos", "LeftDoorBmp", leftDoor);
    ReadDoor(skin, "RightDoorPos", "RightDoorBmp", rightDoor);
    return kOk;
}

SkinDescription::Result SkinDescription::LoadFromRoot(const std::string& rootIniPath, const char* key) {
    const std::string skinPath = SkinReader::RootValue(rootIniPath, key);
    if (skinPath.empty()) {
        // No skin named: the root file is at fault, not a skin.
        path.clear();
        cause = FileCause(rootIniPath, "IniInfo", key);
        return kBadHtmlViewPos;
    }
    return Load(skinPath);
}

const char* SkinDescription::ErrorText(Result result) {
    switch (result) {
    case kBadHtmlViewPos: return SkinLayout::kHtmlViewPosError;
    default: return "";
    }
}

const SkinElement* SkinDescription::CommandButton(const char* section) const {
    for (int i = 0; i < SkinLayout::kCommandButtonCount; ++i) {
        if (std::strcmp(SkinLayout::kCommandButtons[i].section, section) == 0) return &commandButtons[i];
    }
    return nullptr;
}
