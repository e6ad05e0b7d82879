#include "Include/win/RunningMark.h"

#include <windows.h>

namespace win {

void HoldRunningMark(const char* name) {
    // The handle stays open on purpose: the system closes it when the
    // process ends, whichever way it ends.
    ::CreateMutexA(nullptr, FALSE, name);
}

}  // namespace win
