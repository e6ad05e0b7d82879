/*
 * Builds a board State from the text of a vboard.ini description. Load reads the file and passes
 * its text to Parse. Parse resets the state to defaults and runs a Parser over the lines: [Device
 * XX], [Clocks], [Displays] and [Model] sections with key=value lines. Check then verifies the
 * cross-references and fills in unset current clocks. On any fault the state is reset again to a
 * board with no devices, and the message (with a line number, and from Load with the path) is
 * stored in iniMessage. ChipModel::Start runs on the resulting state on every path.
 */
#include "vboard/BoardIni.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "vboard/ChipModel.h"
#include "Include/base/Text.h"
#include "vboard/Number.h"

namespace vboard {

namespace {

// In 10 kHz units these defaults are 275.00 MHz core and 270.00 MHz memory.
const uint32_t kDefaultCore = 27500;  // 10 kHz units
const uint32_t kDefaultMem = 27000;

// Copies at most size-1 characters and always terminates, so longer text is cut.
void CopyText(char* dst, size_t size, const std::string& text) {
    std::strncpy(dst, text.c_str(), size - 1);
    dst[size - 1] = '\0';
}

// Splits at commas and trims each item; one bad item fails the whole list, and empty text gives no
// items and so false. For example "1, 0x10" gives {1, 16}.
bool ParseList(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        uint32_t v;
        if (!Number::ParseValue(str::Trim(item), v)) return false;
        out.push_back(v);
    }
    return !out.empty();
}

// One parse run; `fault` holds the first problem found.
class Parser {
public:
    explicit Parser(State& state) : state_(state) {}

    // A ';' starts a comment anywhere on a line, while '#' does so only as the first non-blank
    // character. The first bad line ends the parse; line_ is reset before Check, so its faults
    // carry no line number.
    bool Run(const std::string& text) {
        std::stringstream ss(text);
        std::string raw;
        while (std::getline(ss, raw)) {
            ++line_;
            size_t semi = raw.find(';');
            if (semi != std::string::npos) raw.erase(semi);
            std::string l = str::Trim(raw);
            if (l.empty() || l[0] == '#') continue;
            if (l[0] == '[') {
                if (!Section(l)) return false;
                continue;
            }
            size_t eq = l.find('=');
            if (eq == std::string::npos) return Fail("expected key=value or [section], found \"" + l + "\"");
            // Keys are compared in lower case, so "CoreDefault" and "coredefault" are the same
            // key; values keep their case.
            std::string key = Number::Lower(str::Trim(l.substr(0, eq)));
            std::string value = str::Trim(l.substr(eq + 1));
            if (key.empty()) return Fail("key missing before '='");
            if (!Key(key, value)) return false;
        }
        line_ = 0;
        return Check();
    }

    std::string fault;

private:
    enum SectionKind { kNone, kDevice, kClocks, kDisplays, kModel };

    bool Fail(const std::string& what) {
        char where[32] = "";
        if (line_ > 0) std::snprintf(where, sizeof where, "line %d: ", line_);
        fault = std::string(where) + what;
        return false;
    }

    // Section names are case-insensitive, and entering any section clears device_, so keys after a
    // later section never reach an earlier device. "[Device 2E]" becomes "device 2e" and then
    // address 0x2E.
    bool Section(const std::string& l) {
        if (l.back() != ']') return Fail("section name without closing ']'");
        std::string name = Number::Lower(str::Trim(l.substr(1, l.size() - 2)));
        device_ = nullptr;
        if (name == "clocks") {
            section_ = kClocks;
            return true;
        }
        if (name == "displays") {
            section_ = kDisplays;
            return true;
        }
        if (name == "model") {
            section_ = kModel;
            return true;
        }
        if (name.compare(0, 6, "device") == 0) {
            uint32_t addr;
            if (!Number::ParseHex(str::Trim(name.substr(6)), addr) || addr == 0 || addr > 0xFF)
                return Fail("device section needs a hex bus address 01..FF, as in [Device 2E]");
            // An address may be described only once; the new device takes the first free slot and
            // starts with all pins high (0xFF).
            for (int i = 0; i < kMaxDevices; ++i)
                if (state_.devices[i].present && state_.devices[i].address == addr)
                    return Fail("device " + Hex(addr) + " is described twice");
            for (int i = 0; i < kMaxDevices; ++i) {
                if (!state_.devices[i].present) {
                    device_ = &state_.devices[i];
                    break;
                }
            }
            if (!device_) return Fail("more than 16 devices");
            device_->present = 1;
            device_->address = uint8_t(addr);
            device_->pins = 0xFF;
            section_ = kDevice;
            return true;
        }
        return Fail("unknown section [" + name + "]");
    }

    // Only the low byte is shown, as two hex digits.
    static std::string Hex(uint32_t v) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02X", unsigned(v & 0xFF));
        return buf;
    }

    bool Byte(const std::string& key, const std::string& value, uint8_t& out) {
        uint32_t v;
        if (!Number::ParseValue(value, v) || v > 255)
            return Fail(key + ": \"" + value + "\" is not a byte value (0..255 or 0x00..0xFF)");
        out = uint8_t(v);
        return true;
    }

    bool Flag(const std::string& key, const std::string& value, uint8_t& out) {
        // Only the exact texts "0" and "1" are accepted.
        if (value != "0" && value != "1") return Fail(key + " must be 0 or 1");
        out = value == "1";
        return true;
    }

    bool Mhz(const std::string& key, const std::string& value, uint32_t& out) {
        // Zero and values above 200000 (2000 MHz in 10 kHz units) are refused.
        if (!Number::ParseMhz(value, out) || out == 0 || out > 200000)
            return Fail(key + ": \"" + value + "\" is not a clock in MHz (1..2000, up to two decimals)");
        return true;
    }

    bool Key(const std::string& key, const std::string& value) {
        switch (section_) {
        case kNone: return Fail("key \"" + key + "\" outside any section");
        case kDevice: return DeviceKey(key, value);
        case kClocks: return ClockKey(key, value);
        case kDisplays: return DisplayKey(key, value);
        case kModel: return ModelKey(key, value);
        }
        // Reached only if section_ holds a value outside the enum.
        return false;
    }

    bool DeviceKey(const std::string& key, const std::string& value) {
        Device& d = *device_;
        if (key == "kind") {
            std::string k = Number::Lower(value);
            if (k == "plain") d.kind = kKindPlain;
            else if (k == "monitor") d.kind = kKindMonitor;
            else if (k == "router") d.kind = kKindRouter;
            else if (k == "ioport") {
                d.kind = kKindIoPort;
                d.regs[1] = 0xFF;  // power-on: outputs high, all pins inputs
                d.regs[3] = 0xFF;
            } else return Fail("Kind must be plain, monitor, router or ioport");
            return true;
        }
        if (key == "name") {
            // The name must fit with its terminator, so it is refused rather than cut.
            if (value.size() >= sizeof d.name) return Fail("Name longer than 23 characters");
            CopyText(d.name, sizeof d.name, value);
            return true;
        }
        if (key == "behind") {
            uint32_t a;
            if (!Number::ParseHex(value, a) || a == 0 || a > 0xFF) return Fail("Behind needs a hex bus address");
            d.behind = uint8_t(a);
            return true;
        }
        if (key == "pins") return Byte("Pins", value, d.pins);
        // Any other key starting with 'r' is taken as a register: "r4a" sets register 0x4A, and
        // its messages call it "R4A".
        if (key.size() >= 2 && key[0] == 'r') {
            uint32_t reg;
            if (!Number::ParseHex(key.substr(1), reg) || reg > 0xFF)
                return Fail("register key \"" + key + "\" must be R and a hex register 00..FF");
            return Byte("R" + Hex(reg), value, d.regs[reg]);
        }
        return Fail("unknown device key \"" + key + "\"");
    }

    bool ClockKey(const std::string& key, const std::string& value) {
        ClockState& c = state_.clocks;
        if (key == "coredefault") return Mhz("CoreDefault", value, c.coreDefault);
        if (key == "memdefault") return Mhz("MemDefault", value, c.memDefault);
        // coreSet_ and memSet_ record that a current clock was given, so Check copies defaults
        // only into the ones that were not.
        if (key == "core") {
            coreSet_ = true;
            return Mhz("Core", value, c.coreCurrent);
        }
        if (key == "mem") {
            memSet_ = true;
            return Mhz("Mem", value, c.memCurrent);
        }
        if (key == "linked") return Flag("Linked", value, c.linked);
        if (key == "diagsuccess") {
            uint32_t v;
            if (!Number::ParseValue(value, v) || v > 0xFFFF || v == 2)
                return Fail("DiagSuccess must be 0..65535 and not 2 (2 means failure)");
            c.diagSuccess = int32_t(v);
            return true;
        }
        return Fail("unknown clock key \"" + key + "\"");
    }

    bool DisplayKey(const std::string& key, const std::string& value) {
        DisplayState& d = state_.displays;
        std::vector<uint32_t> list;
        if (key == "types") {
            // Types replaces the count and the first entries: "Types = 1,3" gives count 2,
            // whatever was listed before.
            if (!ParseList(value, list) || list.size() > kMaxDisplays)
                return Fail("Types needs 1 to 8 display type numbers separated by commas");
            d.count = uint32_t(list.size());
            for (size_t i = 0; i < list.size(); ++i) d.types[i] = list[i];
            return true;
        }
        if (key == "slots") {
            uint32_t v;
            if (!Number::ParseValue(value, v) || v < 1 || v > kMaxSlots) return Fail("Slots must be 1..4");
            d.slots = v;
            return true;
        }
        if (key == "second") {
            if (!Number::ParseValue(value, d.second)) return Fail("Second must be a number");
            return true;
        }
        if (key == "config") {
            if (!ParseList(value, list) || list.size() > kMaxSlots)
                return Fail("Config needs 1 to 4 display masks separated by commas");
            // The count is kept for Check because Slots may appear after Config in the file.
            configCount_ = list.size();
            for (size_t i = 0; i < list.size(); ++i) d.config[i] = list[i];
            return true;
        }
        return Fail("unknown display key \"" + key + "\"");
    }

    bool ModelKey(const std::string& key, const std::string& value) {
        if (key == "ambient") {
            uint32_t v;
            if (!Number::ParseValue(value, v) || v > 60) return Fail("Ambient must be 0..60 (degrees C)");
            state_.model.ambient = float(v);
            return true;
        }
        return Fail("unknown model key \"" + key + "\"");
    }

    // Runs after all lines, so a device may name its router before the router's own section. Each
    // Behind must name a different present device of kind router.
    bool Check() {
        for (int i = 0; i < kMaxDevices; ++i) {
            const Device& d = state_.devices[i];
            if (!d.present || !d.behind) continue;
            bool found = false;
            for (int j = 0; j < kMaxDevices; ++j) {
                const Device& r = state_.devices[j];
                if (j != i && r.present && r.address == d.behind && r.kind == kKindRouter) found = true;
            }
            if (!found)
                return Fail("device " + Hex(d.address) + " is behind " + Hex(d.behind) + ", which is no router");
        }
        if (configCount_ > state_.displays.slots) return Fail("Config lists more masks than Slots");
        ClockState& c = state_.clocks;
        // For example, CoreDefault = 300 with no Core line makes the current core clock 300 MHz
        // too.
        if (!coreSet_) c.coreCurrent = c.coreDefault;
        if (!memSet_) c.memCurrent = c.memDefault;
        return true;
    }

    State& state_;
    SectionKind section_ = kNone;
    Device* device_ = nullptr;
    int line_ = 0;
    bool coreSet_ = false;
    bool memSet_ = false;
    size_t configCount_ = 0;
};

}  // namespace

// Zeroes everything, then sets the header fields and defaults: 275/270 MHz clocks, two display
// slots, 25 degrees C ambient and sequence numbers starting at 1.
void BoardIni::Clear(State& state) {
    std::memset(&state, 0, sizeof state);
    state.magic = kStateMagic;
    state.version = kStateVersion;
    state.size = sizeof(State);
    state.nextSeq = 1;
    state.clocks.coreDefault = state.clocks.coreCurrent = kDefaultCore;
    state.clocks.memDefault = state.clocks.memCurrent = kDefaultMem;
    state.displays.slots = 2;
    state.model.ambient = 25.0f;
}

bool BoardIni::Parse(const std::string& text, State& state, std::string& message) {
    Clear(state);
    Parser parser(state);
    bool ok = parser.Run(text);
    if (!ok) {
        // A failed parse discards what was read so far, leaving the defaults and no devices.
        Clear(state);
        message = parser.fault;
    } else {
        message.clear();
    }
    // iniMessage is empty after a successful parse, which status shows as a description without
    // "(faulty)".
    CopyText(state.iniMessage, sizeof state.iniMessage, message);
    ChipModel::Start(state);
    return ok;
}

// An unreadable file gives the default board without devices; an empty file is readable and parses
// without fault. Either fault message gets the path as prefix, and iniPath is recorded in every
// case.
bool BoardIni::Load(const std::string& path, State& state, std::string& message) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::string text;
    bool read = false;
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        // The read counts as failed if the stream reports a hard error while copying.
        read = !in.bad();
    }
    bool ok = false;
    if (!read) {
        Clear(state);
        message = "cannot read the board description";
        CopyText(state.iniMessage, sizeof state.iniMessage, path + ": " + message);
        ChipModel::Start(state);
    } else {
        ok = Parse(text, state, message);
    }
    if (!message.empty()) {
        message = path + ": " + message;
        CopyText(state.iniMessage, sizeof state.iniMessage, message);
    }
    CopyText(state.iniPath, sizeof state.iniPath, path);
    return ok;
}

}  // namespace vboard
