#include "modesense/ModeSenseRun.h"

#include <windows.h>

#include "Include/base/LogonStart.h"

// The program asks for no elevation, so its start stays a Run value on every
// version of Windows.
bool ModeSenseRun::Remove() { return LogonStart(kValue, false).Remove(); }
