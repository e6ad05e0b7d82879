/*
 * Carries I2C reads and writes to the display driver's library. Open and Reopen both rebind it,
 * and each transfer fills one request with the port's speed and hands it to ATIDL_WriteAndReadI2C.
 */
#include "adapter/AtiPdl.h"

AtiPdl::AtiPdl(const char* moduleName) : library(moduleName) {}

bool AtiPdl::Open() { return library.Load(); }

bool AtiPdl::Reopen() { return library.Load(); }

bool AtiPdl::Read(uint8_t address, uint8_t reg, uint8_t count, uint8_t* buffer) {
    return Transfer(atilib::kRead, address, reg, count, buffer);
}

bool AtiPdl::Write(uint8_t address, uint8_t reg, uint8_t count, const uint8_t* buffer) {
    // The library only reads the buffer of a write request.
    return Transfer(atilib::kWrite, address, reg, count, const_cast<uint8_t*>(buffer));
}

bool AtiPdl::Transfer(uint32_t action, uint8_t address, uint8_t reg, uint8_t count, uint8_t* buffer) {
    // Fails until SetSpeed has made the port ready, and also when the entry point is unbound.
    if (!IsReady() || library.writeAndReadI2C == nullptr) return false;
    // A null buffer is accepted only for a zero-byte transfer.
    if (buffer == nullptr && count != 0) return false;
    atilib::I2cRequest request;
    request.size = sizeof(request);
    request.line = 1;
    request.address = address;
    request.offset = reg;
    request.action = action;
    request.speed = GetSpeed();
    request.dataSize = count;
    request.data = buffer;
    // Only a zero return counts as success.
    return library.writeAndReadI2C(0, &request) == 0;
}
