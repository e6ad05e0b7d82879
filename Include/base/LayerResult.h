// What a layer below the program reports instead of showing it: a code the
// caller can act on and the string-table entry that tells the user. The
// program takes the text from its own string table (so a language module
// translates it), chooses how to show it, and does what the code asks.
#pragma once

#include <windows.h>

#include <string>

struct LayerResult {
    enum Code {
        kOk = 0,
        kNoDisplayDevice,     // no display device in the system's device list
        kNotMakersBoard,      // a display device, but not one of the maker's boards
        kClockLibraryFailed,  // the clock library refused a call
    };

    LayerResult() = default;
    LayerResult(Code c, UINT id, const std::string& text = std::string()) : code(c), textId(id), detail(text) {}

    bool Failed() const { return code != kOk; }
    // The text to show: the detail when the layer passed one on (another
    // party's own message), else `entryText`, the text of textId.
    std::string Text(const std::string& entryText) const { return detail.empty() ? entryText : detail; }

    Code code = kOk;
    UINT textId = 0;     // string-table entry; 0 with kOk
    std::string detail;  // another party's message, shown as it stands
};
