// The process-wide current resource source: the module that string tables,
// dialog templates and icons are looked up in. It is the program's own module
// until a language module is selected (see ResourceManager).
#pragma once

#include <windows.h>
#include <string>

HINSTANCE GetResourceHandle();
// Null selects the program's own module again.
void SetResourceHandle(HINSTANCE module);

// String `id` of the current resource source; empty when it is not there.
// Strings are not limited in length.
std::string LoadResString(UINT id);
// The same from a given module (null: the program's own module).
std::string LoadResString(HINSTANCE module, UINT id);
// String `id` of the current resource source, else of the program itself
// (a language module that lacks a newer string).
std::string LoadResStringOrOwn(UINT id);
