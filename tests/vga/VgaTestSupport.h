// Test support for the monitor engine: private copies of the shipped config
// tree, control of the virtual board through vboardctl, a port that records
// the transfers it passes on to the real library binding, and a power-off
// hook that never powers off.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "adapter/I2cPort.h"
#include "tests/support/Files.h"

namespace vgatest {

const uint8_t kChip = 0x2E;

using testsupport::ReadFile;
using testsupport::TestFolder;
using testsupport::WriteFile;

// A folder of the test program's work area (created, emptied first).
inline std::string FreshFolder(const std::string& name) { return testsupport::FreshFolder("vga-work", name); }

// A program folder holding a private copy of the shipped config tree.
class WorkTree {
public:
    explicit WorkTree(const std::string& name);
    const std::string& Folder() const { return folder_; }
    std::string Card(const char* file) const;    // config\0002\<file>
    std::string Config(const char* file) const;  // config\<file>
    void SetKey(const std::string& path, const char* section, const char* key, const std::string& value) const;
    void SetKey(const std::string& path, const char* section, const char* key, int value) const;
    void RemoveKey(const std::string& path, const char* section, const char* key) const;

private:
    std::string folder_;
};

bool Exists(const std::string& path);
// A key as the profile functions read it; "<none>" when missing.
std::string Key(const std::string& path, const char* section, const char* key);

// The virtual board of one test: its own state file, reset and frozen.
class Board {
public:
    explicit Board(const std::string& name);
    // Runs vboardctl with the arguments; false when it fails.
    bool Ctl(const std::string& args, std::string* out = nullptr);
    void Set(uint8_t reg, uint8_t value);
    uint8_t Get(uint8_t reg);
    void Nack(uint8_t reg, bool on);
    void NackAll(bool on);
    void Freeze(bool on);
    // Every register of the monitor chip.
    std::vector<uint8_t> Dump();

private:
    std::string state_;
};

// Passes every transfer on to another port and records it.
class RecordingPort : public I2cPort {
public:
    struct Transfer {
        bool write;
        uint8_t reg;
        uint8_t value;
    };
    explicit RecordingPort(I2cPort& inner) : inner_(inner) {}
    bool Read(uint8_t address, uint8_t reg, uint8_t count, uint8_t* buffer) override;
    bool Write(uint8_t address, uint8_t reg, uint8_t count, const uint8_t* buffer) override;

    std::vector<Transfer> log;
    int Reads() const;
    int Writes() const;
    // Values written to reg, in order.
    std::vector<uint8_t> WritesTo(uint8_t reg) const;
    void Clear() { log.clear(); }
    // Seconds spent inside the inner port.
    double innerSeconds = 0.0;

private:
    void PassSpeed();
    I2cPort& inner_;
};

// Replaces the system's power-off for the life of the object and counts the
// calls.
class PowerOffGuard {
public:
    PowerOffGuard();
    ~PowerOffGuard();
    static int calls;
};

// A settable time source for the power-off countdown (counts of 1 ms).
class FakeClock {
public:
    FakeClock();
    ~FakeClock();
    static void Advance(double seconds);
    static int64_t now;
};

}  // namespace vgatest
