// An I2C bus reached through some driver: byte-register reads and writes.
#pragma once

#include <cstdint>

#include "adapter/DisplayAdapter.h"

class I2cPort : public DisplayAdapter {
public:
    I2cPort() = default;
    virtual ~I2cPort() = default;

    // Stores the bus speed, at most 100, and makes the port ready.
    void SetSpeed(uint8_t speed);
    uint8_t GetSpeed() const { return speed; }
    bool IsReady() const { return ready; }

    // Binds the driver; the base has none and returns false.
    virtual bool Open();
    // One read of count bytes from register reg of the device at address.
    // The base transfers nothing and returns whether the port is ready.
    virtual bool Read(uint8_t address, uint8_t reg, uint8_t count, uint8_t* buffer);
    // One write of count bytes from buffer to register reg.
    virtual bool Write(uint8_t address, uint8_t reg, uint8_t count, const uint8_t* buffer);
    virtual bool Reopen();

private:
    uint8_t speed = 0;
    bool ready = false;
};
