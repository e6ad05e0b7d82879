/*
 * Read records each of the three start-up values with a flag for whether its read succeeded, and
 * Restore writes back the present ones and deletes the rest.
 */
#include "adapter/StartupClocks.h"

#include "adapter/AtiClockDevice.h"
#include "Include/base/Registry.h"

StartupClocks StartupClocks::Read() {
    const Registry hklm(HKEY_LOCAL_MACHINE);
    const char* key = AtiClockDevice::kStartupKey;
    StartupClocks stored;
    stored.hasCore = hklm.ReadDword(key, "Core", stored.core);
    stored.hasMem = hklm.ReadDword(key, "Mem", stored.mem);
    stored.hasSid = hklm.ReadString(key, "SID", stored.sid);
    return stored;
}

void StartupClocks::Restore() const {
    Registry hklm(HKEY_LOCAL_MACHINE);
    const char* key = AtiClockDevice::kStartupKey;
    // Deleting instead of writing 0 matters here, because ClockBoot::Run treats a missing value as
    // having no settings.
    if (hasCore) hklm.WriteDword(key, "Core", core);
    else hklm.DeleteValue(key, "Core");
    if (hasMem) hklm.WriteDword(key, "Mem", mem);
    else hklm.DeleteValue(key, "Mem");
    if (hasSid) hklm.WriteString(key, "SID", sid.c_str());
    else hklm.DeleteValue(key, "SID");
}
