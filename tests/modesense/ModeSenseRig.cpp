/*
 * Implements the mode-notice test helpers. WriteTable lays out a table file as a little-endian
 * 16-bit count followed by (kind, subsystem id) pairs under a per-process temp name. MissingTable
 * returns such a path after deleting it. TestDlg replaces identification, the table path and
 * quitting with values the test sets. The Run value helpers write, read and delete the program's
 * startup entry under HKEY_LOCAL_MACHINE.
 */
#include "ModeSenseRig.h"

#include <cstdio>

#include "modesense/ModeSenseRun.h"
#include "Include/base/Registry.h"
#include "tests/support/Files.h"

namespace mstest {

namespace {

std::string TempPath(const char* name) {
    char leaf[96];
    // The process id keeps test programs that run side by side from sharing a file.
    std::snprintf(leaf, sizeof leaf, "modesense-%lu-%s", static_cast<unsigned long>(GetCurrentProcessId()), name);
    return testsupport::TempFolder() + leaf;
}

// Low byte first: 0x1234 is stored as 0x34 then 0x12.
void Put16(std::string& data, uint16_t v) {
    data += char(v & 0xFF);
    data += char(v >> 8);
}

}  // namespace

std::string WriteTable(const char* name, const std::vector<std::pair<uint16_t, uint16_t>>& entries) {
    std::string data;
    Put16(data, uint16_t(entries.size()));
    for (const auto& e : entries) {
        Put16(data, e.first);
        Put16(data, e.second);
    }
    std::string path = TempPath(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    // If the file cannot be created, the path is still returned with nothing written.
    if (f) {
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    return path;
}

std::string MissingTable() {
    std::string path = TempPath("missing-ravn.sys");
    DeleteFileA(path.c_str());
    return path;
}

DeviceRecord Record(const char* vendor, const char* subsystemVendor, const char* subsystem) {
    DeviceRecord r;
    r.vendorId = vendor;
    // The device id is fixed; tests vary only the vendor and subsystem values.
    r.deviceId = "4E48";
    r.subsystemVendorId = subsystemVendor;
    r.subsystemId = subsystem;
    return r;
}

bool TestDlg::Identify(DeviceRecord& out) {
    // With useRealIdentify the base class reads the installed device. Otherwise detects false
    // means no display device, and true hands back the preset record.
    if (useRealIdentify) return ModeSenseDlg::Identify(out);
    if (!detects) return false;
    out = record;
    return true;
}

std::string TestDlg::TablePath() { return table.empty() ? ModeSenseDlg::TablePath() : table; }

void TestDlg::Quit() {
    ++quits;
    // Each call is counted, but only modal runs also end the dialog, so modeless tests can keep
    // calling Tick after a quit.
    if (endOnQuit) EndDialog(0);
}

void SetRunValue() {
    Registry(HKEY_LOCAL_MACHINE).WriteString(ModeSenseRun::kKey, ModeSenseRun::kValue, "\"C:\\ModeSense.exe\"");
}

bool RunValueExists() {
    std::string text;
    return Registry(HKEY_LOCAL_MACHINE).ReadString(ModeSenseRun::kKey, ModeSenseRun::kValue, text);
}

void ClearRunValue() { Registry(HKEY_LOCAL_MACHINE).DeleteValue(ModeSenseRun::kKey, ModeSenseRun::kValue); }

}  // namespace mstest
