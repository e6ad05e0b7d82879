// What the mode notice shows for the installed board: the board's kind from
// the supported-card table decides between "Normal Mode" and
// "Overdrift Mode"; anything else shows nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "adapter/DeviceRecord.h"

struct ModeNotice {
    bool show = false;
    uint16_t kind = 0;
    UINT bitmap = 0;     // background picture
    COLORREF color = 0;  // text colour
    std::string text;
};

class ModeSenseCheck {
public:
    static constexpr uint16_t kNormal = 1;
    static constexpr uint16_t kOverdrift = 2;

    // An ATI card, or one of the maker's boards on any chip.
    static bool IsCandidate(const DeviceRecord& record);
    // The notice of a kind; shown only for the normal and Overdrift kinds.
    static ModeNotice ForKind(uint16_t kind);
    // The whole check of an identified adapter against the table file.
    static ModeNotice Check(const DeviceRecord& record, const std::string& tablePath);
};
