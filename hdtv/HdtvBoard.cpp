/*
 * Talks to the HDTV board through an I2cPort. Every register access is one byte followed by the
 * configured pause, and each state read or write is bracketed by Route and Unroute on the bus
 * switch.
 */
#include "hdtv/HdtvBoard.h"

#include <windows.h>

#include "adapter/I2cPort.h"

namespace {

void SleepPause(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace

HdtvBoard::HdtvBoard(I2cPort& port_, PauseFn pause_) : port(port_), pause(pause_ ? pause_ : &SleepPause) {}

void HdtvBoard::Pause() { pause(kPauseMs); }

void HdtvBoard::WriteBoardReg(uint8_t device, uint8_t reg, uint8_t value) {
    port.Write(device, reg, 1, &value);
    Pause();
}

bool HdtvBoard::ReadBoardReg(uint8_t device, uint8_t reg, uint8_t& value) {
    uint8_t byte = 0;
    bool ok = port.Read(device, reg, 1, &byte);
    // The read lands in a local byte, so a failed read leaves the caller's value untouched.
    if (ok) value = byte;
    Pause();
    return ok;
}

void HdtvBoard::Route() {
    WriteBoardReg(kRouter, kRouterSelect, 0x08);
    WriteBoardReg(kRouter, kRouterPath, 0x40);
}

void HdtvBoard::Unroute() {
    WriteBoardReg(kRouter, kRouterSelect, 0x08);
    WriteBoardReg(kRouter, kRouterPath, 0xC0);
}

bool HdtvBoard::ReadBoardState(HdtvFlags& flags) {
    Route();
    uint8_t value = HdtvFlagBits::kAllOff;
    // The alternate address is tried only when the primary read fails, and Unroute runs either
    // way.
    bool ok = ReadBoardReg(kPortPrimary, kRegInput, value) || ReadBoardReg(kPortAlternate, kRegInput, value);
    Unroute();
    flags = ok ? value : HdtvFlagBits::kAllOff;
    return ok;
}

void HdtvBoard::WriteBoardState(HdtvFlags flags) {
    Route();
    const uint8_t ports[] = {kPortPrimary, kPortAlternate};
    // Both addresses are written whatever answers, making eight transfers in all and 8 x 50 = 400
    // ms of pauses.
    for (uint8_t device : ports) {
        WriteBoardReg(device, kRegDirection, 0);  // every pin an output
        WriteBoardReg(device, kRegOutput, flags);
    }
    Unroute();
}
