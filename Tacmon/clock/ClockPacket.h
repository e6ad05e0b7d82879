// The clock packet: 13 bytes with the clocks and a few readings, sent to the
// maker's clock display program by WM_COPYDATA. The program publishes its
// window handle as the DWORD "HID" under HKEY_CURRENT_USER
// "Software\Orvo\VOVEROVUR"; without it nothing is sent.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

class GraphicsCard;

// The readings the main window shows beside the clocks. A reading goes into
// the packet only when the window shows a readout of its kind.
struct ClockPacketReadings {
    bool hasTemperature = false;  // at least one temperature readout
    double temperature = 0.0;     // first temperature item, degrees C
    bool hasFan = false;          // at least one fan readout
    unsigned fanRpm = 0;          // first fan item
    bool hasVoltage2 = false;     // at least two voltage readouts
    double voltage2 = 0.0;        // second voltage item, volts
};

class ClockPacket {
public:
    // Program state carried in the last byte.
    enum : uint8_t { kClosing = 0, kStarted = 1, kRunning = 2 };
    static const size_t kSize = 13;
    // The longest a send may wait for the receiver.
    static const UINT kTimeoutMs = 100;
    typedef std::array<uint8_t, kSize> Bytes;

    static const char kReceiverKey[];    // "Software\Orvo\VOVEROVUR"
    static const char kReceiverValue[];  // "HID"

    // Starts in state kStarted: no packet delivered yet.
    ClockPacket();

    uint8_t State() const { return state; }
    // The view sets kClosing before its last packet.
    void SetState(uint8_t newState) { state = newState; }

    // One packet with the card's current clocks (250 and 196 MHz for boards
    // with device id "4153" that report none). Nothing is sent when the
    // receiver is not published. The first delivered packet moves the state
    // from kStarted to kRunning. True when the packet was delivered.
    bool Send(GraphicsCard& card, const ClockPacketReadings& readings, HWND sender = nullptr);

    // The packet's bytes; every value is cut to its low 8 bits.
    static Bytes Build(uint16_t coreMhz, uint16_t memMhz, const ClockPacketReadings& readings, uint8_t state);
    // The published receiver window, or null when "HID" is missing or 0.
    static HWND FindReceiver();
    // WM_COPYDATA with the packet, giving up after kTimeoutMs.
    static bool Deliver(HWND receiver, const Bytes& packet, HWND sender = nullptr);

private:
    uint8_t state;
};
