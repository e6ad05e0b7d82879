// Reading the board description.
#include <doctest/doctest.h>

#include <memory>

#include "vboard/BoardIni.h"
#include "vboard/I2cBus.h"
#include "VBoardFixture.h"

using namespace vboard;

namespace {

// Counts the slots marked present; a failed parse leaves none.
int DeviceCount(const State& s) {
    int n = 0;
    for (const Device& d : s.devices) n += d.present;
    return n;
}

}  // namespace

TEST_CASE("the shipped description gives the default board") {
    std::unique_ptr<State> s(new State);
    std::string message;
    // A clean load leaves both the returned message and the copy kept in the state, iniMessage,
    // empty.
    REQUIRE(BoardIni::Load(vbtest::TestFolder() + "vboard.ini", *s, message));
    CHECK(message.empty());
    CHECK(s->iniMessage[0] == '\0');
    CHECK(DeviceCount(*s) == 3);
    Device* chip = I2cBus::Find(*s, 0x2E);
    Device* router = I2cBus::Find(*s, 0x5A);
    Device* port = I2cBus::Find(*s, 0x40);
    REQUIRE(chip);
    REQUIRE(router);
    REQUIRE(port);
    CHECK(chip->kind == kKindMonitor);
    CHECK(router->kind == kKindRouter);
    CHECK(port->kind == kKindIoPort);
    // The I/O port at 0x40 sits behind the router at 0x5A.
    CHECK(port->behind == 0x5A);
    CHECK(chip->regs[0x47] == 0x50);
    CHECK(chip->regs[0x4D] == 0x0F);
    // Clock values are kept in hundredths of the written number, as the syntax case shows with
    // CoreDefault=300.5 becoming 30050.
    CHECK(s->clocks.coreDefault == 27500);
    CHECK(s->clocks.memDefault == 27000);
    CHECK(s->clocks.coreCurrent == 27500);
    CHECK(s->clocks.memCurrent == 27000);
    CHECK(s->displays.count == 3);
    CHECK(s->displays.types[1] == 7);
    CHECK(s->displays.slots == 2);
    CHECK(s->displays.config[0] == 1);
}

TEST_CASE("description syntax") {
    std::unique_ptr<State> s(new State);
    std::string message;
    // The text mixes comment lines starting with ";" or "#", a trailing comment, a CRLF ending,
    // addresses with or without "0x" in either case, and keys in any case.
    const char* text =
        "; comment\n"
        "# another\n"
        "[device 0x4e]   ; hex with prefix, any case\r\n"
        "KIND = IoPort\n"
        "Pins=0x7F\n"
        "R01=0x10\n"
        "[Device 5A]\nKind=router\n"
        "[Device 50]\nR00=12\nR0FF=0xFE\n"
        "[Clocks]\nCoreDefault=300.5\nMemDefault=275\nCore=275.49\nLinked=1\nDiagSuccess=1\n"
        "[Displays]\nTypes=7\nSlots=1\nConfig=2\n"
        "[Model]\nAmbient=30\n";
    REQUIRE(BoardIni::Parse(text, *s, message));
    CHECK(DeviceCount(*s) == 3);
    Device* port = I2cBus::Find(*s, 0x4E);
    REQUIRE(port);
    CHECK(port->kind == kKindIoPort);
    CHECK(port->pins == 0x7F);
    CHECK(port->regs[1] == 0x10);
    // Register 3 of an I/O port starts at 0xFF when the description does not set it.
    CHECK(port->regs[3] == 0xFF);  // power-on: all inputs
    CHECK(I2cBus::Find(*s, 0x50)->regs[0] == 12);
    // "R0FF" names register 0xFF because leading zeros are allowed, while "R100" in the fault
    // cases is out of range.
    CHECK(I2cBus::Find(*s, 0x50)->regs[0xFF] == 0xFE);
    CHECK(s->clocks.coreDefault == 30050);
    // 275.49 becomes 27549; the fault case "275.123" has three decimals and is rejected.
    CHECK(s->clocks.coreCurrent == 27549);
    // MemDefault=275 gives 27500, and with no current memory clock given, that default is used.
    CHECK(s->clocks.memCurrent == 27500);  // the default when not given
    CHECK(s->clocks.linked == 1);
    CHECK(s->clocks.diagSuccess == 1);
    CHECK(s->displays.slots == 1);
    CHECK(s->model.ambient == 30.0f);
}

TEST_CASE("a faulty description leaves a board without devices and names the fault") {
    struct Case {
        const char* text;
        const char* expect;
    };
    // Each case must fail with a message containing the given part: the line number of a line that
    // is not key=value, the key whose value is bad, or the kind of section fault.
    const Case cases[] = {
        {"[Device 2E]\nKind=monitor\nthis is not a key\n", "line 3"},
        {"[Device 2E]\nR20=256\n", "line 2"},
        {"[Device 2E]\nR100=1\n", "line 2"},
        {"[Device 2E]\nRzz=1\n", "line 2"},
        {"[Device 2E]\nKind=toaster\n", "Kind"},
        {"[Device 2E]\n[Device 2e]\n", "twice"},
        {"[Device 00]\n", "address"},
        {"[Device]\n", "address"},
        {"[Device 2E\n", "']'"},
        {"[Gadgets]\n", "unknown section"},
        {"Kind=monitor\n", "outside any section"},
        {"[Device 40]\nBehind=5A\n", "no router"},
        {"[Device 2E]\nColour=red\n", "unknown device key"},
        {"[Clocks]\nCoreDefault=fast\n", "CoreDefault"},
        {"[Clocks]\nCore=275.123\n", "Core"},
        {"[Clocks]\nMemDefault=0\n", "MemDefault"},
        {"[Clocks]\nLinked=yes\n", "Linked"},
        {"[Clocks]\nDiagSuccess=2\n", "DiagSuccess"},
        {"[Displays]\nSlots=5\n", "Slots"},
        {"[Displays]\nTypes=1,2,3,4,5,6,7,8,9\n", "Types"},
        {"[Displays]\nTypes=1,,7\n", "Types"},
        {"[Displays]\nSlots=1\nConfig=1,2\n", "Config"},
        {"[Model]\nAmbient=99\n", "Ambient"},
        {"=5\n", "line 1"},
        {"[Device 2E]\nName=a name that is far too long for it\n", "Name"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        std::unique_ptr<State> s(new State);
        std::string message;
        CHECK_FALSE(BoardIni::Parse(c.text, *s, message));
        CHECK(message.find(c.expect) != std::string::npos);
        // The same message is kept in iniMessage, so the failure stays visible from the state
        // itself.
        CHECK(std::string(s->iniMessage) == message);
        CHECK(DeviceCount(*s) == 0);
        CHECK(s->displays.count == 0);
        // The core clock keeps its built-in 27500 even when parsing fails.
        CHECK(s->clocks.coreDefault == 27500);  // built-in clocks stay usable
    }
}

TEST_CASE("a missing description is a fault, not a crash") {
    std::unique_ptr<State> s(new State);
    std::string message;
    // A missing file fails like a faulty one, and the message names the file.
    CHECK_FALSE(BoardIni::Load(vbtest::TestFolder() + "no-such-board.ini", *s, message));
    CHECK(message.find("no-such-board.ini") != std::string::npos);
    CHECK(DeviceCount(*s) == 0);
    CHECK(std::string(s->iniMessage) == message);
}

TEST_CASE("seventeen devices are too many") {
    std::string text;
    // Names 1 to 17 are read as the hex addresses 0x01 to 0x17, all distinct and nonzero, so the
    // expected failure is the count going past 16.
    for (int i = 1; i <= 17; ++i) text += "[Device " + std::to_string(i) + "]\n";
    std::unique_ptr<State> s(new State);
    std::string message;
    CHECK_FALSE(BoardIni::Parse(text, *s, message));
    CHECK(message.find("16 devices") != std::string::npos);
}
