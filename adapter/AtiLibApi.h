// Call contract of the display driver's libraries, atipdlxx.dll and
// ATISTCLK.DLL, as this suite relies on it. Both our binding (adapter/) and the
// virtual board's replacement libraries (vboard/) include this header, so the
// two sides cannot drift apart.
//
// Calling convention: every entry point is __cdecl (arguments on the stack,
// caller cleans up) and is exported under its plain, undecorated name (the
// libraries use .def files). Every first argument is the 32-bit integer 0.
#pragma once

#include <cstddef>
#include <cstdint>

#define ATILIB_CALL __cdecl

namespace atilib {

// One I2C transfer. On x86 this is the driver's 32-byte block; on x64 the data
// field widens to a pointer (40 bytes).
struct I2cRequest {
    uint32_t size;      // sizeof(I2cRequest)
    uint32_t line;      // 1
    uint32_t address;   // I2C device address
    uint32_t offset;    // register index on the device
    uint32_t action;    // kRead or kWrite
    uint32_t speed;     // bus speed, at most 100
    uint32_t dataSize;  // number of bytes to transfer
    uint8_t* data;      // caller's buffer
};
enum : uint32_t { kRead = 1, kWrite = 2 };

// Clock information, clocks in units of 10 kHz.
struct ClockInfo {
    uint32_t size;  // 40
    uint32_t reserved1;
    uint32_t memDefault;
    uint32_t memCurrent;
    uint32_t reserved2;
    uint32_t reserved3;
    uint32_t coreDefault;
    uint32_t coreCurrent;
    uint32_t reserved4;
    uint32_t reserved5;
};

// Request to ATI_Diag.
#pragma pack(push, 1)
struct DiagRequest {
    float memMhz;      // 0 = leave unchanged
    float coreMhz;     // 0 = leave unchanged
    uint16_t command;  // kDiag* below
    uint16_t linked;   // 1 when core and memory run from one clock
};
#pragma pack(pop)
enum : uint16_t { kDiagRestore = 0, kDiagSetLinked = 1, kDiagSetClocks = 4, kDiagQuery = 8 };

// Result of ATI_Diag: a caller-provided block of 6196 bytes.
struct DiagResult {
    float memMhz;    // memory clock now in force
    float coreMhz;   // core clock now in force
    int16_t linked;  // 1 when linked
    uint8_t pad[4120 - 10];
    char message[6196 - 4120];  // NUL-terminated, filled when the call fails
};
enum : uint16_t { kDiagFailed = 2 };

// Display type reported by EnumDisplays for a television output.
enum : uint32_t { kDisplayTypeTv = 7 };

typedef int32_t(ATILIB_CALL* WriteAndReadI2CFn)(int32_t zero, I2cRequest* request);
typedef int32_t(ATILIB_CALL* GetClockInfoFn)(int32_t zero, ClockInfo* info);
typedef int32_t(ATILIB_CALL* GetCapabilitiesFn)(int32_t zero, uint32_t* count, uint32_t* second);
typedef int32_t(ATILIB_CALL* GetConfigurationFn)(int32_t zero, uint32_t bytes, uint32_t* masks);
typedef int32_t(ATILIB_CALL* EnumDisplaysFn)(int32_t zero, uint32_t index, uint32_t* type);
typedef int32_t(ATILIB_CALL* SetConfigurationFn)(int32_t zero, uint32_t bytes, const uint32_t* masks);
typedef uint16_t(ATILIB_CALL* AtiDiagFn)(int32_t zero, DiagRequest* request, DiagResult* result);

}  // namespace atilib

#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(atilib::I2cRequest) == 32, "driver request block is 32 bytes on x86");
static_assert(offsetof(atilib::I2cRequest, data) == 28, "data pointer follows seven 32-bit fields");
#endif
static_assert(sizeof(atilib::ClockInfo) == 40, "clock info block is 40 bytes");
static_assert(sizeof(atilib::DiagRequest) == 12, "diag request block is 12 bytes");
static_assert(sizeof(atilib::DiagResult) == 6196, "diag result block is 6196 bytes");
static_assert(offsetof(atilib::DiagResult, linked) == 8, "linked flag at offset 8");
static_assert(offsetof(atilib::DiagResult, message) == 4120, "message text at offset 4120");
