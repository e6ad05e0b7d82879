// The virtual board's complete state: one fixed-layout block that lives in the
// state file and is shared by every process that loads the board libraries or
// runs vboardctl. Only fixed-width fields, no pointers, so the x86 and x64
// builds agree on every offset.
#pragma once

#include <cstdint>

namespace vboard {

constexpr uint32_t kStateMagic = 0x44524256;  // "VBRD"
constexpr uint32_t kStateVersion = 1;
constexpr int kMaxDevices = 16;
constexpr int kLogCapacity = 4096;
constexpr int kMaxDisplays = 8;
constexpr int kMaxSlots = 4;
constexpr int kMessageSize = 256;

// What a device on the bus does beyond keeping its registers.
enum DeviceKind : uint8_t {
    kKindPlain = 0,    // registers only
    kKindMonitor = 1,  // hardware-monitor chip: readings follow the physical model
    kKindRouter = 2,   // bus switch: opens the path to the devices behind it
    kKindIoPort = 3,   // 8-bit I/O port: 0 input, 1 output, 2 polarity, 3 direction
};

struct Device {
    uint8_t present;
    uint8_t kind;     // DeviceKind
    uint8_t address;  // 8-bit bus address
    uint8_t behind;   // address of the router in front of it, 0 = on the main bus
    uint8_t pins;     // I/O port: level of the pins that are inputs
    uint8_t nackAll;  // every transfer to the device fails
    uint8_t reserved[2];
    char name[24];
    uint8_t regs[256];
    uint8_t nack[32];  // one bit per register: transfers touching it fail
};
static_assert(sizeof(Device) == 320, "device record layout");

// What a log entry records.
enum LogAction : uint8_t {
    kLogRead = 1,
    kLogWrite = 2,
    kLogBadRequest = 3,  // a request the library refused before touching the bus
    kLogDiag = 4,
    kLogClockInfo = 5,
    kLogGetCaps = 6,
    kLogGetConfig = 7,
    kLogSetConfig = 8,
};

struct LogEntry {
    uint32_t seq;
    uint8_t action;  // LogAction
    uint8_t device;
    uint8_t reg;
    uint8_t count;    // bytes transferred (or asked for)
    uint8_t data[8];  // the first bytes
    int32_t result;
    float a;            // diag: core MHz asked for; others: unused
    float b;            // diag: memory MHz asked for
    uint16_t command;   // diag: the command; refused request: its size field
    uint16_t reserved;  // refused transfer: 1 when the size was right (command = action)
};
static_assert(sizeof(LogEntry) == 32, "log entry layout");

struct ClockState {
    uint32_t coreDefault;  // 10 kHz units
    uint32_t memDefault;
    uint32_t coreCurrent;
    uint32_t memCurrent;
    uint8_t linked;         // core and memory run from one clock
    uint8_t diagFail;       // ATI_Diag answers 2 with diagMessage
    uint8_t clockInfoFail;  // ATIDL_GetClockInfo fails
    uint8_t reserved;
    int32_t diagSuccess;  // what ATI_Diag returns on success
    char diagMessage[kMessageSize];
};

struct DisplayState {
    uint32_t count;  // displays EnumDisplays reports
    uint32_t types[kMaxDisplays];
    uint32_t slots;              // configuration slots GetCapabilities reports
    uint32_t second;             // the second capability value
    uint32_t config[kMaxSlots];  // current display masks
    uint8_t fail;                // capability and configuration calls fail
    uint8_t reserved[3];
};

struct ModelState {
    float gpuTemp;    // degrees C
    float boardTemp;  // degrees C
    float fanRpm[2];
    float ambient;      // degrees C
    uint32_t lastTick;  // GetTickCount of the last advance
    uint8_t tickValid;
    uint8_t frozen;      // no drift at all: registers stay exactly as set
    uint8_t stalled[2];  // fan blocked: it stops whatever the duty
    uint8_t volt1Raw;    // Volt1 reading at level 0 (from the board description)
    uint8_t voltRaw[3];  // nominal Volt2..Volt4 readings
};

struct State {
    uint32_t magic;
    uint32_t version;
    uint32_t size;
    uint32_t nextSeq;
    uint32_t logHead;   // index of the next entry to write
    uint32_t logCount;  // entries held, at most kLogCapacity
    char iniPath[260];
    char iniMessage[kMessageSize];  // empty when the description loaded cleanly
    ClockState clocks;
    DisplayState displays;
    ModelState model;
    Device devices[kMaxDevices];
    LogEntry log[kLogCapacity];
};
// Only 4-byte fields and byte arrays: the same layout for x86 and x64 builds.
static_assert(sizeof(State) == 137108, "board state layout");

}  // namespace vboard
