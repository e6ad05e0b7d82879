// The clock packet: byte layout, delivery to the published receiver, the
// program state and the send limit.
#include <doctest/doctest.h>

#include <vector>

#include "Tacmon/clock/ClockPacket.h"
#include "ClockReceiver.h"

using clocktest::ClockReceiver;

namespace {

std::vector<uint8_t> Vec(const ClockPacket::Bytes& b) { return std::vector<uint8_t>(b.begin(), b.end()); }

}  // namespace

TEST_CASE("packet layout") {
    ClockPacketReadings r;
    r.hasTemperature = true;
    r.temperature = 45.9;
    r.hasFan = true;
    r.fanRpm = 2370;
    r.hasVoltage2 = true;
    r.voltage2 = 1.5;
    const std::vector<uint8_t> expected = {0, 0x2C, 0x01, 45, 40, 0x13, 0x01, 109, 0, 0x2C, 0x01, 1, 2};
    CHECK(Vec(ClockPacket::Build(300, 275, r, ClockPacket::kRunning)) == expected);
}

TEST_CASE("readings the window does not show are sent as 0") {
    ClockPacketReadings r;
    r.temperature = 45;
    r.fanRpm = 2370;
    r.voltage2 = 1.5;
    const ClockPacket::Bytes p = ClockPacket::Build(250, 196, r, ClockPacket::kStarted);
    CHECK(p[3] == 0);
    CHECK(p[4] == 0);
    CHECK(p[7] == 0);
    // 250 and 196: 0xFA 0x00 and 0xC4 0x00.
    CHECK(p[1] == 0xFA);
    CHECK(p[2] == 0x00);
    CHECK(p[5] == 0xC4);
    CHECK(p[6] == 0x00);
    CHECK(p[9] == 0xFA);
    CHECK(p[10] == 0x00);
    CHECK(p[11] == 1);
    CHECK(p[12] == 1);
}

TEST_CASE("reading conversions, cut to their low 8 bits") {
    struct Case {
        double temp;
        unsigned rpm;
        double volt;
        uint8_t b3, b4, b7;
    } cases[] = {
        {45.0, 2370, 1.5, 45, 40, 109},     // the documented examples
        {37.9, 29, 0.0137, 37, 0, 1},       // truncation; (29+30)/60 = 0
        {-5.5, 30, 3.3, 0xFB, 1, 240},      // -5 as a byte; 3.3/0.0137 = 240.8
        {300.0, 15400, 12.0, 44, 1, 0x6B},  // 300 & 0xFF; 257 & 0xFF; 875 & 0xFF
    };
    for (const Case& c : cases) {
        CAPTURE(c.temp);
        ClockPacketReadings r;
        r.hasTemperature = r.hasFan = r.hasVoltage2 = true;
        r.temperature = c.temp;
        r.fanRpm = c.rpm;
        r.voltage2 = c.volt;
        const ClockPacket::Bytes p = ClockPacket::Build(0, 0, r, 0);
        CHECK(p[3] == c.b3);
        CHECK(p[4] == c.b4);
        CHECK(p[7] == c.b7);
    }
}

TEST_CASE("the receiver is the window published as HID") {
    ClockReceiver::Unpublish();
    CHECK(ClockPacket::FindReceiver() == nullptr);
    ClockReceiver::PublishRaw(0);
    CHECK(ClockPacket::FindReceiver() == nullptr);
    ClockReceiver::PublishRaw(0x00012345);
    CHECK(ClockPacket::FindReceiver() == reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x00012345)));
    ClockReceiver::Unpublish();
}

TEST_CASE("a delivered packet arrives whole, 13 bytes") {
    ClockReceiver receiver;
    REQUIRE(receiver.Window() != nullptr);
    REQUIRE(ClockPacket::FindReceiver() == receiver.Window());
    ClockPacketReadings r;
    r.hasFan = true;
    r.fanRpm = 2370;
    const ClockPacket::Bytes p = ClockPacket::Build(400, 300, r, ClockPacket::kStarted);
    // The send gives up after 100 ms, as it must with the window thread
    // waiting; a loaded machine may keep the receiver's thread off the CPU
    // that long, and the program then sends again at its next refresh.
    bool delivered = false;
    const DWORD start = GetTickCount();
    while (!delivered && GetTickCount() - start < 30000) {
        delivered = ClockPacket::Deliver(receiver.Window(), p);
        if (!delivered) Sleep(50);
    }
    REQUIRE(delivered);
    // The delivered copy is the receiver's last: a send that gave up is
    // either dropped or handled before the one that got through.
    const auto packets = receiver.Packets();
    REQUIRE_FALSE(packets.empty());
    CHECK(packets.back() == Vec(p));
}

TEST_CASE("a hung receiver costs no more than the send limit") {
    ClockReceiver receiver(5000);
    const DWORD start = GetTickCount();
    const bool delivered = ClockPacket::Deliver(ClockPacket::FindReceiver(), ClockPacket::Build(1, 2, {}, 1));
    const DWORD spent = GetTickCount() - start;
    CHECK_FALSE(delivered);
    // Far below the receiver's 5 s hang: the send gave up on its own.
    CHECK(spent < 2500);
}
