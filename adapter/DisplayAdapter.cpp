/*
 * Finds the first display-class device and fills the device record from its enumeration key.
 * Windows 9x walks the dynamic Config Manager tree, while the NT family walks the setup device
 * list. Detect caches its answer in one process-wide record while any SharedDetection scope is
 * open, so later adapters reuse the first walk. ReadHardwareInfo then uses the record's device key
 * or service to reach the driver's key, and decodes chip type, memory size and BIOS text.
 */
#include "adapter/DisplayAdapter.h"

#include <windows.h>
#include <setupapi.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "Include/base/Registry.h"
#include "Include/base/StartupMarks.h"
#include "Include/win/SystemImport.h"

namespace {

// The device setup functions, bound at run time: Windows 95 has no
// setupapi.dll, and only the NT family walks the devices this way.
struct SetupApi {
    using GetClassDevsFn = HDEVINFO(WINAPI*)(const GUID*, PCSTR, HWND, DWORD);
    using EnumDeviceInfoFn = BOOL(WINAPI*)(HDEVINFO, DWORD, PSP_DEVINFO_DATA);
    using GetPropertyFn = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, PDWORD, PBYTE, DWORD, PDWORD);
    using DestroyListFn = BOOL(WINAPI*)(HDEVINFO);

    GetClassDevsFn getClassDevs = win::SystemFunction<GetClassDevsFn>("setupapi.dll", "SetupDiGetClassDevsA");
    EnumDeviceInfoFn enumDeviceInfo = win::SystemFunction<EnumDeviceInfoFn>("setupapi.dll", "SetupDiEnumDeviceInfo");
    GetPropertyFn getProperty = win::SystemFunction<GetPropertyFn>("setupapi.dll", "SetupDiGetDeviceRegistryPropertyA");
    DestroyListFn destroyList = win::SystemFunction<DestroyListFn>("setupapi.dll", "SetupDiDestroyDeviceInfoList");

    // The NT walk starts only when all four functions were resolved.
    bool Complete() const { return getClassDevs && enumDeviceInfo && getProperty && destroyList; }
};

// The NT and 9x roots are under HKEY_LOCAL_MACHINE and take a device key appended; the Config
// Manager path is read under HKEY_DYN_DATA.
const char kNtEnum[] = "System\\CurrentControlSet\\Enum\\";
const char k9xEnum[] = "Enum\\";
const char k9xConfigManager[] = "Config Manager\\Enum";

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsDisplayClass(const std::string& enumKey) {
    std::string cls;
    Registry(HKEY_LOCAL_MACHINE).ReadString(enumKey.c_str(), "Class", cls);
    // The class name is compared without regard to case, so "Display" matches.
    return Upper(cls) == "DISPLAY";
}

// Bytes of a registry value in a zero-filled buffer of 1024 bytes; all zero
// when the value is missing or larger.
std::vector<uint8_t> ReadValueBytes(const std::string& key, const char* name) {
    std::vector<uint8_t> buffer(1024, 0);
    // A failed read may leave partial bytes, so the buffer is zeroed again; a failed value then
    // decodes as empty text or 0 MB.
    if (!Registry(HKEY_LOCAL_MACHINE).ReadData(key.c_str(), name, buffer.data(), DWORD(buffer.size())))
        std::fill(buffer.begin(), buffer.end(), 0);
    return buffer;
}

}  // namespace

DisplayAdapter::DisplayAdapter() = default;

DisplayAdapter::DisplayAdapter(const OS& system) : os(system) {}

DisplayAdapter::~DisplayAdapter() = default;

namespace {

// The answer kept for the open SharedDetection scopes (one thread: start-up).
struct KeptDetection {
    // scopes counts open SharedDetection objects, kept says an answer is stored, found is that
    // answer, and walks counts every walk and is never reset.
    int scopes = 0;
    bool kept = false;
    bool found = false;
    DeviceRecord record;
    unsigned walks = 0;
};

// A function-local static, so the record exists before any scope or adapter touches it, whatever
// the order of static initialisation.
KeptDetection& Kept() {
    static KeptDetection kept;
    return kept;
}

}  // namespace

DisplayAdapter::SharedDetection::SharedDetection() { ++Kept().scopes; }

DisplayAdapter::SharedDetection::~SharedDetection() {
    KeptDetection& kept = Kept();
    // Only the last scope to close drops the answer, so nested scopes share one walk.
    if (--kept.scopes == 0) {
        kept.kept = false;
        kept.record = DeviceRecord();
    }
}

unsigned DisplayAdapter::SharedDetection::Walks() { return Kept().walks; }

bool DisplayAdapter::Detect() {
    KeptDetection& kept = Kept();
    // With a stored answer, a not-found result returns without walking again, and a found one
    // copies the kept record.
    if (kept.scopes > 0 && kept.kept) {
        if (!kept.found) return false;
        record = kept.record;
        modelName = record.deviceDesc;
        return true;
    }
    std::string deviceKey;
    // Counted before the walk, so a walk that finds nothing still counts.
    ++kept.walks;
    const bool found = os.IsWin9x() ? FindDeviceKey9x(deviceKey) : FindDeviceKeyNt(deviceKey);
    // The answer is kept before any value is read, so a failed walk is cached as not found too; a
    // found record is stored at the end.
    if (kept.scopes > 0) {
        kept.kept = true;
        kept.found = found;
    }
    if (!found) return false;

    DeviceRecord detected;
    // The instance subkey is stripped before the identifiers are parsed.
    detected.ParseHardwareId(DeviceRecord::HardwareIdOf(deviceKey));
    // The values come from the same enumeration root the walk used, chosen again by system family.
    const std::string key = (os.IsWin9x() ? k9xEnum : kNtEnum) + deviceKey;
    Registry hklm(HKEY_LOCAL_MACHINE);
    hklm.ReadString(key.c_str(), "Class", detected.className);
    hklm.ReadString(key.c_str(), "ClassGUID", detected.classGuid);
    hklm.ReadString(key.c_str(), "DeviceDesc", detected.deviceDesc);
    hklm.ReadString(key.c_str(), "Driver", detected.driverKey);
    hklm.ReadString(key.c_str(), "HWRevision", detected.hwRevision);
    hklm.ReadString(key.c_str(), "Mfg", detected.manufacturer);
    hklm.ReadString(key.c_str(), "Service", detected.service);
    detected.deviceKey = deviceKey;

    // record and modelName change only after the whole read; a failed walk returns earlier and
    // leaves the previous record.
    record = detected;
    modelName = record.deviceDesc;
    if (kept.scopes > 0) kept.record = record;
    return true;
}

bool DisplayAdapter::FindDeviceKey9x(std::string& deviceKey) {
    Registry dyn(HKEY_DYN_DATA);
    char name[MAX_PATH];
    // The loop ends at the first index EnumSubKey cannot read.
    for (DWORD index = 0; dyn.EnumSubKey(k9xConfigManager, index, name, sizeof(name)); ++index) {
        std::string hardwareKey;
        const std::string entry = std::string(k9xConfigManager) + "\\" + name;
        if (!dyn.ReadString(entry.c_str(), "HardWareKey", hardwareKey)) continue;
        // Empty keys and keys containing BUS_ are passed over; the first remaining key of class
        // Display wins.
        if (hardwareKey.empty() || hardwareKey.find("BUS_") != std::string::npos) continue;
        if (IsDisplayClass(k9xEnum + hardwareKey)) {
            deviceKey = hardwareKey;
            return true;
        }
    }
    return false;
}

bool DisplayAdapter::FindDeviceKeyNt(std::string& deviceKey) {
    const SetupApi setup;
    startup::MarkNow("identify.setupapi");
    if (!setup.Complete()) return false;
    // All classes of present devices are listed; the display class is checked afterwards in the
    // registry, not by setup class.
    HDEVINFO devices = setup.getClassDevs(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    startup::MarkNow("identify.devices");
    if (devices == INVALID_HANDLE_VALUE) return false;

    // Two spare zero bytes keep the first identifier terminated whatever
    // the system writes.
    const DWORD kSpare = 2;
    // Starts at 256 usable bytes plus the spare ones; a property read may grow it.
    std::vector<char> buffer(256 + kSpare, 0);
    bool found = false;
    bool failed = false;
    SP_DEVINFO_DATA device;
    // The walk stops at the first display device, at a hard property error, or when enumeration
    // runs out.
    for (DWORD index = 0; !found && !failed; ++index) {
        std::memset(&device, 0, sizeof(device));
        device.cbSize = sizeof(device);
        if (!setup.enumDeviceInfo(devices, index, &device)) break;

        bool available = false;
        for (;;) {
            std::fill(buffer.begin(), buffer.end(), 0);
            DWORD type = 0;
            DWORD required = 0;
            if (setup.getProperty(devices, &device, SPDRP_HARDWAREID, &type, reinterpret_cast<BYTE*>(buffer.data()),
                                  DWORD(buffer.size()) - kSpare, &required)) {
                available = true;
                break;
            }
            const DWORD error = GetLastError();
            // Grows only when more space is required, e.g. required 300 gives a 302-byte buffer
            // and a retry; otherwise this error falls through as a failure.
            if (error == ERROR_INSUFFICIENT_BUFFER && required > buffer.size() - kSpare) {
                buffer.assign(size_t(required) + kSpare, 0);
                continue;
            }
            // ERROR_INVALID_DATA, meaning the device has no hardware id, skips just that device;
            // any other error ends the walk.
            if (error != ERROR_INVALID_DATA) failed = true;
            break;
        }
        if (!available) continue;

        // The hardware id property is a list of NUL-separated strings; only the first is kept.
        const std::string hardwareId(buffer.data());
        if (hardwareId.empty()) continue;
        const std::string idKey = kNtEnum + hardwareId;
        char instance[MAX_PATH];
        // Only the first instance subkey under the hardware id is examined.
        if (!Registry(HKEY_LOCAL_MACHINE).EnumSubKey(idKey.c_str(), 0, instance, sizeof(instance))) continue;
        const std::string key = hardwareId + "\\" + instance;
        if (IsDisplayClass(kNtEnum + key)) {
            deviceKey = key;
            found = true;
        }
    }
    // Reached on every path after the list was obtained, including a failed property read.
    setup.destroyList(devices);
    return found;
}

HardwareInfo& DisplayAdapter::ReadHardwareInfo() {
    // Outside the NT family the three texts are cleared and no registry read is made.
    if (!os.IsNt()) {
        info.chipType.clear();
        info.memorySizeText.clear();
        info.biosVersion.clear();
    } else {
        std::string driverKey;
        // Vista and later keep the driver's values where XP does.
        if (os.IsWinXp() || os.IsWinNt6()) {
            std::string videoId;
            const std::string parameters = kNtEnum + record.deviceKey + "\\Device Parameters";
            Registry(HKEY_LOCAL_MACHINE).ReadString(parameters.c_str(), "VideoID", videoId);
            driverKey = "SYSTEM\\CurrentControlSet\\Control\\Video\\" + videoId + "\\0000";
        } else {
            // Other NT systems use the Device0 key of the device's service.
            driverKey = "SYSTEM\\CurrentControlSet\\Services\\" + record.service + "\\Device0";
        }
        // Each value passes through the 1024-byte zeroed buffer, so a missing value gives empty
        // text or 0 MB.
        std::vector<uint8_t> bytes = ReadValueBytes(driverKey, "HardwareInformation.ChipType");
        info.chipType = HardwareInfo::Utf16ToLocal(bytes.data(), bytes.size());

        bytes = ReadValueBytes(driverKey, "HardwareInformation.MemorySize");
        info.memoryMb = HardwareInfo::MemoryMbFromBytes(bytes.data(), bytes.size());
        info.memorySizeText = std::to_string(info.memoryMb) + "MB";

        bytes = ReadValueBytes(driverKey, "HardwareInformation.BiosString");
        info.biosVersion = HardwareInfo::CleanBiosVersion(HardwareInfo::Utf16ToLocal(bytes.data(), bytes.size()));
    }
    // The model name comes from the last Detect, not from the driver key.
    info.modelName = modelName;
    return info;
}
