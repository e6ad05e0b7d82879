// Test helpers for the virtual board: a private state file per test, the
// real libraries loaded by name, and vboardctl run as a second process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Include/win/SystemImport.h"
#include "adapter/AtiLibApi.h"
#include "tests/support/Files.h"

namespace vbtest {

// The folder of the test program (TestFolder) holds copies of the libraries,
// vboardctl.exe and vboard.ini.
using testsupport::ReadFile;
using testsupport::TestFolder;
using testsupport::WriteFile;

// Result of one vboardctl run.
struct CtlResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Gives the test its own board: VBOARD_STATE points to a fresh file in the
// temporary folder (VBOARD_INI cleared), and the libraries are loaded.
class BoardFixture {
public:
    BoardFixture();
    ~BoardFixture();

    bool Loaded() const { return i2c && clockInfo && diag; }
    // Unloads and loads the libraries again (the board must survive).
    void Reload();

    int32_t Read(uint8_t dev, uint8_t reg, uint8_t& value);
    int32_t Write(uint8_t dev, uint8_t reg, uint8_t value);
    // A full request, for tests that bend its fields.
    int32_t Transfer(atilib::I2cRequest& request);
    uint16_t Diag(uint16_t command, float core, float mem, atilib::DiagResult& result);

    // Runs vboardctl.exe with `args` (already quoted where needed).
    CtlResult Ctl(const std::string& args);
    // The log lines of `vboardctl log`.
    std::vector<std::string> LogLines();

    std::string statePath;
    win::Library pdl;
    win::Library clk;
    atilib::WriteAndReadI2CFn i2c = nullptr;
    atilib::GetClockInfoFn clockInfo = nullptr;
    atilib::GetCapabilitiesFn getCaps = nullptr;
    atilib::GetConfigurationFn getConfig = nullptr;
    atilib::EnumDisplaysFn enumDisplays = nullptr;
    atilib::SetConfigurationFn setConfig = nullptr;
    atilib::AtiDiagFn diag = nullptr;

    void Load();
    void Unload();
};

}  // namespace vbtest
