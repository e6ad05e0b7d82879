// The program's side of what the adapter layer reports: an error box without
// owner window, its text from the string table (or the other party's own
// message the layer passed on), its caption by the kind of failure.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "Include/base/LayerResult.h"

// Nothing for a result without failure. `text` gives string entries: the
// program's table or the language module in force.
void ShowLayerFailure(const LayerResult& result, const std::function<std::string(UINT)>& text);
