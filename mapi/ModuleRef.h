// The module (DLL or program) that holds a piece of code, for threads that
// must keep it loaded while they run.
#pragma once

#include <windows.h>

// The module containing `address`; no reference is taken.
HMODULE ModuleOf(const void* address);
// The same module with one more reference (FreeLibrary gives it back).
HMODULE ReferenceModuleOf(const void* address);
