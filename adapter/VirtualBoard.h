// Whether the display library the programs load is the virtual board's, which
// simulates a board, rather than the display driver's. The programs load
// "atipdlxx.dll" by name, so one beside them comes before the driver's.
#pragma once

#include <string>

namespace VirtualBoard {

// The entry point that only the virtual board's library exports.
extern const char kMarker[];

// True when the library MODULENAME, as this program loads it, is the virtual
// board's. PATH, when given, receives the file that loads, or stays empty
// when none does (then the answer is false).
bool InUse(std::string* path = nullptr, const char* moduleName = "atipdlxx.dll");

}  // namespace VirtualBoard
