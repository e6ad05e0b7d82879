/*
 * Runs the vboardctl commands against a board State. BoardControl::Run wraps the state, the
 * argument list and the two output strings in a Command, whose Run picks a handler by the
 * lowercased first argument. Each handler checks its argument count and parses addresses and
 * registers as hex, values as bytes and clocks as MHz. It then reads or changes the devices,
 * clocks, displays, physical model or log in the State, adding normal text to out and complaints
 * to err. Register reads go through I2cBus::Read, while set writes the register array directly
 * (and seeds ChipModel for monitors). The result is a BoardControl exit code: kOk, kBadArguments
 * for usage and lookup errors, or kBadDescription when reset cannot reload the description.
 */
#include "vboard/BoardControl.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "vboard/BoardStore.h"
#include "vboard/ChipModel.h"
#include "vboard/ClockBoard.h"
#include "vboard/I2cBus.h"
#include "vboard/Number.h"
#include "vboard/TransferLog.h"

namespace vboard {

namespace {

typedef std::vector<std::string> Args;

// The attribute lets the compiler check each call's format string against its arguments; output
// longer than 511 characters is cut by vsnprintf.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Any kind value without a case of its own is printed as "plain".
const char* KindName(uint8_t kind) {
    switch (kind) {
    case kKindMonitor: return "monitor";
    case kKindRouter: return "router";
    case kKindIoPort: return "ioport";
    default: return "plain";
    }
}

// One command run: the state, the arguments and the two output texts.
class Command {
public:
    // Keeps references only, so the state, arguments and outputs must outlive the Command;
    // BoardControl::Run uses it as a temporary within one call.
    Command(State& state, const Args& args, std::string& out, std::string& err)
        : s_(state), a_(args), out_(out), err_(err) {}

    // Only the command word is lowercased here; on/off arguments are lowercased by OnOff, while
    // stall compares "1" and "2" exactly. An empty argument list is a usage error.
    int Run() {
        if (a_.empty()) return Bad("no command given");
        const std::string cmd = Number::Lower(a_[0]);
        if (cmd == "help") {
            out_ += BoardControl::Usage();
            return BoardControl::kOk;
        }
        if (cmd == "get") return Get();
        if (cmd == "set") return Set();
        if (cmd == "dump") return Dump();
        if (cmd == "nack") return Nack();
        if (cmd == "log") return Log();
        if (cmd == "clocks") return Clocks();
        if (cmd == "diagfail") return DiagFail();
        // clockfail needs no handler of its own: Switch requires exactly two arguments and takes
        // on/off from the second.
        if (cmd == "clockfail") return Switch(1, s_.clocks.clockInfoFail);
        if (cmd == "freeze") return Freeze();
        if (cmd == "stall") return Stall();
        if (cmd == "displays") return Displays();
        if (cmd == "addr") return Addr();
        if (cmd == "status") return Status();
        if (cmd == "reset") return Reset();
        return Bad("unknown command \"" + a_[0] + "\"");
    }

private:
    // Every usage complaint goes to err with the help hint and yields kBadArguments, so handlers
    // can simply return Bad(...).
    int Bad(const std::string& why) {
        err_ += "vboardctl: " + why + " (vboardctl help lists the commands)\n";
        return BoardControl::kBadArguments;
    }

    bool Count(size_t n) const { return a_.size() == n; }

    // Accepts on/1 and off/0 in any letter case; on any other text the flag is left unchanged and
    // false is returned.
    bool OnOff(const std::string& text, uint8_t& flag) {
        std::string t = Number::Lower(text);
        if (t == "on" || t == "1") flag = 1;
        else if (t == "off" || t == "0") flag = 0;
        else return false;
        return true;
    }

    // "on|off" as the argument at `at` (the last one).
    int Switch(size_t at, uint8_t& flag) {
        if (!Count(at + 1) || !OnOff(a_[at], flag)) return Bad(a_[0] + " needs on or off");
        return BoardControl::kOk;
    }

    // Rejects values above 0xFF; for example "1FF" fails and "2e" gives 0x2E.
    bool Hex(const std::string& text, uint8_t& v) {
        uint32_t x;
        if (!Number::ParseHex(text, x) || x > 0xFF) return false;
        v = uint8_t(x);
        return true;
    }

    // On an unknown address this writes its own message to err and returns null, so callers return
    // kBadArguments without adding a second message.
    Device* DeviceArg(const std::string& text) {
        uint8_t addr;
        if (!Hex(text, addr)) {
            Bad("\"" + text + "\" is not a device address (hex, 01..FF)");
            return nullptr;
        }
        Device* d = I2cBus::Find(s_, addr);
        if (!d) err_ += Format("vboardctl: no device at %02X on the board\n", addr);
        return d;
    }

    // The register is checked before the device, so a bad register is reported even when the
    // device is also missing. A read of 31 prints "0x1F 31".
    int Get() {
        if (!Count(3)) return Bad("usage: get DEV REG");
        uint8_t reg;
        if (!Hex(a_[2], reg)) return Bad("\"" + a_[2] + "\" is not a register (hex, 00..FF)");
        Device* d = DeviceArg(a_[1]);
        if (!d) return BoardControl::kBadArguments;
        uint8_t v = I2cBus::Read(*d, reg);
        out_ += Format("0x%02X %u\n", v, v);
        return BoardControl::kOk;
    }

    int Set() {
        if (!Count(4)) return Bad("usage: set DEV REG VALUE");
        uint8_t reg;
        uint32_t value;
        if (!Hex(a_[2], reg)) return Bad("\"" + a_[2] + "\" is not a register (hex, 00..FF)");
        if (!Number::ParseValue(a_[3], value) || value > 255)
            return Bad("\"" + a_[3] + "\" is not a byte value (0..255, or hex as 0x00..0xFF)");
        Device* d = DeviceArg(a_[1]);
        if (!d) return BoardControl::kBadArguments;
        // On an I/O port, register 0 is not stored in regs but sets the pin levels; any other
        // write goes to regs, and on a monitor ChipModel::Seed also gets the register and value.
        if (d->kind == kKindIoPort && reg == 0) {
            d->pins = uint8_t(value);  // the outside level of the input pins
        } else {
            d->regs[reg] = uint8_t(value);
            if (d->kind == kKindMonitor) ChipModel::Seed(s_, reg, uint8_t(value));
        }
        return BoardControl::kOk;
    }

    int Dump() {
        if (!Count(2)) return Bad("usage: dump DEV");
        Device* d = DeviceArg(a_[1]);
        if (!d) return BoardControl::kBadArguments;
        // Prints a 16 by 16 grid under a header of column digits; each cell is read through
        // I2cBus::Read, as get does.
        out_ += "    ";
        for (int c = 0; c < 16; ++c) out_ += Format(" %X ", c);
        out_ += "\n";
        for (int row = 0; row < 16; ++row) {
            out_ += Format("%02X:", row * 16);
            for (int c = 0; c < 16; ++c) out_ += Format(" %02X", I2cBus::Read(*d, uint8_t(row * 16 + c)));
            out_ += "\n";
        }
        return BoardControl::kOk;
    }

    // Three arguments act on the whole device, four on one register; the on/off word is always the
    // last argument.
    int Nack() {
        if (a_.size() != 3 && a_.size() != 4) return Bad("usage: nack DEV [REG] on|off");
        uint8_t addr, on;
        if (!Hex(a_[1], addr)) return Bad("\"" + a_[1] + "\" is not a device address (hex, 01..FF)");
        if (!OnOff(a_.back(), on)) return Bad("nack needs on or off");
        Device* d = I2cBus::Find(s_, addr);
        if (a_.size() == 3) {
            if (!d) {
                // An absent device never answers anyway.
                out_ += Format("device %02X is not on the board; it never answers\n", addr);
                return BoardControl::kOk;
            }
            // Switching the whole device off also clears every per-register bit; switching it on
            // leaves those bits as they were.
            d->nackAll = on;
            if (!on) std::memset(d->nack, 0, sizeof d->nack);
            return BoardControl::kOk;
        }
        uint8_t reg;
        if (!Hex(a_[2], reg)) return Bad("\"" + a_[2] + "\" is not a register (hex, 00..FF)");
        if (!d) {
            err_ += Format("vboardctl: no device at %02X on the board\n", addr);
            return BoardControl::kBadArguments;
        }
        // The nack array is a bitmap with one bit per register: register 0x2B is byte 5 (0x2B >>
        // 3), bit 3 (0x2B & 7), mask 0x08.
        uint8_t bit = uint8_t(1u << (reg & 7));
        if (on) d->nack[reg >> 3] |= bit;
        else d->nack[reg >> 3] &= uint8_t(~bit);
        return BoardControl::kOk;
    }

    int Log() {
        // "log clear" is tested before the count check, which otherwise accepts only the bare
        // "log".
        if (Count(2) && Number::Lower(a_[1]) == "clear") {
            TransferLog::Clear(s_);
            return BoardControl::kOk;
        }
        if (!Count(1)) return Bad("usage: log | log clear");
        for (const LogEntry& e : TransferLog::Entries(s_)) out_ += TransferLog::Format(e) + "\n";
        return BoardControl::kOk;
    }

    // Clock values are kept in 10 kHz units (see BoardIni), so the limit 200000 is the 2000 MHz
    // named in the message.
    int Clocks() {
        ClockState& c = s_.clocks;
        if (Count(1)) {
            out_ += "core " + Number::FormatMhz(c.coreCurrent) + " MHz (default " + Number::FormatMhz(c.coreDefault) +
                    "), memory " + Number::FormatMhz(c.memCurrent) + " MHz (default " +
                    Number::FormatMhz(c.memDefault) + "), linked " + (c.linked ? "on" : "off") + "\n";
            return BoardControl::kOk;
        }
        // "clocks linked" is tested first because it has as many arguments as the CORE MEM form.
        if (Count(3) && Number::Lower(a_[1]) == "linked") return Switch(2, c.linked);
        bool defaults = a_.size() == 4 && Number::Lower(a_[1]) == "default";
        if (!Count(3) && !defaults) return Bad("usage: clocks [default] CORE MEM | clocks linked on|off");
        uint32_t core, mem;
        // With "default" the two clocks are the third and fourth arguments instead of the second
        // and third.
        size_t at = defaults ? 2 : 1;
        if (!Number::ParseMhz(a_[at], core) || !Number::ParseMhz(a_[at + 1], mem) || core > 200000 || mem > 200000)
            return Bad("clocks are MHz, 0..2000 with up to two decimals");
        if (defaults) {
            c.coreDefault = core;
            c.memDefault = mem;
        } else {
            c.coreCurrent = core;
            c.memCurrent = mem;
        }
        return BoardControl::kOk;
    }

    // "diagfail on" alone uses ClockBoard::DefaultFailText; extra words are joined with single
    // spaces, and a single empty argument ("") gives an empty message.
    int DiagFail() {
        ClockState& c = s_.clocks;
        uint8_t on;
        if (a_.size() < 2 || !OnOff(a_[1], on)) return Bad("usage: diagfail on [MESSAGE] | diagfail off");
        if (!on) {
            if (!Count(2)) return Bad("usage: diagfail off");
            c.diagFail = 0;
            return BoardControl::kOk;
        }
        std::string text = ClockBoard::DefaultFailText();
        if (a_.size() > 2) {
            text.clear();
            for (size_t i = 2; i < a_.size(); ++i) text += (i > 2 ? " " : "") + a_[i];
        }
        // The text must fit together with its terminator; longer text is refused rather than cut.
        if (text.size() >= sizeof c.diagMessage) return Bad("the message is longer than 255 characters");
        std::strncpy(c.diagMessage, text.c_str(), sizeof c.diagMessage - 1);
        c.diagMessage[sizeof c.diagMessage - 1] = '\0';
        c.diagFail = 1;
        return BoardControl::kOk;
    }

    int Freeze() {
        uint8_t on;
        if (!Count(2) || !OnOff(a_[1], on)) return Bad("freeze needs on or off");
        s_.model.frozen = on;
        return BoardControl::kOk;
    }

    int Stall() {
        uint8_t on;
        if (!Count(3) || (a_[1] != "1" && a_[1] != "2") || !OnOff(a_[2], on)) return Bad("usage: stall 1|2 on|off");
        // "1" selects stalled[0] and "2" stalled[1]; other spellings such as "01" were already
        // refused.
        s_.model.stalled[a_[1] == "2"] = on;
        return BoardControl::kOk;
    }

    int Displays() {
        DisplayState& d = s_.displays;
        if (Count(1)) {
            out_ += "displays:";
            // Both listing loops are capped at the array sizes even if count or slots hold larger
            // values.
            for (uint32_t i = 0; i < d.count && i < uint32_t(kMaxDisplays); ++i)
                out_ += Format(" %u=type%u", unsigned(i), unsigned(d.types[i]));
            out_ += Format("\nslots %u, second %u, config", unsigned(d.slots), unsigned(d.second));
            for (uint32_t i = 0; i < d.slots && i < uint32_t(kMaxSlots); ++i)
                out_ += Format(" %X", unsigned(d.config[i]));
            out_ += d.fail ? ", calls fail\n" : "\n";
            return BoardControl::kOk;
        }
        std::string sub = Number::Lower(a_[1]);
        if (sub == "fail") return Switch(2, d.fail);
        // Accepts one to `slots` masks; the zeroed array is copied as a whole, so slots with no
        // mask given become 0. For example, with two slots, "displays config 3" sets config 3 and
        // 0.
        if (sub == "config" && a_.size() >= 3 && a_.size() - 2 <= d.slots) {
            uint32_t masks[kMaxSlots] = {};
            for (size_t i = 2; i < a_.size(); ++i)
                if (!Number::ParseHex(a_[i], masks[i - 2])) return Bad("display masks are hex numbers");
            std::memcpy(d.config, masks, sizeof masks);
            return BoardControl::kOk;
        }
        return Bad("usage: displays | displays config MASK... (hex, at most one per slot) | displays fail on|off");
    }

    int Addr() {
        if (!Count(3)) return Bad("usage: addr DEV NEWDEV");
        uint8_t to;
        // Address 00 is refused as a target. Moving a device to its own address passes the check
        // below, since other equals d.
        if (!Hex(a_[2], to) || to == 0) return Bad("\"" + a_[2] + "\" is not a device address (hex, 01..FF)");
        Device* d = DeviceArg(a_[1]);
        if (!d) return BoardControl::kBadArguments;
        Device* other = I2cBus::Find(s_, to);
        if (other && other != d) {
            err_ += Format("vboardctl: address %02X is taken\n", to);
            return BoardControl::kBadArguments;
        }
        uint8_t from = d->address;
        d->address = to;
        // Every present device that sat behind the old address follows the move, so routing stays
        // attached to the moved device.
        for (Device& x : s_.devices)
            if (x.present && x.behind == from) x.behind = to;
        return BoardControl::kOk;
    }

    int Status() {
        if (!Count(1)) return Bad("usage: status");
        out_ += std::string("description ") + s_.iniPath + (s_.iniMessage[0] ? " (faulty)\n" : "\n");
        if (s_.iniMessage[0]) out_ += std::string("  ") + s_.iniMessage + "\n";
        const ModelState& m = s_.model;
        out_ += Format("model %s, ambient %.0f C, gpu %.1f C, board %.1f C, fans %.0f / %.0f rpm%s%s\n",
                       m.frozen ? "frozen" : "running", double(m.ambient), double(m.gpuTemp), double(m.boardTemp),
                       double(m.fanRpm[0]), double(m.fanRpm[1]), m.stalled[0] ? ", fan 1 stalled" : "",
                       m.stalled[1] ? ", fan 2 stalled" : "");
        int n = 0;
        for (const Device& d : s_.devices) {
            if (!d.present) continue;
            ++n;
            int nacked = 0;
            // Counts the set bits of the nack bitmap, i.e. how many single registers are made to
            // fail.
            for (uint8_t b : d.nack)
                for (int i = 0; i < 8; ++i) nacked += (b >> i) & 1;
            out_ += Format("device %02X %-8s %s", d.address, KindName(d.kind), d.name);
            if (d.behind) out_ += Format(" (behind %02X)", d.behind);
            if (d.nackAll) out_ += " [no answer]";
            if (nacked) out_ += Format(" [%d registers fail]", nacked);
            out_ += "\n";
        }
        // Reports the board as empty when no device slot is present.
        if (!n) out_ += "no devices\n";
        const ClockState& c = s_.clocks;
        out_ += "clocks core " + Number::FormatMhz(c.coreCurrent) + " memory " + Number::FormatMhz(c.memCurrent) +
                " MHz" + (c.linked ? " linked" : "") + (c.diagFail ? ", diagnostics fail" : "") +
                (c.clockInfoFail ? ", clock info fails" : "") + "\n";
        out_ += Format("log %u entries\n", unsigned(s_.logCount));
        return BoardControl::kOk;
    }

    int Reset() {
        if (!Count(1)) return Bad("usage: reset");
        std::string message;
        // On failure the message says the board is left without devices, and the exit code is
        // kBadDescription (3).
        if (!BoardStore::ResetState(s_, message)) {
            err_ += "vboardctl: " + message + "\nvboardctl: the board now has no devices\n";
            return BoardControl::kBadDescription;
        }
        out_ += std::string("board reset from ") + s_.iniPath + "\n";
        return BoardControl::kOk;
    }

    State& s_;
    const Args& a_;
    std::string& out_;
    std::string& err_;
};

}  // namespace

// A fresh Command runs each call; nothing is kept between calls except what the handlers write
// into the state.
int BoardControl::Run(State& state, const std::vector<std::string>& args, std::string& out, std::string& err) {
    return Command(state, args, out, err).Run();
}

std::string BoardControl::Usage() {
    return "usage: vboardctl COMMAND [ARGS]\n"
           "Controls the virtual board that the replacement driver libraries in this folder\n"
           "simulate. DEV and REG are hex (2E, 0x4A); VALUE is decimal or hex (0x1F); clocks in MHz.\n"
           "  get DEV REG               print a register as \"0xHH DDD\"\n"
           "  set DEV REG VALUE         set a register (on an I/O port, register 0 sets the input pins)\n"
           "  dump DEV                  print all 256 registers of a device\n"
           "  nack DEV [REG] on|off     make transfers to the device (or that register) fail\n"
           "  log                       every library call so far, oldest first\n"
           "  log clear                 empty the log\n"
           "  clocks                    print current and default clocks\n"
           "  clocks CORE MEM           set the current clocks\n"
           "  clocks default CORE MEM   set the default clocks\n"
           "  clocks linked on|off      core and memory from one clock\n"
           "  diagfail on [MESSAGE]     clock diagnostics fail with MESSAGE (\"\" for none)\n"
           "  diagfail off\n"
           "  clockfail on|off          the clock information call fails\n"
           "  freeze on|off             stop the physical model: readings stay as set\n"
           "  stall 1|2 on|off          block a fan\n"
           "  displays                  print displays and the display configuration\n"
           "  displays config MASK...   set the configuration slots (hex masks)\n"
           "  displays fail on|off      the configuration calls fail\n"
           "  addr DEV NEWDEV           move a device to another bus address\n"
           "  status                    overview of the board\n"
           "  reset                     power-on state from vboard.ini (clears faults, freeze, log)\n"
           "  help                      this text\n"
           "Exit codes: 0 done, 1 bad arguments, 2 board state unavailable, 3 faulty vboard.ini.\n"
           "Environment: VBOARD_STATE (state file), VBOARD_INI (board description).\n";
}

}  // namespace vboard
