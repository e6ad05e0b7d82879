/*
 * Simulates I2C transfers on the virtual board's shared state. Transfer checks the request, finds
 * the device by address, and checks that injected faults and any routers in front of it let it
 * answer. It then moves the bytes one register at a time through Read and Write, which model the
 * IO port and monitor registers. Transfer and Refuse both append a log entry with a result code
 * for each outcome, including refused requests.
 */
#include "vboard/I2cBus.h"

#include <cstring>

#include "vboard/ChipModel.h"
#include "vboard/TransferLog.h"

namespace vboard {

namespace {

// Bus switch: writing 0x08 to 0x4A and then 0x40 to 0x48 opens the path,
// 0xC0 to 0x48 closes it.
const uint8_t kRouterSelect = 0x4A;
const uint8_t kRouterPath = 0x48;

// The nack set is a bitmap of one bit per register: register 0x4B is bit 3 of byte 9.
bool RegisterNacked(const Device& d, uint8_t reg) { return (d.nack[reg >> 3] >> (reg & 7)) & 1; }

}  // namespace

Device* I2cBus::Find(State& state, uint8_t address) {
    for (Device& d : state.devices)
        if (d.present && d.address == address) return &d;
    return nullptr;
}

bool I2cBus::Reachable(State& state, const Device& device) {
    const Device* d = &device;
    // A chain cannot be longer than kMaxDevices without revisiting a router, so the bound also
    // ends a router loop.
    for (int depth = 0; depth < kMaxDevices; ++depth) {
        if (!d->behind) return true;
        Device* router = Find(state, d->behind);
        if (!router || router->nackAll || router->kind != kKindRouter) return false;
        // A router passes traffic only while both of its registers hold the open values. For
        // example, 0xC0 in the path register closes it.
        if (router->regs[kRouterSelect] != 0x08 || router->regs[kRouterPath] != 0x40) return false;
        d = router;
    }
    return false;  // a loop of routers
}

uint8_t I2cBus::Read(const Device& device, uint8_t reg) {
    if (device.kind == kKindIoPort && reg == 0) {
        // Outputs drive their pins; inputs read the outside level. Polarity
        // register bits invert what is read.
        const uint8_t* r = device.regs;
        // Set bits in r[3] take the outside pin level, and cleared bits take the output register
        // r[1]. With r[1]=0xF0, r[3]=0x0F and pins=0x05 this gives 0xF5, and r[2]=0x01 then turns
        // it into 0xF4.
        uint8_t level = uint8_t((r[1] & ~r[3]) | (device.pins & r[3]));
        return uint8_t(level ^ r[2]);
    }
    return device.regs[reg];
}

void I2cBus::Write(Device& device, uint8_t reg, uint8_t value) {
    if (device.kind == kKindIoPort && reg == 0) return;                    // input port: read-only
    // The write is dropped silently but is still acknowledged.
    if (device.kind == kKindMonitor && ChipModel::IsReading(reg)) return;  // the chip's own readings
    device.regs[reg] = value;
}

int32_t I2cBus::Transfer(State& state, uint8_t address, uint8_t reg, uint32_t action, uint32_t count, uint8_t* data) {
    LogEntry e;
    std::memset(&e, 0, sizeof e);
    e.action = action == 1 ? kLogRead : action == 2 ? kLogWrite : kLogBadRequest;
    e.device = address;
    e.reg = reg;
    // 300 is logged as 255, and the check below still rejects it.
    e.count = uint8_t(count > 255 ? 255 : count);
    if (e.action == kLogBadRequest || count > 255 || (count > 0 && !data)) {
        e.action = kLogBadRequest;
        e.command = uint16_t(action > 0xFFFF ? 0xFFFF : action);
        // A reserved value of 1 tells Format that the size field was right, so it prints the
        // transfer fields instead of the size.
        e.reserved = 1;
        e.result = kBadRequest;
        TransferLog::Append(state, e);
        return kBadRequest;
    }
    Device* d = Find(state, address);
    bool ack = d && !d->nackAll && Reachable(state, *d);
    // The register index wraps at 8 bits, so reg 0xFE with count 3 checks FE, FF and 00. Any
    // nacked register refuses the whole transfer before a byte moves.
    for (uint32_t i = 0; ack && i < count; ++i)
        if (RegisterNacked(*d, uint8_t(reg + i))) ack = false;
    if (!ack) {
        if (action == 2) std::memcpy(e.data, data, count < 8 ? count : 8);
        e.result = kNoAck;
        TransferLog::Append(state, e);
        return kNoAck;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t r = uint8_t(reg + i);
        if (action == 1) data[i] = Read(*d, r);
        else Write(*d, r, data[i]);
    }
    // The log keeps at most the first 8 bytes.
    std::memcpy(e.data, data, count < 8 ? count : 8);
    e.result = kOk;
    TransferLog::Append(state, e);
    return kOk;
}

int32_t I2cBus::Refuse(State& state, uint32_t sizeField) {
    LogEntry e;
    std::memset(&e, 0, sizeof e);
    e.action = kLogBadRequest;
    e.command = uint16_t(sizeField > 0xFFFF ? 0xFFFF : sizeField);
    e.result = kBadRequest;
    TransferLog::Append(state, e);
    return kBadRequest;
}

}  // namespace vboard
