// A named mark that a program holds while it runs, so that the installer and
// the uninstaller can tell that a copy is running.
#pragma once

namespace win {

// Creates the named mutex NAME ("Orvo HDTV") and keeps it until the process
// ends. Further copies open the same mutex; nothing else depends on it.
void HoldRunningMark(const char* name);

}  // namespace win
