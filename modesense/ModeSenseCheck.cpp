/*
 * Decides the mode notice for an identified adapter. IsCandidate filters by vendor and subsystem
 * vendor, the board's card-table entry gives its kind, and ForKind turns that kind into a picture,
 * a colour and a text.
 */
#include "modesense/ModeSenseCheck.h"

#include "adapter/CardTable.h"
#include "modesense/resource.h"

// The ids are compared as exact strings, so the text must match in case and form.
bool ModeSenseCheck::IsCandidate(const DeviceRecord& record) {
    return record.vendorId == "1002" || record.subsystemVendorId == "1E2D";
}

// Any other kind keeps its number, but with show false and no picture or text.
ModeNotice ModeSenseCheck::ForKind(uint16_t kind) {
    ModeNotice notice;
    notice.kind = kind;
    if (kind == kNormal) {
        notice.show = true;
        notice.bitmap = IDB_MODE_NORMAL;
        notice.color = RGB(0, 255, 0);
        notice.text = "Normal Mode";
    } else if (kind == kOverdrift) {
        notice.show = true;
        notice.bitmap = IDB_MODE_OVERDRIFT;
        notice.color = RGB(255, 0, 0);
        notice.text = "Overdrift Mode";
    }
    return notice;
}

// Each early exit returns a default notice, which shows nothing.
ModeNotice ModeSenseCheck::Check(const DeviceRecord& record, const std::string& tablePath) {
    if (!IsCandidate(record)) return ModeNotice();
    CardTableEntry entry = FindCard(tablePath, record.subsystemId);
    if (!entry.found) return ModeNotice();
    return ForKind(entry.kind);
}
