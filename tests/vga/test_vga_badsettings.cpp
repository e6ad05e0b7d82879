// Damaged user settings: every value save.ini cannot give is taken from
// def.ini, listed (file, section, key, text found), and is what gets saved;
// a level outside the item's levels never reaches the chip.
#include <doctest/doctest.h>

#include "tests/LockedFolder.h"
#include "VgaRig.h"

using namespace vgatest;

namespace {

const char* const kRemove = "<remove>";
const char* const kNoSection = "<no section>";

struct Damage {
    const char* section;
    const char* key;
    const char* value;       // kRemove: the key goes; kNoSection: the section goes
    const char* listedKey;   // first listed key ("" for the section)
    const char* listedText;  // text listed with it
    const char* savedKey;    // what save.ini holds afterwards
    const char* saved;
};

const Damage kDamages[] = {
    {"Temp1", "HiLimit", "-100", "HiLimit", "-100", "HiLimit", "8500"},
    {"Temp1", "HiLimit", "25600", "HiLimit", "25600", "HiLimit", "8500"},
    {"Temp1", "HiLimit", "2147483647", "HiLimit", "2147483647", "HiLimit", "8500"},
    {"Temp1", "HiLimit", "eighty", "HiLimit", "eighty", "HiLimit", "8500"},
    {"Temp1", "HiLimit", "99999999999", "HiLimit", "99999999999", "HiLimit", "8500"},
    {"Temp1", "HiLimit", kRemove, "HiLimit", "", "HiLimit", "8500"},
    {"Temp1", "Name", kRemove, "Name", "", "Name", "GPU Temperature"},
    {"Temp1", nullptr, kNoSection, "", "", "Name", "GPU Temperature"},
    {"Volt1", "LowLimit", "-5", "LowLimit", "-5", "LowLimit", "135"},
    {"Volt4", "HiLimit", "5000", "HiLimit", "5000", "HiLimit", "1320"},
    {"Fan1", "Divisor", "x", "Divisor", "x", "Divisor", "4"},
    {"Fan1", "SmartFanRateHi", "300", "SmartFanRateHi", "300", "SmartFanRateHi", "255"},
    {"Volt1", "CurrentLevel", "99", "CurrentLevel", "99", "CurrentLevel", "0"},
    {"Volt1", "CurrentLevel", "-3", "CurrentLevel", "-3", "CurrentLevel", "0"},
    {"Volt1", "LevelNum", "1000", "LevelNum", "1000", "CurrentLevel", "2"},
};

}  // namespace

TEST_CASE("damaged save.ini values take the defaults, are listed and saved") {
    for (const Damage& d : kDamages) {
        const std::string row = std::string(d.section) + " " + (d.key ? d.key : "") + "=" + d.value;
        CAPTURE(row);
        Rig rig("badsave");
        const std::string save = rig.tree.Card("save.ini");
        // A valid level of the user's, so that a damaged level key shows.
        rig.tree.SetKey(save, "Volt1", "CurrentLevel", 2);
        if (d.value == kNoSection) {
            WritePrivateProfileStringA(d.section, nullptr, nullptr, save.c_str());
            WritePrivateProfileStringA(nullptr, nullptr, nullptr, save.c_str());
        } else if (d.value == kRemove) {
            rig.tree.RemoveKey(save, d.section, d.key);
        } else {
            rig.tree.SetKey(save, d.section, d.key, d.value);
        }
        VgaMonitor& mon = rig.Make();
        REQUIRE(mon.Load());
        const std::vector<ReplacedValue>& replaced = mon.GetReplaced();
        REQUIRE_FALSE(replaced.empty());
        CHECK(replaced[0].file == save);
        CHECK(replaced[0].section == d.section);
        CHECK(replaced[0].key == d.listedKey);
        CHECK(replaced[0].value == d.listedText);
        CHECK_FALSE(replaced[0].problem.empty());
        // A damaged level writes nothing to the level register; a valid one
        // is set once.
        const bool levelDamaged = d.savedKey == std::string("CurrentLevel") && d.saved == std::string("0");
        CHECK(rig.rec->WritesTo(kLevel).size() == (levelDamaged ? 0u : 1u));
        // The smart fan that refers to the GPU temperature keeps its control.
        CHECK(mon.GetFan(1)->IsSmartFanEnabled());
        REQUIRE(mon.SaveUserSettings());
        CHECK(Key(save, d.section, d.savedKey) == d.saved);
    }
}

TEST_CASE("a save.ini that is empty, binary or a folder: every section comes from def.ini, listed under its name") {
    const struct {
        const char* what;
        const char* text;  // nullptr: a folder in the file's place
    } rows[] = {{"empty", ""}, {"binary", "\x01\x02\xfe\xff\r\n\x7f=\x80"}, {"a folder", nullptr}};
    for (const auto& r : rows) {
        CAPTURE(r.what);
        Rig rig("wholesave");
        const std::string save = rig.tree.Card("save.ini");
        if (r.text) {
            WriteFile(save, r.text);
        } else {
            REQUIRE(DeleteFileA(save.c_str()));
            REQUIRE(CreateDirectoryA(save.c_str(), nullptr));
        }
        VgaMonitor& mon = rig.Make();
        REQUIRE(mon.Load());
        REQUIRE(mon.GetReplaced().size() == 8);
        for (const ReplacedValue& v : mon.GetReplaced()) CHECK(v.file == save);
        CHECK(mon.GetReplaced()[4].section == "Temp1");
        CHECK(mon.GetTemperature(1)->GetName() == "GPU Temperature");
        CHECK(mon.GetFan(1)->IsSmartFanEnabled());
        // A file is saved whole; a folder cannot be replaced and says so.
        CHECK(mon.SaveUserSettings() == (r.text != nullptr));
        if (r.text) {
            CHECK(Key(save, "Temp1", "HiLimit") == "8500");
        } else {
            CHECK(mon.GetSaveError() != 0);
            CHECK((GetFileAttributesA(save.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0);
            rig.Drop();
            RemoveDirectoryA(save.c_str());
        }
    }
}

TEST_CASE("a replaced limit keeps the alarm, and once saved nothing is listed") {
    Rig rig("goodsave");
    rig.tree.SetKey(rig.tree.Card("save.ini"), "Temp1", "HiLimit", "-100");
    VgaMonitor& bad = rig.Loaded();
    rig.board.Set(kTemp1, 96);
    bad.Update();
    // The default limit of 85 degrees holds: 96 degrees is an alarm.
    CHECK(bad.GetTemperature(1)->IsAlarm());
    rig.Drop();
    VgaMonitor& mon = rig.Loaded();
    CHECK(mon.GetReplaced().empty());
    double hi, lo;
    mon.GetTemperature(1)->GetLimits(hi, lo);
    CHECK(hi == doctest::Approx(85));
}

namespace {

// A file of the card's folder damaged one way, and the key a load must name.
struct Refusal {
    const char* text;     // whole file, or nullptr: one key changed
    const char* section;  // the key changed (value nullptr: removed) and the one named
    const char* key;
    const char* value;
    const char* named = nullptr;  // the key named when another than key
};

// Each row refused by the load before any transfer, naming file, section and key.
void CheckRefusals(const char* name, const Refusal* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Refusal& r = rows[i];
        const std::string row =
            std::string(name) + " " + r.section + " " + r.key + "=" + (r.value ? r.value : "<none>");
        CAPTURE(row);
        Rig rig("refused");
        const std::string file = rig.tree.Card(name);
        if (r.text) {
            WriteFile(file, r.text);
        } else if (r.value) {
            rig.tree.SetKey(file, r.section, r.key, r.value);
        } else if (r.key[0]) {
            rig.tree.RemoveKey(file, r.section, r.key);
        } else {
            WritePrivateProfileStringA(r.section, nullptr, nullptr, file.c_str());
            WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
        }
        VgaMonitor& mon = rig.Make();
        CHECK_FALSE(mon.Load());
        CHECK(rig.rec->log.empty());
        CHECK(mon.GetLoadError().file == file);
        CHECK(mon.GetLoadError().section == r.section);
        CHECK(mon.GetLoadError().key == (r.named ? r.named : r.key));
        // One line names the key and says what is wrong with it.
        const ReplacedValue& e = mon.GetLoadError();
        CHECK(e.Text() == file + " [" + e.section + "] " + e.key + ": " + e.problem);
        if (r.value) CHECK(e.problem.rfind(std::string("\"") + r.value + "\" ", 0) == 0);
        else CHECK(e.problem == "missing");
    }
}

}  // namespace

TEST_CASE("a chip description without an address or register is refused before any transfer") {
    const Refusal rows[] = {
        {"", "Global", "ChipID", nullptr},
        {"; nothing but a comment\r\n", "Global", "ChipID", nullptr},
        {"\x01\x02\xff\xfe binary", "Global", "ChipID", nullptr},
        {nullptr, "Global", "ChipID", "0"},
        {nullptr, "Global", "ChipID", "abc"},
        {nullptr, "Volt2", "Addr", nullptr},
        {nullptr, "Temp1", "HiLimitAddr", "300"},
        {nullptr, "Fan1", "Addr", nullptr},
        {nullptr, "Fan2", "DivisorAddr", "-1"},
        {nullptr, "Temp2", "", nullptr, "Type"},
    };
    CheckRefusals("Chip.ini", rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_CASE("defaults without limits, or with numbers that are none, are refused before any transfer") {
    // An empty or sectionless def.ini names the first key every item needs.
    const Refusal rows[] = {
        {"", "Volt1", "HiBound", nullptr},
        {"; nothing but a comment\r\n[Global]\r\nLedEnable=1\r\n", "Volt1", "HiBound", nullptr},
        {"\x01\x02\xff\xfe binary\r\n\x7f=\x80", "Volt1", "HiBound", nullptr},
        {nullptr, "Temp1", "", nullptr, "HiBound"},
        {nullptr, "Temp2", "HiLimit", nullptr},
        {nullptr, "Temp1", "HiLimit", "eighty-five"},
        {nullptr, "Volt2", "LowBound", "400"},
        {nullptr, "Volt1", "LevelNum", "four"},
        {nullptr, "Global", "LedAddr", "0x4C"},
        {nullptr, "Fan1", "Divisor", "0"},
        {nullptr, "Fan2", "RPMFactor", "-21"},
        {nullptr, "Fan2", "RPMFactor", "0"},
        {nullptr, "Fan1", "SmartFanTempHi", "hot"},
    };
    CheckRefusals("def.ini", rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_CASE("a divisor of 0 or an RPM factor of 0 or below in save.ini takes the defaults") {
    const struct {
        const char* key;
        const char* value;
    } rows[] = {{"Divisor", "0"}, {"RPMFactor", "0"}, {"RPMFactor", "-21"}};
    for (const auto& r : rows) {
        CAPTURE(r.key);
        CAPTURE(r.value);
        Rig rig("badfan");
        rig.tree.SetKey(rig.tree.Card("save.ini"), "Fan1", r.key, r.value);
        VgaMonitor& mon = rig.Loaded();
        REQUIRE(rig.loaded);
        REQUIRE(mon.GetReplaced().size() == 1);
        CHECK(mon.GetReplaced()[0].key == r.key);
        CHECK(mon.GetFan(1)->GetDivisor() == 4);
        mon.Update();
        CHECK(mon.GetFan(1)->GetRpm() > 0);
    }
}

TEST_CASE("an unwritable save.ini is reported with its cause and the settings are kept for a retry") {
    Rig rig("readonly");
    const std::string save = rig.tree.Card("save.ini");
    VgaMonitor& mon = rig.Loaded();
    REQUIRE(rig.loaded);
    const std::string before = ReadFile(save);
    mon.GetTemperature(1)->SetLimits(77, 0);
    SetFileAttributesA(save.c_str(), FILE_ATTRIBUTE_READONLY);
    CHECK_FALSE(mon.SaveUserSettings());
    CHECK(mon.GetSaveError() != 0);
    CHECK(ReadFile(save) == before);
    CHECK_FALSE(Exists(save + ".new"));
    // The rights mended, the same monitor saves what it held.
    SetFileAttributesA(save.c_str(), FILE_ATTRIBUTE_NORMAL);
    REQUIRE(mon.SaveUserSettings());
    CHECK(mon.GetSaveError() == 0);
    CHECK(Key(save, "Temp1", "HiLimit") == "7700");
}

TEST_CASE("a card folder that refuses new files: the save is reported and save.ini stays as it was") {
    const std::string card = LockedFolder();  // config\0002\ of a program folder
    if (card.empty()) {
        MESSAGE("no locked folder: the unwritable-folder case is left out");
        return;
    }
    const std::string root = card.substr(0, card.size() - std::string("config\\0002\\").size());
    Board board("lockedcard");
    VgaMonitor mon(root, "atipdlxx.dll");
    mon.SetCardName("0002");
    REQUIRE(mon.Load());
    const std::string save = card + "save.ini";
    const std::string before = ReadFile(save);
    mon.GetTemperature(1)->SetLimits(77, 0);
    CHECK_FALSE(mon.SaveUserSettings());
    CHECK(mon.GetSaveError() != 0);
    CHECK(ReadFile(save) == before);
    CHECK_FALSE(Exists(save + ".new"));
}
