#include "ModeSenseRun.h"

#include <windows.h>

#include "Registry.h"

bool ModeSenseRun::Remove() { return Registry(HKEY_LOCAL_MACHINE).DeleteValue(kKey, kValue); }
