// The key names of keystroke scripts ({ENTER}, {F12}, {LEFTBRACE}, ...).
#pragma once

#include <cstddef>
#include <string>

struct KeyName {
    const char* name;
    unsigned code;   // virtual-key code, or the character for a character entry
    bool character;  // converted to a key and shift state by the layout
};

class KeyNames {
public:
    // The entry of a name (compared without regard to case, as a whole);
    // null when the name is not listed.
    static const KeyName* Find(const std::string& name);
    // Keys sent with the extended-key flag (arrows, Home, End, Page Up/Down,
    // Insert, Delete).
    static bool IsExtended(unsigned code);

    static size_t Count();
    static const KeyName& At(size_t index);
};
