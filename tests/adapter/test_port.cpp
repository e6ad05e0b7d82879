// The I2C port over the display library, and the clock library's error box,
// against a library that records its calls (fakeati.dll).
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "adapter/AdapterStrings.h"
#include "adapter/AtiClockDevice.h"
#include "adapter/AtiPdl.h"
#include "adapter/ClockDevice.h"
#include "tests/support/BoxRecorder.h"
#include "Include/base/MsgHandle.h"
#include "Include/win/SystemImport.h"

using testsupport::BoxRecorder;

namespace {

// The fake's controls, through a reference of our own on the module.
struct Fake {
    // The process maps a library once, so this handle reaches the same globals as the port's own
    // load; the constructor resets the I2C result and the diagnostic answer, which earlier tests
    // may have changed, but not the call counters.
    Fake() : library("fakeati.dll") {
        REQUIRE(library.IsLoaded());
        setI2cResult = Get<void(__cdecl*)(int32_t)>("FakeAti_SetI2cResult");
        i2cCalls = Get<int(__cdecl*)()>("FakeAti_GetI2cCalls");
        lastRequest = Get<void(__cdecl*)(atilib::I2cRequest*, uint8_t*)>("FakeAti_GetLastRequest");
        setDiag = Get<void(__cdecl*)(uint16_t, const char*)>("FakeAti_SetDiag");
        diagCalls = Get<int(__cdecl*)()>("FakeAti_GetDiagCalls");
        setI2cResult(0);
        setDiag(0, "");
    }
    template <typename Fn>
    Fn Get(const char* name) {
        Fn fn = library.Function<Fn>(name);
        // A missing export stops the test here instead of failing later on a null call.
        REQUIRE(reinterpret_cast<void*>(fn) != nullptr);
        return fn;
    }
    win::Library library;
    void(__cdecl* setI2cResult)(int32_t);
    int(__cdecl* i2cCalls)();
    void(__cdecl* lastRequest)(atilib::I2cRequest*, uint8_t*);
    void(__cdecl* setDiag)(uint16_t, const char*);
    int(__cdecl* diagCalls)();
};

}  // namespace

TEST_CASE("bus speed is capped at 100 and makes the port ready") {
    // A speed over 100 is stored as 100; every call, 0 included, makes the port ready.
    const struct { uint8_t set, stored; } cases[] = {{250, 100}, {101, 100}, {100, 100}, {99, 99}, {0, 0}};
    for (const auto& c : cases) {
        CAPTURE(int(c.set));
        I2cPort port;
        CHECK_FALSE(port.IsReady());
        port.SetSpeed(c.set);
        CHECK(port.GetSpeed() == c.stored);
        CHECK(port.IsReady());
    }
}

// The base port binds no library: Open and Reopen fail and Read fails before SetSpeed, yet once
// ready Read and Write report success while the buffer keeps its 0x55.
TEST_CASE("base port binds nothing and transfers nothing") {
    I2cPort port;
    uint8_t byte = 0x55;
    CHECK_FALSE(port.Open());
    CHECK_FALSE(port.Reopen());
    CHECK_FALSE(port.Read(0x2E, 0x20, 1, &byte));
    port.SetSpeed(10);
    CHECK(port.Read(0x2E, 0x20, 1, &byte));
    CHECK(port.Write(0x2E, 0x20, 1, &byte));
    CHECK(byte == 0x55);
}

TEST_CASE("transfers fill the driver's request block") {
    Fake fake;
    AtiPdl port("fakeati.dll");
    REQUIRE(port.Open());
    port.SetSpeed(250);
    // The counters are never reset, so calls are counted from this value.
    const int before = fake.i2cCalls();

    uint8_t read[3] = {0, 0, 0};
    REQUIRE(port.Read(0x2E, 0x26, 3, read));
    atilib::I2cRequest r;
    uint8_t written[256];
    fake.lastRequest(&r, written);
    CHECK(r.size == sizeof(atilib::I2cRequest));
    CHECK(r.line == 1);
    CHECK(r.address == 0x2E);
    CHECK(r.offset == 0x26);
    CHECK(r.action == 1);
    CHECK(r.speed == 100);
    CHECK(r.dataSize == 3);
    CHECK(r.data == read);
    CHECK(read[0] == 0xA0);
    CHECK(read[2] == 0xA2);

    const uint8_t duty[1] = {0x14};
    REQUIRE(port.Write(0x2E, 0x4A, 1, duty));
    fake.lastRequest(&r, written);
    // A write uses action 2, and the byte the library copied shows the caller's data reached it.
    CHECK(r.action == 2);
    CHECK(r.offset == 0x4A);
    CHECK(r.dataSize == 1);
    CHECK(written[0] == 0x14);
    CHECK(fake.i2cCalls() == before + 2);
}

TEST_CASE("any non-zero library result fails the transfer") {
    Fake fake;
    AtiPdl port("fakeati.dll");
    REQUIRE(port.Open());
    port.SetSpeed(50);
    // Every non-zero result fails, negative ones and INT32_MIN included, and a later 0 makes
    // transfers succeed again.
    for (int32_t result : {1, -1, 2, 0x100, INT32_MIN}) {
        CAPTURE(result);
        fake.setI2cResult(result);
        uint8_t byte = 0;
        CHECK_FALSE(port.Read(0x2E, 0x20, 1, &byte));
        CHECK_FALSE(port.Write(0x2E, 0x20, 1, &byte));
    }
    fake.setI2cResult(0);
    uint8_t byte = 0;
    CHECK(port.Read(0x2E, 0x20, 1, &byte));
}

TEST_CASE("no transfer before the speed is set or without the library") {
    Fake fake;
    SUBCASE("not ready: the library is not called and the buffer kept") {
        AtiPdl port("fakeati.dll");
        REQUIRE(port.Open());
        const int before = fake.i2cCalls();
        uint8_t byte = 0x55;
        CHECK_FALSE(port.Read(0x2E, 0x20, 1, &byte));
        CHECK(byte == 0x55);
        CHECK(fake.i2cCalls() == before);
    }
    SUBCASE("library missing") {
        AtiPdl port("no-such-library.dll");
        CHECK_FALSE(port.Open());
        port.SetSpeed(10);
        uint8_t byte = 0;
        CHECK_FALSE(port.Read(0x2E, 0x20, 1, &byte));
        CHECK_FALSE(port.Write(0x2E, 0x20, 1, &byte));
    }
    // The library loads but lacks the I2C entry point: Open still succeeds, only the transfer
    // fails.
    SUBCASE("entry point missing from a library that loads") {
        AtiPdl port("version.dll");
        CHECK(port.Open());
        port.SetSpeed(10);
        uint8_t byte = 0;
        CHECK_FALSE(port.Read(0x2E, 0x20, 1, &byte));
    }
    SUBCASE("never opened") {
        AtiPdl port("fakeati.dll");
        port.SetSpeed(10);
        uint8_t byte = 0;
        CHECK_FALSE(port.Read(0x2E, 0x20, 1, &byte));
    }
    // Reopen binds without an earlier Open, and a later Open leaves the port working.
    SUBCASE("reopen binds again") {
        AtiPdl port("fakeati.dll");
        port.SetSpeed(10);
        REQUIRE(port.Reopen());
        uint8_t byte = 0;
        CHECK(port.Read(0x2E, 0x20, 1, &byte));
        REQUIRE(port.Open());
        CHECK(port.Read(0x2E, 0x20, 1, &byte));
    }
    // A null buffer with a count of 1 is refused before the library is called, as the unchanged
    // counter shows.
    SUBCASE("no buffer for a non-empty transfer") {
        AtiPdl port("fakeati.dll");
        REQUIRE(port.Open());
        port.SetSpeed(10);
        const int before = fake.i2cCalls();
        CHECK_FALSE(port.Read(0x2E, 0x20, 1, nullptr));
        CHECK(fake.i2cCalls() == before);
    }
}

TEST_CASE("clock diagnostic calls: only result 2 fails, reported with the library's message") {
    Fake fake;
    BoxRecorder recorder;
    // The display library is missing, so the device stays unavailable, but
    // the diagnostic binding is made.
    AtiClockDevice device("fakeati.dll", "no-such-library.dll");
    CHECK_FALSE(device.IsDiagAvailable());
    atilib::DiagRequest request{};
    atilib::DiagResult result{};

    // Every answer except 2 counts as success and leaves no failure behind.
    for (uint16_t answer : {0, 1, 3, 8, 0xFFFF}) {
        CAPTURE(answer);
        fake.setDiag(answer, "ignored");
        CHECK(device.DiagCall(&request, &result));
    }
    CHECK_FALSE(device.TakeFailure().Failed());

    // The detail is the library's message, or none (the program then shows
    // the text of the string entry); a report is handed over once.
    struct Case {
        const char* message;
        std::string detail;
    } cases[] = {{"Clock change refused.", "Clock change refused."},
                 {"", ""},
                 // A message that fills its whole field stays within it.
                 {nullptr, std::string(sizeof(result.message) - 1, 'x')}};
    for (const Case& c : cases) {
        CAPTURE(c.detail);
        fake.setDiag(2, c.message);
        CHECK_FALSE(device.DiagCall(&request, &result));
        const LayerResult failure = device.TakeFailure();
        CHECK(failure.code == LayerResult::kClockLibraryFailed);
        CHECK(failure.textId == IDS_CLOCK_LIBRARY_ERROR);
        CHECK(failure.detail == c.detail);
        CHECK_FALSE(device.TakeFailure().Failed());
    }
    // The layer shows nothing itself.
    CHECK(recorder.boxes.empty());
}

TEST_CASE("clock device without its libraries") {
    BoxRecorder recorder;
    SUBCASE("clock library missing") {
        // A missing clock library, or one without ATI_Diag, makes the diagnostics unavailable, and
        // in neither case is a box shown.
        AtiClockDevice device("no-such-library.dll", "fakeati.dll");
        CHECK_FALSE(device.IsDiagAvailable());
        atilib::DiagRequest request{};
        atilib::DiagResult result{};
        CHECK_FALSE(device.DiagCall(&request, &result));
    }
    SUBCASE("ATI_Diag missing") {
        AtiClockDevice device("version.dll", "fakeati.dll");
        CHECK_FALSE(device.IsDiagAvailable());
    }
    CHECK(recorder.boxes.empty());
}

TEST_CASE("generic clock device does nothing") {
    // The base clock device refuses every clock call but stores the start-up flag as given, and
    // its bounds are zeroed whatever they held.
    ClockDevice device;
    uint16_t core = 7, mem = 7;
    CHECK_FALSE(device.GetCurrentClocks(core, mem));
    CHECK_FALSE(device.GetDefaultClocks(core, mem));
    CHECK_FALSE(device.SetClocks(300, 275, true));
    CHECK_FALSE(device.RestoreDefaults());
    CHECK_FALSE(device.Resync());
    CHECK_FALSE(device.GetLoadOnStartup());
    device.SetLoadOnStartup(true);
    CHECK(device.GetLoadOnStartup());
    uint16_t a = 1, b = 1, c = 1, d = 1;
    device.GetClockBounds(a, b, c, d);
    CHECK(a == 0);
    CHECK(b == 0);
    CHECK(c == 0);
    CHECK(d == 0);
}
