/*
 * SetSpeed caps the speed at 100 and marks the port ready; base transfers then report readiness
 * without moving data.
 */
#include "adapter/I2cPort.h"

void I2cPort::SetSpeed(uint8_t value) {
    speed = value > 100 ? uint8_t(100) : value;
    ready = true;
}

bool I2cPort::Open() { return false; }

bool I2cPort::Read(uint8_t, uint8_t, uint8_t, uint8_t*) { return ready; }

bool I2cPort::Write(uint8_t, uint8_t, uint8_t, const uint8_t*) { return ready; }

bool I2cPort::Reopen() { return false; }
