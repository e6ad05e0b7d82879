/*
 * Looks script key names up in a fixed table by linear search, comparing case-insensitively and as
 * whole names. It also reports which codes get the extended-key flag, and Count and At expose the
 * table for iteration.
 */
#include "hdtv/KeyNames.h"

namespace {

// Names are stored in upper case, which SameName relies on. Several names share one code as
// aliases, and entries flagged true hold a character rather than a key code.
const KeyName kNames[] = {
    {"ADD", 0x6B, false},       {"APPS", 0x5D, false},     {"AT", '@', true},         {"BACKSPACE", 0x08, false},
    {"BKSP", 0x08, false},      {"BREAK", 0x03, false},    {"BS", 0x08, false},       {"CAPSLOCK", 0x14, false},
    {"CARET", '^', true},       {"CLEAR", 0x0C, false},    {"DECIMAL", 0x6E, false},  {"DEL", 0x2E, false},
    {"DELETE", 0x2E, false},    {"DIVIDE", 0x6F, false},   {"DOWN", 0x28, false},     {"END", 0x23, false},
    {"ENTER", 0x0D, false},     {"ESC", 0x1B, false},      {"ESCAPE", 0x1B, false},   {"F1", 0x70, false},
    {"F2", 0x71, false},        {"F3", 0x72, false},       {"F4", 0x73, false},       {"F5", 0x74, false},
    {"F6", 0x75, false},        {"F7", 0x76, false},       {"F8", 0x77, false},       {"F9", 0x78, false},
    {"F10", 0x79, false},       {"F11", 0x7A, false},      {"F12", 0x7B, false},      {"F13", 0x7C, false},
    {"F14", 0x7D, false},       {"F15", 0x7E, false},      {"F16", 0x7F, false},      {"HELP", 0x2F, false},
    {"HOME", 0x24, false},      {"INS", 0x2D, false},      {"LEFT", 0x25, false},     {"LEFTBRACE", '{', true},
    {"LEFTPAREN", '(', true},   {"LWIN", 0x5B, false},     {"MULTIPLY", 0x6A, false}, {"NUMLOCK", 0x90, false},
    {"NUMPAD0", 0x60, false},   {"NUMPAD1", 0x61, false},  {"NUMPAD2", 0x62, false},  {"NUMPAD3", 0x63, false},
    {"NUMPAD4", 0x64, false},   {"NUMPAD5", 0x65, false},  {"NUMPAD6", 0x66, false},  {"NUMPAD7", 0x67, false},
    {"NUMPAD8", 0x68, false},   {"NUMPAD9", 0x69, false},  {"PERCENT", '%', true},    {"PGDN", 0x22, false},
    {"PGUP", 0x21, false},      {"PLUS", '+', true},       {"PRTSC", 0x2A, false},    {"RIGHT", 0x27, false},
    {"RIGHTBRACE", '}', true},  {"RIGHTPAREN", ')', true}, {"RWIN", 0x5C, false},     {"SCROLL", 0x91, false},
    {"SEPARATOR", 0x6C, false}, {"SNAPSHOT", 0x2C, false}, {"SUBTRACT", 0x6D, false}, {"TAB", 0x09, false},
    {"TILDE", '~', true},       {"UP", 0x26, false},       {"WIN", 0x5B, false},
};

// Only ASCII a to z are raised; all other bytes compare as they are.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Every listed character must match and both must end together. Listed "F1" against "f10" matches
// two characters, then i is 2 but the size is 3, so the result is false and "F10" is found further
// on.
bool SameName(const char* listed, const std::string& name) {
    size_t i = 0;
    for (; listed[i]; ++i)
        if (i >= name.size() || Upper(name[i]) != listed[i]) return false;
    return i == name.size();
}

}  // namespace

const KeyName* KeyNames::Find(const std::string& name) {
    // Returns the first matching entry as a pointer into the static table, so it stays valid for
    // the program's life.
    for (const KeyName& k : kNames)
        if (SameName(k.name, name)) return &k;
    return nullptr;
}

bool KeyNames::IsExtended(unsigned code) {
    switch (code) {
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x28:
    case 0x2D:
    case 0x2E: return true;
    default: return false;
    }
}

// Computed from the array size, so the count follows the table when entries are added.
size_t KeyNames::Count() { return sizeof kNames / sizeof kNames[0]; }

// There is no range check, so index must be below Count().
const KeyName& KeyNames::At(size_t index) { return kNames[index]; }
