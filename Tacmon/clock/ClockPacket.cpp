/*
 * Builds and sends the 13-byte clock packet: Send finds the receiver window from the registry,
 * reads the card's clocks, has Build pack them with the readings and the current state byte, and
 * Deliver passes the bytes by WM_COPYDATA. The state byte is the only member; Send moves it from
 * kStarted to kRunning after the first delivered packet.
 */
#include "Tacmon/clock/ClockPacket.h"

#include "adapter/GraphicsCard.h"
#include "Include/base/Registry.h"

const char ClockPacket::kReceiverKey[] = "Software\\Orvo\\VOVEROVUR";
const char ClockPacket::kReceiverValue[] = "HID";

namespace {

// A reading truncated toward zero; values no byte could hold sensibly
// (NaN, out of the int range) count as 0.
int Truncate(double value) {
    if (!(value > -1e9 && value < 1e9)) return 0;
    return static_cast<int>(value);
}

uint8_t Low(unsigned value) { return static_cast<uint8_t>(value & 0xFFu); }
uint8_t High(unsigned value) { return static_cast<uint8_t>((value >> 8) & 0xFFu); }

}  // namespace

ClockPacket::ClockPacket() : state(kStarted) {}

ClockPacket::Bytes ClockPacket::Build(uint16_t coreMhz, uint16_t memMhz, const ClockPacketReadings& readings,
                                      uint8_t programState) {
    Bytes packet{};
    packet[0] = 0;
    // 16-bit clocks go low byte first: 500 MHz (0x01F4) gives 244, then 1.
    packet[1] = Low(coreMhz);
    packet[2] = High(coreMhz);
    // 45.7 degrees truncates to 45; a negative reading wraps through unsigned, so -5 becomes 251.
    packet[3] = readings.hasTemperature ? Low(static_cast<unsigned>(Truncate(readings.temperature))) : 0;
    // Adding 30 before dividing by 60 rounds to the nearest whole value: 2970 rpm gives 50; from
    // 15330 rpm on, the result passes 255 and only its low byte remains.
    packet[4] = readings.hasFan ? Low((readings.fanRpm + 30u) / 60u) : 0;
    packet[5] = Low(memMhz);
    packet[6] = High(memMhz);
    // The volts are divided by 0.0137 and truncated: 1.5 V gives 109.489, so 109.
    packet[7] = readings.hasVoltage2 ? Low(static_cast<unsigned>(Truncate(readings.voltage2 / 0.0137))) : 0;
    packet[8] = 0;
    packet[9] = Low(coreMhz);
    packet[10] = High(coreMhz);
    packet[11] = 1;
    packet[12] = programState;
    return packet;
}

HWND ClockPacket::FindReceiver() {
    DWORD handle = 0;
    if (!Registry(HKEY_CURRENT_USER).ReadDword(kReceiverKey, kReceiverValue, handle) || handle == 0) return nullptr;
    // Window handles carry 32 significant bits; 64-bit Windows sign-extends
    // them (LongToHandle).
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(handle)));
}

bool ClockPacket::Deliver(HWND receiver, const Bytes& packet, HWND sender) {
    if (!receiver) return false;
    // lpData takes a non-const pointer, so the const packet is copied into a local buffer that
    // lives until the synchronous send returns.
    Bytes copy = packet;
    COPYDATASTRUCT data{};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>(copy.size());
    data.lpData = copy.data();
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutA(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                                 reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, kTimeoutMs, &answer) != 0;
}

bool ClockPacket::Send(GraphicsCard& card, const ClockPacketReadings& readings, HWND sender) {
    HWND receiver = FindReceiver();
    if (!receiver) return false;

    uint16_t core = 0, mem = 0;
    card.GetCurrentClocks(core, mem);
    if (core == 0 && mem == 0) {
        const CardInfo* info = card.GetCardInfo();
        if (info && info->deviceId == "4153") {
            core = 250;
            mem = 196;
        }
    }
    if (!Deliver(receiver, Build(core, mem, readings, state), sender)) return false;
    // A failed delivery returns before this line, so the next packet again carries kStarted; a
    // state set to kClosing is left as it is.
    if (state == kStarted) state = kRunning;
    return true;
}
