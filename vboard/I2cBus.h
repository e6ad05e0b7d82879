// The I2C bus of the virtual board: finds the addressed device, applies
// injected faults and the bus switch, and moves the bytes.
#pragma once

#include <cstdint>

#include "vboard/BoardState.h"

namespace vboard {

class I2cBus {
public:
    enum : int32_t { kOk = 0, kBadRequest = 1, kNoAck = 2 };

    // One transfer of `count` bytes starting at register `reg` (the register
    // index advances after each byte). `action` 1 reads into `data`, 2 writes
    // from it. Logged in every case.
    static int32_t Transfer(State& state, uint8_t address, uint8_t reg, uint32_t action, uint32_t count, uint8_t* data);
    // A request refused before it reached the bus (wrong size field).
    static int32_t Refuse(State& state, uint32_t sizeField);

    static Device* Find(State& state, uint8_t address);
    // False while the bus switch in front of the device is closed.
    static bool Reachable(State& state, const Device& device);
    // Register access as a bus master sees it.
    static uint8_t Read(const Device& device, uint8_t reg);
    static void Write(Device& device, uint8_t reg, uint8_t value);
};

}  // namespace vboard
