// The folder the program file lives in. Every file a program keeps beside
// itself is this folder plus a name.
#pragma once

#include <string>

// Folder of the running program's file, always ending in a backslash.
std::string ProgramDirectory();

// Folder part of a module path, cut after its last backslash
// ("C:\\x.exe" -> "C:\\"). Empty when the path holds no backslash.
std::string ProgramDirectoryOf(const std::string& modulePath);

// Full path of the running program's file (no length limit).
std::string ProgramFilePath();
