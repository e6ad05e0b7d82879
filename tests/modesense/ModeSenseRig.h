// Test helpers for the mode notice: a supported-card table written for the
// test, and the notice window with its identification, table and exit
// replaced (exits are counted instead of ending the test program).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "adapter/DeviceRecord.h"
#include "modesense/ModeSenseDlg.h"

namespace mstest {

// Writes a table of (kind, subsystem id) entries; returns its path.
std::string WriteTable(const char* name, const std::vector<std::pair<uint16_t, uint16_t>>& entries);
// The path of a table file that does not exist.
std::string MissingTable();
DeviceRecord Record(const char* vendor, const char* subsystemVendor, const char* subsystem);

class TestDlg : public ModeSenseDlg {
public:
    bool useRealIdentify = false;
    bool detects = true;
    DeviceRecord record;
    std::string table;  // empty: the program's own ravn.sys
    int quits = 0;
    bool endOnQuit = false;  // modal runs: end the dialog

protected:
    bool Identify(DeviceRecord& out) override;
    std::string TablePath() override;
    void Quit() override;
};

// The Run value "Mode Sense" in the prefix's registry.
void SetRunValue();
bool RunValueExists();
void ClearRunValue();

}  // namespace mstest
