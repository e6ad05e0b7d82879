// Takes the current directory out of the library search path.
#pragma once

namespace win {

// Call first thing in every program's entry point. Libraries loaded by name
// then come only from the program's folder and the system folders, never from
// the current directory. The functions that do this are missing on early
// Windows XP, so they are looked up at run time; whatever is missing is
// skipped. Returns true when SetDllDirectory("") was applied.
bool HardenDllSearchPath();

}  // namespace win
