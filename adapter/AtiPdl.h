// The I2C port over the display driver's library atipdlxx.dll: every
// transfer is one ATIDL_WriteAndReadI2C call.
#pragma once

#include <cstdint>

#include "adapter/AtiLibrary.h"
#include "adapter/I2cPort.h"

class AtiPdl : public I2cPort {
public:
    // moduleName: the library to bind; tests may name another module.
    explicit AtiPdl(const char* moduleName = "atipdlxx.dll");
    virtual ~AtiPdl() = default;

    bool Open() override;
    bool Read(uint8_t address, uint8_t reg, uint8_t count, uint8_t* buffer) override;
    bool Write(uint8_t address, uint8_t reg, uint8_t count, const uint8_t* buffer) override;
    bool Reopen() override;

    // The binding, for callers that need the library's other entry points.
    const AtiLibrary& Library() const { return library; }

private:
    bool Transfer(uint32_t action, uint8_t address, uint8_t reg, uint8_t count, uint8_t* buffer);

    AtiLibrary library;
};
