// CardProbe.dll: tells a caller whether the installed display card is an
// ATI-based board listed in a supported-card table, and of which kind.
#include <windows.h>

#include <cstdint>

#include "adapter/CardTable.h"
#include "adapter/DisplayAdapter.h"

namespace {

// Result for a listed board's kind.
int32_t ResultForKind(uint16_t kind) {
    switch (kind) {
    case 0: return 2;
    case 1:
    case 2: return 1;
    case 3: return 3;
    default: return 0;
    }
}

int32_t Check(const char* tablePath) {
    if (tablePath == nullptr) return 0;
    DisplayAdapter adapter;
    if (!adapter.Detect()) return 0;
    const DeviceRecord record = adapter.GetRecord();
    if (record.vendorId != "1002") return 0;
    const CardTableEntry entry = FindCard(tablePath, record.subsystemId);
    return entry.found ? ResultForKind(entry.kind) : 0;
}

}  // namespace

// 0: no display device, not an ATI card, table missing or unreadable, board
// not listed or listed with an unknown kind; 1: kind 1 or 2; 2: kind 0;
// 3: kind 3. Every call identifies the adapter and reads the table afresh.
extern "C" int32_t __cdecl CheckDisplayCard(const char* tablePath) {
    try {
        return Check(tablePath);
    } catch (...) {
        return 0;
    }
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
