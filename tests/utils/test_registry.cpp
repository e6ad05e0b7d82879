/*
 * Checks Registry against real keys under HKEY_CURRENT_USER. ScratchKey names a separate key path
 * per test. RawValue reads a stored value's type and bytes straight through the Win32 API. Several
 * cases plant values with RegSetValueExA, so Registry's readers meet types and sizes it never
 * writes itself. The cases fix the failure rules: without a root every call fails, a value of the
 * wrong type counts as absent, and a failed read keeps a DWORD, empties a std::string and zeroes a
 * text buffer.
 */
#include <doctest/doctest.h>

#include "Include/base/Registry.h"
#include "UtilsFixture.h"

#include <cstring>
#include <string>
#include "Include/win/Handles.h"

using utiltest::RawKeyExists;
using utiltest::ScratchKey;

namespace {

// Raw view of a stored value: type and bytes.
bool RawValue(const std::string& path, const char* name, DWORD& type, std::string& bytes) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    const win::AutoKey owned(key);
    char buffer[4096];
    // size goes in as the buffer's capacity and comes back as the stored byte count. bytes
    // therefore takes size, not strlen. A value over 4096 bytes makes the query fail.
    DWORD size = sizeof buffer;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (rc != ERROR_SUCCESS) return false;
    bytes.assign(buffer, size);
    return true;
}

}  // namespace

TEST_CASE("Registry without a root fails everything and touches nothing") {
    ScratchKey scratch("RegistryNoRoot");
    // No root is set, so every call below must fail and leave its output alone. ReadString is the
    // exception: it empties its string.
    Registry reg;
    const char* key = scratch.c_str();
    DWORD dw = 77;
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    std::string text = "keep";

    CHECK_FALSE(reg.WriteDword(key, "A", 1));
    CHECK_FALSE(reg.WriteString(key, "B", "abc"));
    CHECK_FALSE(reg.WriteInt(key, "C", 5));
    CHECK_FALSE(reg.KeyExists("Software"));
    CHECK_FALSE(reg.ReadDword("Software", "A", dw));
    CHECK(dw == 77);
    CHECK_FALSE(reg.ReadData("Software", "A", buffer, sizeof buffer));
    CHECK_FALSE(reg.ReadString("Software", "A", text));
    CHECK(text.empty());
    CHECK_FALSE(reg.DeleteValue("Software", "A"));
    CHECK_FALSE(reg.EnumSubKey("Software", 0, buffer, sizeof buffer));
    // Neither hive gained the scratch key, so the failed writes did not fall back to some other
    // root.
    CHECK_FALSE(RawKeyExists(HKEY_CURRENT_USER, scratch.Path()));
    CHECK_FALSE(RawKeyExists(HKEY_LOCAL_MACHINE, scratch.Path()));

    // With a root set, the same write succeeds, so the earlier failures came from the missing
    // root.
    reg.SetRoot(HKEY_CURRENT_USER);
    CHECK(reg.WriteDword(key, "A", 1));
    CHECK(reg.KeyExists(key));
}

TEST_CASE("Registry writes and reads values") {
    ScratchKey scratch("RegistryValues");
    Registry reg(HKEY_CURRENT_USER);
    const std::string deep = scratch.Sub("One\\Two");
    DWORD type = 0;
    std::string raw;

    SUBCASE("dword, created with missing intermediate keys") {
        CHECK_FALSE(reg.KeyExists(deep.c_str()));
        // The write also creates the missing intermediate keys One and Two.
        CHECK(reg.WriteDword(deep.c_str(), "Core", 0x12345678));
        CHECK(reg.KeyExists(deep.c_str()));
        REQUIRE(RawValue(deep, "Core", type, raw));
        CHECK(type == REG_DWORD);
        CHECK(raw.size() == 4);
        DWORD value = 0;
        CHECK(reg.ReadDword(deep.c_str(), "Core", value));
        CHECK(value == 0x12345678u);
    }
    SUBCASE("string stored with its terminator") {
        CHECK(reg.WriteString(scratch.c_str(), "Name", "abc"));
        REQUIRE(RawValue(scratch.Path(), "Name", type, raw));
        CHECK(type == REG_SZ);
        // Windows reads the Run values itself and expects the terminator.
        CHECK(raw == std::string("abc", 4));
        std::string text;
        CHECK(reg.ReadString(scratch.c_str(), "Name", text));
        CHECK(text == "abc");
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        // ReadText copies into the caller's char buffer and terminates it within the given size.
        CHECK(reg.ReadText(scratch.c_str(), "Name", buffer, sizeof buffer));
        CHECK(std::string(buffer) == "abc");
    }
    SUBCASE("int as decimal text") {
        // WriteInt stores the number as decimal text of type REG_SZ, not as a DWORD.
        CHECK(reg.WriteInt(scratch.c_str(), "Mem", -42));
        REQUIRE(RawValue(scratch.Path(), "Mem", type, raw));
        CHECK(type == REG_SZ);
        std::string text;
        CHECK(reg.ReadString(scratch.c_str(), "Mem", text));
        CHECK(text == "-42");
    }
    SUBCASE("empty string") {
        CHECK(reg.WriteString(scratch.c_str(), "Empty", ""));
        std::string text = "x";
        CHECK(reg.ReadString(scratch.c_str(), "Empty", text));
        CHECK(text.empty());
    }
    // A null text pointer is refused rather than stored as an empty value.
    SUBCASE("null text is refused") { CHECK_FALSE(reg.WriteString(scratch.c_str(), "Null", nullptr)); }
}

TEST_CASE("Registry values of the wrong type count as absent") {
    ScratchKey scratch("RegistryTypes");
    Registry reg(HKEY_CURRENT_USER);
    // Makes the scratch key exist so RegOpenKeyExA can open it in the loop.
    REQUIRE(reg.WriteDword(scratch.c_str(), "Make", 0));
    const DWORD one = 1;
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
        bool dwordRead;    // ReadDword succeeds (and then gives 1)
        const char* text;  // what ReadString gives, null when it fails
    } cases[] = {
        {"number", REG_DWORD, std::string(reinterpret_cast<const char*>(&one), 4), true, nullptr},
        {"\"0\" as text (EMailEnable)", REG_SZ, std::string("0", 2), false, "0"},
        {"\"1\" as text", REG_SZ, std::string("1", 2), false, "1"},
        {"three letters as text", REG_SZ, std::string("abc", 4), false, "abc"},
        {"expandable text", REG_EXPAND_SZ, std::string("%x%", 4), false, "%x%"},
        {"a number as binary (Core)", REG_BINARY, std::string(reinterpret_cast<const char*>(&one), 4), false, nullptr},
        {"a text as binary (SID)", REG_BINARY, std::string("0002", 5), false, nullptr},
        {"a text list", REG_MULTI_SZ, std::string("a\0b\0", 5), false, nullptr},
        {"a number of two bytes", REG_DWORD, std::string("\1\0", 2), false, nullptr},
        {"big-endian number", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\1", 4), false, nullptr},
    };
    // Each case overwrites the same value. ReadDword accepts only REG_DWORD of exactly 4 bytes.
    // ReadString and ReadText accept only REG_SZ and REG_EXPAND_SZ, and expandable text comes back
    // unexpanded.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        HKEY key = nullptr;
        REQUIRE(RegOpenKeyExA(HKEY_CURRENT_USER, scratch.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS);
        REQUIRE(RegSetValueExA(win::AutoKey(key), "Value", 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                               static_cast<DWORD>(c.bytes.size())) == ERROR_SUCCESS);
        DWORD value = 77;  // the caller's default
        CHECK(reg.ReadDword(scratch.c_str(), "Value", value) == c.dwordRead);
        CHECK(value == (c.dwordRead ? 1u : 77u));
        std::string text = "old";
        CHECK(reg.ReadString(scratch.c_str(), "Value", text) == (c.text != nullptr));
        CHECK(text == (c.text ? c.text : ""));
        char buffer[16];
        CHECK(reg.ReadText(scratch.c_str(), "Value", buffer, sizeof buffer) == (c.text != nullptr));
        // Raw data reads whatever the type.
        char raw[16] = {};
        // raw is zero-filled and larger than any case's bytes, so the compare covers exactly what
        // was stored.
        CHECK(reg.ReadData(scratch.c_str(), "Value", raw, sizeof raw));
        CHECK(std::string(raw, c.bytes.size()) == c.bytes);
    }
}

TEST_CASE("Registry failed reads leave the caller's data alone") {
    ScratchKey scratch("RegistryMissing");
    Registry reg(HKEY_CURRENT_USER);
    // Ten characters and the terminator make 11 stored bytes: too many for a DWORD and for the 4-
    // and 6-byte buffers below.
    REQUIRE(reg.WriteString(scratch.c_str(), "Long", "0123456789"));

    DWORD value = 99;
    CHECK_FALSE(reg.ReadDword(scratch.c_str(), "Nope", value));
    CHECK_FALSE(reg.ReadDword(scratch.Sub("NoKey").c_str(), "Nope", value));
    CHECK_FALSE(reg.ReadDword(scratch.c_str(), "Long", value));  // 10 bytes do not fit
    CHECK(value == 99);

    std::string text = "old";
    CHECK_FALSE(reg.ReadString(scratch.c_str(), "Nope", text));
    // A failed ReadString empties the string rather than keeping "old".
    CHECK(text.empty());

    // ReadData never writes past the size it is given.
    char guarded[16];
    std::memset(guarded, '#', sizeof guarded);
    // Only 4 of the 11 bytes would fit, so the read fails. The '#' fill after those 4 bytes proves
    // nothing was written beyond them.
    CHECK_FALSE(reg.ReadData(scratch.c_str(), "Long", guarded, 4));
    CHECK(std::string(guarded + 4, 12) == std::string(12, '#'));

    // ReadText: a failed read leaves the buffer all zero.
    char buffer[6];
    std::memset(buffer, 'z', sizeof buffer);
    CHECK_FALSE(reg.ReadText(scratch.c_str(), "Long", buffer, sizeof buffer));
    CHECK(std::string(buffer, sizeof buffer) == std::string(sizeof buffer, '\0'));
    std::memset(buffer, 'z', sizeof buffer);
    CHECK_FALSE(reg.ReadText(scratch.c_str(), "Nope", buffer, sizeof buffer));
    CHECK(std::string(buffer, sizeof buffer) == std::string(sizeof buffer, '\0'));

    // A text that fills the buffer exactly without a terminator is refused
    // rather than left unterminated; one byte more room reads it.
    REQUIRE(reg.WriteString(scratch.c_str(), "Five", "12345"));
    char five[5];
    // "12345" with its terminator is 6 bytes, one more than the buffer holds.
    CHECK_FALSE(reg.ReadText(scratch.c_str(), "Five", five, sizeof five));
    CHECK(std::string(five, sizeof five) == std::string(sizeof five, '\0'));
    CHECK(reg.ReadText(scratch.c_str(), "Five", buffer, sizeof buffer));
    CHECK(std::string(buffer) == "12345");
}

TEST_CASE("Registry ReadString limit is 1023 bytes") {
    ScratchKey scratch("RegistryLimit");
    Registry reg(HKEY_CURRENT_USER);
    REQUIRE(reg.WriteDword(scratch.c_str(), "Make", 0));
    struct Case {
        size_t bytes;     // stored byte count
        bool terminated;  // the last stored byte is the terminator
        bool ok;
    } cases[] = {
        {1, false, true},    {1023, true, true},   {1023, false, true},
        {1024, true, false}, {1024, false, false}, {3000, false, false},
    };
    // ReadString accepts up to 1023 stored bytes, with or without a terminator at the end. 1024
    // bytes fail even when the last one is a terminator.
    for (const Case& c : cases) {
        CAPTURE(c.bytes);
        CAPTURE(c.terminated);
        // The byte after the counted data is not zero, so the registry
        // stores exactly the counted bytes.
        std::string data(c.bytes + 1, 'v');
        data[0] = 'S';
        if (c.terminated) data[c.bytes - 1] = '\0';
        HKEY key = nullptr;
        REQUIRE(RegOpenKeyExA(HKEY_CURRENT_USER, scratch.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS);
        REQUIRE(RegSetValueExA(win::AutoKey(key), "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                               static_cast<DWORD>(c.bytes)) == ERROR_SUCCESS);
        // A stored terminator is not part of the text: 1023 terminated bytes read as 1022
        // characters.
        const std::string expected = data.substr(0, c.terminated ? c.bytes - 1 : c.bytes);
        std::string text = "old";
        CHECK(reg.ReadString(scratch.c_str(), "Text", text) == c.ok);
        CHECK(text == (c.ok ? expected : std::string()));
    }
}

TEST_CASE("Registry subkeys and deletion") {
    ScratchKey scratch("RegistryKeys");
    Registry reg(HKEY_CURRENT_USER);
    char name[64];

    // Nothing has been written under the scratch key yet, so it does not exist and enumeration
    // fails.
    CHECK_FALSE(reg.EnumSubKey(scratch.c_str(), 0, name, sizeof name));  // key missing
    REQUIRE(reg.WriteDword(scratch.Sub("Alpha").c_str(), "V", 1));
    REQUIRE(reg.WriteDword(scratch.Sub("Beta").c_str(), "V", 2));

    std::string seen;
    DWORD index = 0;
    // Indexes are walked from 0 until the first failure. The order of the two names is not fixed.
    while (reg.EnumSubKey(scratch.c_str(), index, name, sizeof name)) {
        seen += std::string(name) + ";";
        ++index;
    }
    CHECK(index == 2);
    CHECK((seen == "Alpha;Beta;" || seen == "Beta;Alpha;"));
    CHECK_FALSE(reg.EnumSubKey(scratch.c_str(), 2, name, sizeof name));
    char tiny[3];
    // tiny holds two characters and a terminator, too few for either name.
    CHECK_FALSE(reg.EnumSubKey(scratch.c_str(), 0, tiny, sizeof tiny));  // name does not fit

    CHECK(reg.DeleteValue(scratch.Sub("Alpha").c_str(), "V"));
    // Deleting again fails because the value is gone. A missing key fails the same way.
    CHECK_FALSE(reg.DeleteValue(scratch.Sub("Alpha").c_str(), "V"));
    CHECK_FALSE(reg.DeleteValue(scratch.Sub("Gamma").c_str(), "V"));
    DWORD value = 0;
    CHECK_FALSE(reg.ReadDword(scratch.Sub("Alpha").c_str(), "V", value));
    // Beta was not touched and still reads 2.
    CHECK(reg.ReadDword(scratch.Sub("Beta").c_str(), "V", value));
    CHECK(value == 2);
}
