// Identification of the virtual board that the Wine harness installs
// (tools/winerun.sh --board). Each suite expects the board of its name; the
// script e2e_board.sh installs each board and runs its suite.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "adapter/AdapterStrings.h"
#include "adapter/AtiClockDevice.h"
#include "adapter/DisplayAdapter.h"
#include "adapter/GraphicsCard.h"
#include "tests/support/BoxRecorder.h"
#include "Include/base/MsgHandle.h"
#include "Include/base/Registry.h"

using testsupport::BoxRecorder;

namespace {

// Only the size, the platform and the major and minor numbers are filled; the OS values built from
// these let a test run the walk of a given Windows version whatever system the harness reports.
OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor) {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof(v);
    v.dwPlatformId = platform;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    return v;
}
// The 9x platform at 4.10 (Windows 98), and NT at 5.0, 5.1 and 5.2 (2000, XP and Server 2003).
const OS kWin98(Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10));
const OS kWin2000(Version(VER_PLATFORM_WIN32_NT, 5, 0));
const OS kWinXp(Version(VER_PLATFORM_WIN32_NT, 5, 1));
const OS kWin2003(Version(VER_PLATFORM_WIN32_NT, 5, 2));

// The board's identifier as the harness installs it; each device key below is this plus an
// instance part, "\\4&1&0&0008" on the NT walk and "\\000800" on the 9x walk.
const char kHardwareId[] = "PCI\\VEN_1002&DEV_4E48&SUBSYS_00021E2D&REV_00";

// For a card with no clock device: each getter must return false and zero its outputs, which start
// at 9 so that a getter that leaves them alone fails the check.
void CheckNoClocks(GraphicsCard& card) {
    uint16_t a = 9, b = 9, c = 9, d = 9;
    CHECK_FALSE(card.GetCurrentClocks(a, b));
    CHECK((a == 0 && b == 0));
    // Reset before the next getter, so that zeros left by the call before cannot pass for its
    // result.
    a = b = 9;
    CHECK_FALSE(card.GetDefaultClocks(a, b));
    CHECK((a == 0 && b == 0));
    a = b = 9;
    CHECK_FALSE(card.GetClockBounds(a, b, c, d));
    CHECK((a == 0 && b == 0 && c == 0 && d == 0));
    // The setters fail, and the start-up flag still reads false, so the refused setting was not
    // kept either.
    CHECK_FALSE(card.SetClocks(300, 275, true));
    CHECK_FALSE(card.SetLoadOnStartup(true));
    CHECK_FALSE(card.GetLoadOnStartup());
}

}  // namespace

TEST_SUITE("ati") {
    // The XP walk fills the record from the identifier: VEN_1002 gives vendor 1002, DEV_4E48
    // device 4E48, and SUBSYS_00021E2D splits into subsystem 0002 (its first four digits) and
    // subsystem vendor 1E2D (its last four).
    TEST_CASE("device-setup walk finds the board") {
        DisplayAdapter adapter(kWinXp);
        REQUIRE(adapter.Detect());
        const DeviceRecord& r = adapter.GetRecord();
        CHECK(r.vendorId == "1002");
        CHECK(r.deviceId == "4E48");
        CHECK(r.subsystemVendorId == "1E2D");
        CHECK(r.subsystemId == "0002");
        CHECK(r.className == "Display");
        // Wine's device setup rewrites the GUID in upper case.
        CHECK(_stricmp(r.classGuid.c_str(), "{4d36e968-e325-11ce-bfc1-08002be10318}") == 0);
        CHECK(r.deviceDesc == "Orvo VGA Virtual Board");
        // The driver key is the display class GUID, in lower case, then the instance number 0001.
        CHECK(r.driverKey == "{4d36e968-e325-11ce-bfc1-08002be10318}\\0001");
        CHECK(r.hwRevision == "000");
        CHECK(r.manufacturer == "Orvo");
        CHECK(r.service == "vbdisp");
        CHECK(r.deviceKey == std::string(kHardwareId) + "\\4&1&0&0008");
        CHECK(adapter.GetModelName() == "Orvo VGA Virtual Board");
    }

    // With no OS given, the adapter takes the running system's version, so this runs whichever
    // walk that version selects.
    TEST_CASE("the running system's walk finds the board") {
        DisplayAdapter adapter;
        REQUIRE(adapter.Detect());
        CHECK(adapter.GetRecord().subsystemId == "0002");
    }

    // The 9x walk gives the same identifier fields, but its own instance part, a driver key under
    // DISPLAY and no service value.
    TEST_CASE("Windows 9x walk passes over bus keys and other classes") {
        DisplayAdapter adapter(kWin98);
        REQUIRE(adapter.Detect());
        const DeviceRecord& r = adapter.GetRecord();
        CHECK(r.deviceKey == std::string(kHardwareId) + "\\000800");
        CHECK(r.vendorId == "1002");
        CHECK(r.deviceId == "4E48");
        CHECK(r.subsystemVendorId == "1E2D");
        CHECK(r.subsystemId == "0002");
        CHECK(r.className == "Display");
        CHECK(r.driverKey == "DISPLAY\\0000");
        CHECK(r.service == "");  // a missing value is an empty field
        CHECK(adapter.GetModelName() == "Orvo VGA Virtual Board");
    }

    // A second display-class device is entered under C1000003; the record still has subsystem
    // 0002, so the walk keeps the first display device it meets and stops there.
    TEST_CASE("Windows 9x walk takes the first display device") {
        // A second display device after the board (this prefix is the test's own).
        Registry dyn(HKEY_DYN_DATA);
        Registry hklm(HKEY_LOCAL_MACHINE);
        const char* second = "PCI\\VEN_10DE&DEV_0322&SUBSYS_00051E2D&REV_00\\000900";
        REQUIRE(dyn.WriteString("Config Manager\\Enum\\C1000003", "HardWareKey", second));
        REQUIRE(hklm.WriteString((std::string("Enum\\") + second).c_str(), "Class", "DISPLAY"));
        DisplayAdapter adapter(kWin98);
        REQUIRE(adapter.Detect());
        CHECK(adapter.GetRecord().subsystemId == "0002");
        RegDeleteKeyA(HKEY_DYN_DATA, "Config Manager\\Enum\\C1000003");
    }

    // Without the board's HardWareKey no display device is left: Detect fails and leaves the
    // record and model name empty.
    TEST_CASE("Windows 9x walk without a display device") {
        Registry dyn(HKEY_DYN_DATA);
        const char* entry = "Config Manager\\Enum\\C1000002";
        std::string key;
        // Read first so that the value can be written back; the suite's later tests expect the
        // board.
        REQUIRE(dyn.ReadString(entry, "HardWareKey", key));
        REQUIRE(dyn.DeleteValue(entry, "HardWareKey"));
        DisplayAdapter adapter(kWin98);
        CHECK_FALSE(adapter.Detect());
        CHECK(adapter.GetRecord().deviceKey == "");
        CHECK(adapter.GetModelName() == "");
        REQUIRE(dyn.WriteString(entry, "HardWareKey", key.c_str()));
        // The same object detects once the value is back, so a failed detection is not remembered.
        CHECK(adapter.Detect());
    }

    TEST_CASE("hardware information from the driver's key") {
        // XP reads the video key named by VideoID; 2000 and 2003 the service's
        // Device0 key. The harness fills both alike.
        for (const OS* os : {&kWinXp, &kWin2000, &kWin2003}) {
            // Each version reads its own key, yet every field must come out equal, the size text
            // being memoryMb followed by "MB".
            DisplayAdapter adapter(*os);
            REQUIRE(adapter.Detect());
            const HardwareInfo& info = adapter.ReadHardwareInfo();
            CHECK(info.modelName == "Orvo VGA Virtual Board");
            CHECK(info.chipType == "RADEON Virtual 4E48");
            CHECK(info.memoryMb == 128);
            CHECK(info.memorySizeText == "128MB");
            CHECK(info.biosVersion == "VB-1.02");
        }
    }

    // On 9x only the model name, taken from the device record, is filled; the driver's values stay
    // empty and memory stays 0.
    TEST_CASE("no hardware information on Windows 9x") {
        DisplayAdapter adapter(kWin98);
        REQUIRE(adapter.Detect());
        const HardwareInfo& info = adapter.ReadHardwareInfo();
        CHECK(info.chipType == "");
        CHECK(info.memorySizeText == "");
        CHECK(info.biosVersion == "");
        CHECK(info.memoryMb == 0);
        CHECK(info.modelName == "Orvo VGA Virtual Board");
    }

    // With MemorySize and ChipType deleted, the chip type is empty and memory 0, but the size text
    // still reads "0MB", unlike the empty text on 9x; the BIOS version, still present, is read as
    // before.
    TEST_CASE("missing driver values give empty texts and 0 MB") {
        DisplayAdapter adapter(kWin2003);
        REQUIRE(adapter.Detect());
        Registry hklm(HKEY_LOCAL_MACHINE);
        const char* key = "SYSTEM\\CurrentControlSet\\Services\\vbdisp\\Device0";
        std::vector<char> saved(1024, 0);
        REQUIRE(hklm.ReadData(key, "HardwareInformation.MemorySize", saved.data(), 4));
        REQUIRE(hklm.DeleteValue(key, "HardwareInformation.MemorySize"));
        REQUIRE(hklm.DeleteValue(key, "HardwareInformation.ChipType"));
        const HardwareInfo& info = adapter.ReadHardwareInfo();
        CHECK(info.chipType == "");
        CHECK(info.memoryMb == 0);
        CHECK(info.memorySizeText == "0MB");
        CHECK(info.biosVersion == "VB-1.02");
    }

    TEST_CASE("facade on the maker's ATI board") {
        BoxRecorder recorder;
        // Building the card on this suite's board shows no message box, and its clock device is an
        // AtiClockDevice.
        GraphicsCard card(true);
        CHECK(recorder.boxes.empty());
        REQUIRE(card.IsSupported());
        CHECK(dynamic_cast<AtiClockDevice*>(card.GetClockDevice()) != nullptr);
        const CardInfo* info = card.GetCardInfo();
        REQUIRE(info != nullptr);
        CHECK(info->subsystemId == "0002");
        CHECK(info->deviceId == "4E48");
        CHECK(info->driverKey == "{4d36e968-e325-11ce-bfc1-08002be10318}\\0001");
        CHECK(info->modelName == "Orvo VGA Virtual Board");
        // The display mode in force is still known with Wine's adapter replaced.
        CHECK(info->width >= 640);
        CHECK(info->height >= 480);
        CHECK(info->bitsPerPixel >= 8);
        // The mode list must exist on a supported board; the other suites check it for the other
        // cases.
        CHECK(card.GetModes() != nullptr);
    }

    // While a SharedDetection object lives, the card and a second DisplayAdapter share one walk,
    // so the counter rises by one; after it is gone each Detect walks again, two calls adding two.
    TEST_CASE("one start walks the device list once; each start walks it again") {
        BoxRecorder recorder;
        unsigned walks = DisplayAdapter::SharedDetection::Walks();
        {
            DisplayAdapter::SharedDetection oneWalk;
            GraphicsCard card(true);
            REQUIRE(card.IsSupported());
            DisplayAdapter other;
            REQUIRE(other.Detect());
            CHECK(other.GetRecord().deviceKey == std::string(kHardwareId) + "\\4&1&0&0008");
            CHECK(card.GetCardInfo()->subsystemId == "0002");
            CHECK(DisplayAdapter::SharedDetection::Walks() == walks + 1);
        }
        walks = DisplayAdapter::SharedDetection::Walks();
        DisplayAdapter alone;
        REQUIRE(alone.Detect());
        REQUIRE(alone.Detect());
        CHECK(DisplayAdapter::SharedDetection::Walks() == walks + 2);
    }
}

TEST_SUITE("nvidia") {
    // This board is supported yet has no clock device, so every clock call goes through
    // CheckNoClocks' failing path.
    TEST_CASE("facade on the maker's NVIDIA board: supported, no clock device") {
        BoxRecorder recorder;
        GraphicsCard card(true);
        CHECK(recorder.boxes.empty());
        REQUIRE(card.IsSupported());
        CHECK(card.GetClockDevice() == nullptr);
        CheckNoClocks(card);
        const CardInfo* info = card.GetCardInfo();
        REQUIRE(info != nullptr);
        // Only an ATI board's clock device fills the identifiers.
        CHECK(info->subsystemId == "");
        CHECK(info->deviceId == "");
        CHECK(info->modelName == "Orvo VGA Virtual Board");
        // The chip type here comes from the driver's values, not from the clock device, so it is
        // filled while the identifiers are not.
        CHECK(info->chipType == "RADEON Virtual 0322");
        CHECK(card.GetModes() != nullptr);
    }
}

TEST_SUITE("othermaker") {
    // With the check on, another maker's board makes the card report kNotMakersBoard with
    // IDS_CARD_NOT_FOUND and show no box itself; after that it has no card info, no modes and no
    // clocks.
    TEST_CASE("facade on another maker's board") {
        BoxRecorder recorder;
        {
            GraphicsCard card(true);
            // The facade reports; the program shows the text.
            CHECK(recorder.boxes.empty());
            const LayerResult failure = card.TakeFailure();
            CHECK(failure.code == LayerResult::kNotMakersBoard);
            CHECK(failure.textId == IDS_CARD_NOT_FOUND);
            CHECK_FALSE(card.TakeFailure().Failed());  // handed over once
            CHECK_FALSE(card.IsSupported());
            CHECK(card.GetCardInfo() == nullptr);
            CHECK(card.GetModes() == nullptr);
            CheckNoClocks(card);
        }
        recorder.boxes.clear();
        // With false the board check is skipped: no failure, supported, and a mode list even on
        // this board.
        GraphicsCard unchecked(false);
        CHECK_FALSE(unchecked.TakeFailure().Failed());
        CHECK(unchecked.IsSupported());
        CHECK(unchecked.GetModes() != nullptr);
    }
}
