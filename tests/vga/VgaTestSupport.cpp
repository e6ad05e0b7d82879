/*
 * Support for the VGA tests. WorkTree gives each test a fresh folder holding a copy of the config
 * tree and edits keys in its INI files. Board drives the monitor chip on the virtual board by
 * running vboardctl's commands in this process against a private state file, named through
 * VBOARD_STATE. RecordingPort sits in front of an inner bus port, logging each transfer and adding
 * up the time spent inside it. PowerOffGuard and FakeClock install seam hooks in their
 * constructors, remove them in their destructors and share static counters with their hooks.
 */
#include "VgaTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "vboard/BoardControl.h"
#include "vboard/BoardStore.h"
#include "Include/base/Seams.h"
#include "Include/base/OS.h"
#include "VGA/VMItem.h"
#include "Include/win/Handles.h"

namespace vgatest {

WorkTree::WorkTree(const std::string& name) : folder_(FreshFolder(name)) {
    testsupport::CopyTree(TestFolder() + "config", folder_ + "config");
}

std::string WorkTree::Card(const char* file) const { return folder_ + "config\\0002\\" + file; }
std::string WorkTree::Config(const char* file) const { return folder_ + "config\\" + file; }

void WorkTree::SetKey(const std::string& path, const char* section, const char* key, const std::string& value) const {
    WritePrivateProfileStringA(section, key, value.c_str(), path.c_str());
    // Null section, key and value flush the profile cache, so the file holds the change before
    // anything reads it.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

void WorkTree::SetKey(const std::string& path, const char* section, const char* key, int value) const {
    SetKey(path, section, key, std::to_string(value));
}

void WorkTree::RemoveKey(const std::string& path, const char* section, const char* key) const {
    // A null value deletes the key; the flush follows as in SetKey.
    WritePrivateProfileStringA(section, key, nullptr, path.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

bool Exists(const std::string& path) { return VMItem::FileExists(path); }

std::string Key(const std::string& path, const char* section, const char* key) {
    char text[512] = "";
    GetPrivateProfileStringA(section, key, "<none>", text, sizeof(text), path.c_str());
    return text;
}

// Reset gives the power-on state. Freeze keeps readings exactly as Set writes them. Clearing the
// log drops the setup's own entries.
Board::Board(const std::string& name) {
    state_ = FreshFolder("board-" + name) + "board.dat";
    SetEnvironmentVariableA("VBOARD_STATE", state_.c_str());
    Ctl("reset");
    Freeze(true);
    Ctl("log clear");
}

// The variable is process-wide and is set again on every call, so a command always reaches this
// Board's file even if another Board changed it. The lock lives only inside the inner block and is
// released before any output is handled. code stays kUnavailable when no state can be had, and the
// store's error is reported. On failure out still receives whatever text was produced.
bool Board::Ctl(const std::string& args, std::string* out) {
    // The same commands as vboardctl, run in this process on the test's
    // state file.
    SetEnvironmentVariableA("VBOARD_STATE", state_.c_str());
    std::vector<std::string> words;
    std::istringstream in(args);
    for (std::string w; in >> w;) words.push_back(w);
    std::string text, err;
    int code = vboard::BoardControl::kUnavailable;
    {
        vboard::BoardStore store;
        vboard::BoardLock lock(store);
        if (lock.state()) code = vboard::BoardControl::Run(*lock.state(), words, text, err);
        else err = store.Error();
    }
    if (out) *out = text;
    if (code != vboard::BoardControl::kOk) {
        std::fprintf(stderr, "vboardctl %s failed (%d): %s\n", args.c_str(), code, err.c_str());
        return false;
    }
    return true;
}

namespace {
std::string Hex(uint8_t v) {
    char text[8];
    std::snprintf(text, sizeof(text), "%02X", v);
    return text;
}
}  // namespace

// The register is written in hex and the value in decimal, as set accepts.
void Board::Set(uint8_t reg, uint8_t value) { Ctl("set " + Hex(kChip) + " " + Hex(reg) + " " + std::to_string(value)); }

// The reply looks like "0xC8 200", and the decimal part is returned. A failed command or an
// unparsable reply also gives 0, the same as a register holding 0.
uint8_t Board::Get(uint8_t reg) {
    std::string out;
    if (!Ctl("get " + Hex(kChip) + " " + Hex(reg), &out)) return 0;
    unsigned hex = 0, dec = 0;
    if (std::sscanf(out.c_str(), "0x%x %u", &hex, &dec) != 2) return 0;
    return static_cast<uint8_t>(dec);
}

void Board::Nack(uint8_t reg, bool on) { Ctl("nack " + Hex(kChip) + " " + Hex(reg) + (on ? " on" : " off")); }

void Board::NackAll(bool on) { Ctl("nack " + Hex(kChip) + (on ? " on" : " off")); }

void Board::Freeze(bool on) { Ctl(on ? "freeze on" : "freeze off"); }

// Any failure leaves all 256 registers at 0. After the header, each row starts with its hex label
// and a colon, followed by up to 16 hex values. A row that does not parse is skipped, and
// registers past 255 are dropped.
std::vector<uint8_t> Board::Dump() {
    std::vector<uint8_t> regs(256, 0);
    std::string out;
    if (!Ctl("dump " + Hex(kChip), &out)) return regs;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);  // column header
    while (std::getline(lines, line)) {
        unsigned row = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "%x:%n", &row, &used) != 1) continue;
        const char* p = line.c_str() + used;
        for (int c = 0; c < 16; ++c) {
            unsigned v = 0;
            int n = 0;
            if (std::sscanf(p, "%x%n", &v, &n) != 1) break;
            p += n;
            if (row + c < 256) regs[row + c] = static_cast<uint8_t>(v);
        }
    }
    return regs;
}

namespace {
// Counter ticks divided by ticks per second give seconds; only differences between two calls are
// used.
double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}
}  // namespace

// Copies this port's speed to the inner port when the inner port is not ready or runs at another
// speed. Skipping this would leave the inner port unconfigured.
void RecordingPort::PassSpeed() {
    // The items hand their bus speed to this port; the inner port needs it.
    if (IsReady() && (!inner_.IsReady() || inner_.GetSpeed() != GetSpeed())) inner_.SetSpeed(GetSpeed());
}

// Only the inner call is timed. The log keeps the first byte read, or 0 when the read failed or
// the count is 0.
bool RecordingPort::Read(uint8_t address, uint8_t reg, uint8_t count, uint8_t* buffer) {
    PassSpeed();
    const double start = Seconds();
    const bool ok = inner_.Read(address, reg, count, buffer);
    innerSeconds += Seconds() - start;
    log.push_back({false, reg, ok && count > 0 ? buffer[0] : uint8_t(0)});
    return ok;
}

// Unlike Read, the first byte is logged whether or not the write succeeded.
bool RecordingPort::Write(uint8_t address, uint8_t reg, uint8_t count, const uint8_t* buffer) {
    PassSpeed();
    const double start = Seconds();
    const bool ok = inner_.Write(address, reg, count, buffer);
    innerSeconds += Seconds() - start;
    log.push_back({true, reg, count > 0 ? buffer[0] : uint8_t(0)});
    return ok;
}

int RecordingPort::Reads() const {
    int n = 0;
    for (const Transfer& t : log) n += t.write ? 0 : 1;
    return n;
}

int RecordingPort::Writes() const {
    int n = 0;
    for (const Transfer& t : log) n += t.write ? 1 : 0;
    return n;
}

// The values written to reg, in the order they were written.
std::vector<uint8_t> RecordingPort::WritesTo(uint8_t reg) const {
    std::vector<uint8_t> values;
    for (const Transfer& t : log) {
        if (t.write && t.reg == reg) values.push_back(t.value);
    }
    return values;
}

int PowerOffGuard::calls = 0;
namespace {
// Counts each end-session request and reports it as handled.
bool Hook(UINT, bool) {
    ++PowerOffGuard::calls;
    return true;
}
}  // namespace

// Resets the count so each guard sees only its own calls.
PowerOffGuard::PowerOffGuard() {
    calls = 0;
    seam::SetEndSession(Hook);
}

PowerOffGuard::~PowerOffGuard() { seam::SetEndSession(nullptr); }

int64_t FakeClock::now = 1000;
namespace {
int64_t FakeNow() { return FakeClock::now; }
}  // namespace

// The counter starts at 1000 and is installed with 1000 as its second argument, which matches
// Advance's conversion of one second to 1000 ticks.
FakeClock::FakeClock() {
    now = 1000;
    seam::SetCounter(FakeNow, 1000);
}

FakeClock::~FakeClock() { seam::SetCounter(nullptr, 0); }

// Rounds to the nearest tick: Advance(0.0016) adds 2 and Advance(1.2) adds 1200.
void FakeClock::Advance(double seconds) { now += static_cast<int64_t>(seconds * 1000.0 + 0.5); }

}  // namespace vgatest
