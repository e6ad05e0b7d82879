// The HDTV I/O board on the graphics card's I2C bus. A bus switch (device
// 0x5A) opens the path to the board; the board's 8-bit port answers at 0x40,
// or at 0x4E on a board strapped differently. Every bus transfer is followed
// by a pause that gives the switch and the port time to settle.
#pragma once

#include <cstdint>

#include "hdtv/HdtvFlags.h"

class I2cPort;

class HdtvBoard {
public:
    // Waits the given milliseconds; the program sleeps, tests may skip it.
    typedef void (*PauseFn)(unsigned milliseconds);

    static constexpr uint8_t kRouter = 0x5A;
    static constexpr uint8_t kRouterSelect = 0x4A;
    static constexpr uint8_t kRouterPath = 0x48;
    static constexpr uint8_t kPortPrimary = 0x40;
    static constexpr uint8_t kPortAlternate = 0x4E;
    static constexpr uint8_t kRegInput = 0;
    static constexpr uint8_t kRegOutput = 1;
    static constexpr uint8_t kRegDirection = 3;
    static constexpr unsigned kPauseMs = 50;
    // The bus speed the HDTV program runs the port at.
    static constexpr uint8_t kBusSpeed = 15;

    // The port must outlive the board object. A null pause means Sleep.
    explicit HdtvBoard(I2cPort& port, PauseFn pause = nullptr);

    // One-byte write; its result is not examined. Followed by the pause.
    void WriteBoardReg(uint8_t device, uint8_t reg, uint8_t value);
    // One-byte read; value is changed only on success. Followed by the pause.
    bool ReadBoardReg(uint8_t device, uint8_t reg, uint8_t& value);

    // Route, read the input port at 0x40 (else at 0x4E), unroute. False when
    // neither address answers; flags is then 0xFF (everything off).
    bool ReadBoardState(HdtvFlags& flags);
    // Route, make every pin an output and write the flags at 0x40 and at
    // 0x4E (whichever is fitted), unroute.
    void WriteBoardState(HdtvFlags flags);

    void Route();
    void Unroute();

private:
    void Pause();

    I2cPort& port;
    PauseFn pause;
};
