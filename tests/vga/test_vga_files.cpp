// The monitor's files: save and reload, the whole-file save, failed loads,
// bad values, and what the power-off path and the end of the monitor leave.
#include <doctest/doctest.h>

#include "Include/base/FileReplace.h"
#include "VgaRig.h"
#include "Include/win/SystemImport.h"

using namespace vgatest;

namespace {

const char* const kSections[] = {"Volt1", "Volt2", "Volt3", "Volt4", "Temp1", "Temp2", "Fan1", "Fan2"};

// Every item key a saved file must still hold.
// Every item key the program writes (and Enable, which it never writes, when
// the file had it).
void CheckComplete(const std::string& save, bool withEnable = true) {
    // Enable is checked only when withEnable is true, since the program writes it back only when
    // the file already had it; the absent-sections test passes false because only Volt1 holds
    // Enable there.
    for (const char* section : kSections) {
        CAPTURE(section);
        if (withEnable) CHECK(Key(save, section, "Enable") != "<none>");
        for (const char* key : {"Name", "BeepEnable", "WarningEnable", "ShutDownEnable", "ShutDownTime", "HiLimit",
                                "LowLimit", "HiBound", "LowBound"}) {
            CAPTURE(key);
            CHECK(Key(save, section, key) != "<none>");
        }
    }
    // LedCurrent is the one Global key every saved file must hold.
    CHECK(Key(save, "Global", "LedCurrent") != "<none>");
}

}  // namespace

TEST_CASE("settings survive save and reload") {
    Rig rig("save");
    const std::string save = rig.tree.Card("save.ini");
    // StatusMask is set before loading as a key the program never writes, so the later check shows
    // it is carried through the save unchanged.
    rig.tree.SetKey(save, "Volt1", "StatusMask", 7);
    VgaMonitor& mon = rig.Loaded();
    VMVoltage& core = *mon.GetVoltage(1);
    core.SetName("Core, edited");
    // Limits are saved in hundredths, so 1.15 and 1.05 must appear in the file as 115 and 105.
    core.SetLimits(1.15, 1.05);
    core.SetBounds(1.99, 0.01);
    core.SetBeep(false);
    core.SetWarning(false);
    core.SetShutDown(true);
    core.SetShutDownTime(45);
    // SetLevel returns whether the level was taken; REQUIRE stops the case here if not, since
    // CurrentLevel=2 is checked below.
    REQUIRE(core.SetLevel(2));
    VMSmartFan& fan = *mon.GetFan(1);
    fan.SetRates(240, 120, 60);
    fan.SetTemps(75, 45);
    fan.SetTolerance(3);
    mon.GetTemperature(2)->SetLimits(65, 0);
    // The LED switched off is saved as LedCurrent=0.
    REQUIRE(mon.SetLed(false));
    REQUIRE(mon.SaveUserSettings());
    // The save stages its output in save.ini.new; after a successful save that staging copy must
    // be gone.
    CHECK_FALSE(Exists(save + ".new"));

    CHECK(Key(save, "Volt1", "HiLimit") == "115");
    CHECK(Key(save, "Volt1", "LowLimit") == "105");
    CHECK(Key(save, "Volt1", "CurrentLevel") == "2");
    CHECK(Key(save, "Global", "LedCurrent") == "0");
    // Keys the program never writes come through unchanged.
    CHECK(Key(save, "Volt1", "StatusMask") == "7");
    // These four keys come from the files as given and must survive the rewrite.
    CHECK(Key(save, "Volt1", "Enable") == "1");
    CHECK(Key(save, "Volt1", "LevelNum") == "4");
    CHECK(Key(save, "Fan1", "UseRPM") == "1");
    CHECK(Key(save, "Temp2", "ConvertFromVolt") == "1");
    CheckComplete(save);

    // Reload, and save again unchanged any number of times.
    std::string first;
    // Round 0 keeps the file's bytes after a reload and save; rounds 1 and 2 must write exactly
    // the same bytes. This shows that the hundredths round trip (1.15 to 115 to 1.15) never
    // drifts.
    for (int round = 0; round < 3; ++round) {
        CAPTURE(round);
        VgaMonitor& m = rig.Loaded();
        REQUIRE(rig.loaded);
        VMVoltage& v = *m.GetVoltage(1);
        double hi, lo;
        v.GetLimits(hi, lo);
        // Approx because the limits come back through the hundredths stored in the file.
        CHECK(hi == doctest::Approx(1.15));
        CHECK(lo == doctest::Approx(1.05));
        v.GetBounds(hi, lo);
        CHECK(hi == doctest::Approx(1.99));
        CHECK(lo == doctest::Approx(0.01));
        CHECK(v.GetName() == "Core, edited");
        CHECK_FALSE(v.IsBeepEnabled());
        CHECK_FALSE(v.IsWarningEnabled());
        CHECK(v.IsShutDownEnabled());
        CHECK(v.GetShutDownTime() == 45);
        CHECK(v.GetCurrentLevel() == 2);
        uint8_t a, b, c;
        m.GetFan(1)->GetRates(a, b, c);
        // The extra parentheses let doctest accept a compound && expression, which it cannot break
        // apart.
        CHECK((a == 240 && b == 120 && c == 60));
        m.GetFan(1)->GetTemps(a, b);
        CHECK((a == 75 && b == 45));
        CHECK(m.GetFan(1)->GetTolerance() == 3);
        CHECK_FALSE(m.GetLed());
        REQUIRE(m.SaveUserSettings());
        if (round == 0) first = ReadFile(save);
        else CHECK(ReadFile(save) == first);
    }
}

TEST_CASE("save.ini is replaced whole or not at all") {
    Rig rig("atomic");
    const std::string save = rig.tree.Card("save.ini");
    VgaMonitor& mon = rig.Loaded();
    // The original bytes are kept for the subcase that expects save.ini untouched after a failed
    // save.
    const std::string before = ReadFile(save);

    SUBCASE("a stale copy from an interrupted save is replaced") {
        // A leftover .new holding HiLimit=1 must be overwritten, not reused; the saved value must
        // be 170.
        WriteFile(save + ".new", "[Volt1]\r\nHiLimit=1\r\n");
        mon.GetVoltage(1)->SetLimits(1.70, 1.40);
        REQUIRE(mon.SaveUserSettings());
        CHECK(Key(save, "Volt1", "HiLimit") == "170");
        CHECK_FALSE(Exists(save + ".new"));
        CheckComplete(save);
    }
    SUBCASE("without save.ini nothing is created") {
        // With save.ini gone, the save is refused rather than writing a fresh file or a staging
        // copy.
        DeleteFileA(save.c_str());
        CHECK_FALSE(mon.SaveUserSettings());
        CHECK_FALSE(Exists(save));
        CHECK_FALSE(Exists(save + ".new"));
    }
    SUBCASE("when the new copy cannot be written, save.ini is left as it was") {
        // A folder in the way of the copy.
        REQUIRE(CreateDirectoryA((save + ".new").c_str(), nullptr));
        mon.GetVoltage(1)->SetLimits(1.70, 1.40);
        // The folder named like the staging copy makes writing it fail. The save then reports
        // false and never touches save.ini.
        CHECK_FALSE(mon.SaveUserSettings());
        CHECK(ReadFile(save) == before);
        // The folder is removed by hand because the save leaves it in place.
        RemoveDirectoryA((save + ".new").c_str());
    }
}

namespace {
// Windows 9x: the one-call swap is missing.
bool WithoutSwap(const char*, const char* name) { return std::string(name) != "MoveFileExA"; }
// NoSwap installs the filter for its own lifetime and clears it in its destructor, so the import
// stays hidden even when a REQUIRE throws out of the case.
struct NoSwap {
    NoSwap() { win::SystemImportFilter() = &WithoutSwap; }
    ~NoSwap() { win::SystemImportFilter() = nullptr; }
};
}  // namespace

TEST_CASE("without the one-call swap save.ini is replaced by renames") {
    // Declared before the rig, so the filter is already in place while the rig is built and used,
    // and it is cleared only after the rig is destroyed.
    NoSwap noSwap;
    Rig rig("renames");
    const std::string save = rig.tree.Card("save.ini");
    // BackupName gives the name the rename path parks the old file under. The stale-backup setup
    // and the restore case both work on that name.
    const std::string backup = filereplace::BackupName(save);
    VgaMonitor& mon = rig.Loaded();
    const std::string before = ReadFile(save);

    SUBCASE("the settings are saved and no trace is left") {
        // A stale backup must not block the renames, and it must not be left behind afterwards.
        WriteFile(backup, "[Volt1]\r\nHiLimit=1\r\n");  // left by a save cut short after its second rename
        mon.GetVoltage(1)->SetLimits(1.70, 1.40);
        REQUIRE(mon.SaveUserSettings());
        CHECK(Key(save, "Volt1", "HiLimit") == "170");
        CheckComplete(save);
        CHECK_FALSE(Exists(save + ".new"));
        CHECK_FALSE(Exists(backup));
        // A fresh load must read back the 1.70 written by the rename path.
        REQUIRE(rig.Loaded().GetVoltage(1));
        double hi, lo;
        rig.Loaded().GetVoltage(1)->GetLimits(hi, lo);
        CHECK(hi == doctest::Approx(1.70));
    }
    SUBCASE("a save cut short between the renames: the old settings come back at load") {
        // This reproduces a save cut short between renames: the original sits under the backup
        // name, save.ini is missing and a partial .new exists.
        REQUIRE(MoveFileA(save.c_str(), backup.c_str()));
        WriteFile(save + ".new", "[Volt1]\r\nHiLimit=1\r\n");
        VgaMonitor& again = rig.Loaded();
        REQUIRE(rig.loaded);
        // Loading puts the backup back as save.ini, byte for byte, and ignores the partial .new.
        CHECK(ReadFile(save) == before);
        CHECK_FALSE(Exists(backup));
        again.GetVoltage(1)->SetLimits(1.60, 1.40);
        REQUIRE(again.SaveUserSettings());
        CHECK(Key(save, "Volt1", "HiLimit") == "160");
        CheckComplete(save);
    }
}

TEST_CASE("file replacement with and without the swap") {
    std::string dir = FreshFolder("replace");
    // The trailing backslash is dropped so the joined paths have a single separator.
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    const std::string target = dir + "\\target.ini", fresh = dir + "\\target.ini.new";
    const std::string backup = filereplace::BackupName(target);
    struct Case {
        const char* name;
        bool swap, targetThere, freshThere, staleBackup;
        bool ok;
        // An empty string means the target is expected to be missing; missing files are read as ""
        // below.
        const char* after;  // content of the target afterwards, "" = missing
    } cases[] = {
        {"swap", true, true, true, false, true, "new"},
        {"renames", false, true, true, false, true, "new"},
        {"renames over a stale backup", false, true, true, true, true, "new"},
        {"renames without a target", false, false, true, false, true, "new"},
        {"renames without the new file keep the old", false, true, false, false, false, "old"},
        {"swap without the new file keeps the old", true, true, false, false, false, "old"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Each case starts from a clean folder and then creates only the files its flags ask for.
        for (const std::string& f : {target, fresh, backup}) DeleteFileA(f.c_str());
        if (c.targetThere) WriteFile(target, "old");
        if (c.freshThere) WriteFile(fresh, "new");
        if (c.staleBackup) WriteFile(backup, "stale");
        // The swap is hidden only for the rename cases. It is cleared right after Replace, so the
        // next case starts with the swap available again.
        if (!c.swap) win::SystemImportFilter() = &WithoutSwap;
        CHECK(filereplace::Replace(fresh, target) == c.ok);
        win::SystemImportFilter() = nullptr;
        CHECK((Exists(target) ? ReadFile(target) : std::string()) == c.after);
        // Every case, including the failed ones and the one with a stale backup, must leave no
        // backup file.
        CHECK_FALSE(Exists(backup));
    }
    // Restoring: only a missing target with a backup present.
    DeleteFileA(target.c_str());
    WriteFile(backup, "old");
    // The target is missing and a backup exists, so the backup becomes the target again.
    CHECK(filereplace::RestoreFromBackup(target));
    CHECK(ReadFile(target) == "old");
    WriteFile(backup, "older");
    // The target now exists, so the restore refuses and "older" never replaces "old".
    CHECK_FALSE(filereplace::RestoreFromBackup(target));
    CHECK(ReadFile(target) == "old");
}

// The card folder 0002 has its own Chip.ini. Without it, the one in the config folder is used;
// without both, or without def.ini or save.ini, the load fails.
TEST_CASE("load: files present and missing") {
    struct Case {
        const char* what;
        const char* remove[2];
        bool loads;
    } cases[] = {
        {"complete", {nullptr, nullptr}, true},
        {"card Chip.ini missing: config\\Chip.ini", {"0002\\Chip.ini", nullptr}, true},
        {"no chip description", {"0002\\Chip.ini", "Chip.ini"}, false},
        {"def.ini missing", {"0002\\def.ini", nullptr}, false},
        {"save.ini missing", {"0002\\save.ini", nullptr}, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Rig rig("files");
        for (const char* f : c.remove) {
            // REQUIRE makes sure the file existed, so each case really tests its absence.
            if (f) REQUIRE(DeleteFileA(rig.tree.Config(f).c_str()));
        }
        const std::string save = rig.tree.Card("save.ini");
        const std::string before = ReadFile(save);
        // Fan duty is preset to 20 before the monitor is made, so writes from the load show up on
        // the board.
        rig.board.Set(kDuty1, 20);
        rig.Make();
        CHECK(rig.mon->Load() == c.loads);
        if (c.loads) {
            CHECK(rig.board.Get(0x2B) == 218);
        } else {
            // The monitor is ended before the check, so any save made while it ends would show up
            // in the comparison with the original bytes.
            rig.Drop();
            // A failed load never writes save.ini.
            CHECK(ReadFile(save) == before);
            CHECK_FALSE(Exists(save + ".new"));
        }
    }
}

TEST_CASE("load without a card name fails") {
    Rig rig("unnamed");
    // SetCardName is never called, so both loading and saving are refused.
    VgaMonitor mon(rig.tree.Folder(), "atipdlxx.dll");
    CHECK_FALSE(mon.Load());
    CHECK_FALSE(mon.SaveUserSettings());
}

TEST_CASE("without the display library the monitor loads but reads nothing") {
    {
        Rig rig("nolib");
        // A library name that cannot be loaded leaves the bus unavailable. The settings still load
        // from the files, but after a refresh none of the eight items has a good reading.
        VgaMonitor mon(rig.tree.Folder(), "no-such-library.dll");
        mon.SetCardName("0002");
        CHECK_FALSE(mon.IsBusAvailable());
        CHECK(mon.Load());
        mon.Update();
        for (int i = 0; i < 8; ++i) CHECK_FALSE(mon.GetItem(i)->IsReadOk());
    }
}

TEST_CASE("bad values load with defaults and never crash") {
    // Each value is put into every key of every section of the chip
    // description, def.ini and save.ini.
    const char* values[] = {"abc",        "",     "1",   "-1",   "-2147483648", "2147483647", "99999999999999999999",
                            "4294967295", "0x7F", "1e9", " 12 ", "-99999"};
    const char* itemKeys[] = {"Type",
                              "Addr",
                              "HiLimitAddr",
                              "LowLimitAddr",
                              "DivisorAddr",
                              "DivisorMask",
                              "DivisorShift",
                              "InitAddr",
                              "InitMask",
                              "InitData",
                              "DutyCycleAddr",
                              "Name",
                              "Enable",
                              "BeepEnable",
                              "WarningEnable",
                              "ShutDownEnable",
                              "ShutDownTime",
                              "HiLimit",
                              "LowLimit",
                              "HiBound",
                              "LowBound",
                              "R1",
                              "R2",
                              "LevelEnable",
                              "LevelNum",
                              "CurrentLevel",
                              "LevelAddr",
                              "LevelShift",
                              "LevelMask",
                              "Divisor",
                              "UseRPM",
                              "RPMFactor",
                              "EnableSmartFan",
                              "ReferenceTempItem",
                              "SmartFanRateHi",
                              "SmartFanRateMid",
                              "SmartFanRateLow",
                              "SmartFanTempHi",
                              "SmartFanTempLow",
                              "TempTolerance",
                              "ConvertFromVolt",
                              "StatusMask",
                              "StatusAddr"};
    const char* globalKeys[] = {"ChipID", "Speed", "LedEnable", "LedAddr", "LedMask", "LedShift", "LedCurrent"};
    FakeClock clock;
    PowerOffGuard guard;
    for (const char* value : values) {
        CAPTURE(value);
        Rig rig("bad");
        // One text puts the same value under every Global and item key, and it is written as the
        // card's Chip.ini, def.ini and save.ini alike.
        std::string text = "[Global]\r\n";
        for (const char* key : globalKeys) text += std::string(key) + "=" + value + "\r\n";
        for (const char* section : kSections) {
            text += std::string("[") + section + "]\r\n";
            for (const char* key : itemKeys) text += std::string(key) + "=" + value + "\r\n";
        }
        for (const char* file : {"0002\\Chip.ini", "0002\\def.ini", "0002\\save.ini"}) {
            WriteFile(rig.tree.Config(file), text);
        }
        VgaMonitor& mon = rig.Loaded();
        // Only a description that gives every register loads; one that
        // does not is refused and named.
        const bool usable = std::string(value) == "1" || std::string(value) == " 12 ";
        CHECK(rig.loaded == usable);
        if (!rig.loaded) CHECK(mon.GetLoadError().file == rig.tree.Card("Chip.ini"));
        // Three refreshes 40 s apart on the fake clock run the update paths, countdowns included,
        // on whatever values loaded.
        for (int i = 0; i < 3; ++i) {
            FakeClock::Advance(40);
            mon.Update();
        }
        // These calls run whether or not the load worked; they must not crash. After them,
        // LoadAllDefaults must still succeed and the save must still write a complete file.
        mon.SetLed(true);
        mon.GetVoltage(1)->SetLevel(1);
        mon.GetFan(1)->ReadDivisor();
        CHECK(mon.LoadAllDefaults());
        mon.Update();
        REQUIRE(mon.SaveUserSettings());
        rig.Drop();
        CheckComplete(rig.tree.Card("save.ini"));
        // A new monitor built on the rewritten files gets the same load result as the first.
        CHECK(rig.Loaded().IsLoaded() == usable);
    }
}

TEST_CASE("sections absent from save.ini take the defaults") {
    Rig rig("sections");
    const std::string save = rig.tree.Card("save.ini");
    // save.ini keeps only Global and Volt1, so the other seven item sections must come from
    // def.ini.
    WriteFile(save, "[Global]\r\nLedCurrent=1\r\n[Volt1]\r\nEnable=1\r\n");
    VgaMonitor& mon = rig.Loaded();
    CHECK(rig.loaded);
    // The values of def.ini, each missing section listed once.
    CHECK(mon.GetVoltage(2)->GetName() == "Memory Voltage");
    CHECK(mon.GetVoltage(2)->IsEnabled());
    CHECK(mon.GetVoltage(2)->GetShutDownTime() == 30);
    CHECK(mon.GetFan(1)->GetDivisor() == 4);
    // Volt2 to Volt4, Temp1, Temp2, Fan1 and Fan2 are absent, giving at least seven replaced
    // entries.
    CHECK(mon.GetReplaced().size() >= 7);
    mon.Update();
    rig.Drop();
    // Enable is not required in the sections filled from def.ini, but Volt1 keeps its own
    // Enable=1.
    CheckComplete(save, false);
    CHECK(Key(save, "Volt1", "Enable") == "1");
}

TEST_CASE("power-off: the monitor saves the settings first, leaves the fans at high duty and asks for it") {
    FakeClock clock;
    PowerOffGuard guard;
    Rig rig("poweroff");
    const std::string save = rig.tree.Card("save.ini");
    // Temp1 asks for power-off after 30 s in alarm. Fan 1's high duty is set to 230, so the duty
    // written at power-off can be told apart.
    rig.tree.SetKey(save, "Temp1", "ShutDownEnable", 1);
    rig.tree.SetKey(save, "Temp1", "ShutDownTime", 30);
    rig.tree.SetKey(save, "Fan1", "SmartFanRateHi", 230);
    rig.board.Set(kTemp1, 30);
    VgaMonitor& mon = rig.Loaded();
    // At 30 degrees there is no alarm, so Update returns false and the fan stays at 20.
    CHECK_FALSE(mon.Update());
    CHECK(rig.board.Get(kDuty1) == 20);
    mon.GetTemperature(1)->SetName("GPU, renamed");
    // Above the limit of 85 but in the middle zone of the fan's edited temperatures.
    mon.GetFan(1)->SetTemps(120, 40);
    rig.board.Set(kTemp1, 90);
    CHECK_FALSE(mon.Update());
    // After 29 s in alarm there is still no request. At the 30th second Update returns true, and
    // save.ini holds the renamed item, so the settings were written before the request.
    FakeClock::Advance(29);
    CHECK_FALSE(mon.Update());
    FakeClock::Advance(1);
    CHECK(mon.Update());
    CHECK(Key(save, "Temp1", "Name") == "GPU, renamed");
    // 90 lies between 40 and 120, so the fan's own temperatures do not call for full duty; the 230
    // comes from the power-off path.
    CHECK(rig.board.Get(kDuty1) == 230);

    // The request stands: every refresh asks again, without saving again.
    mon.GetTemperature(1)->SetName("renamed after");
    rig.rec->Clear();
    CHECK(mon.Update());
    CHECK(Key(save, "Temp1", "Name") == "GPU, renamed");
    CHECK(rig.rec->Writes() == 0);
    CHECK(rig.board.Get(kDuty1) == 230);
    // The program switches the computer off; the monitor never does.
    CHECK(PowerOffGuard::calls == 0);
}

TEST_CASE("the end of the monitor leaves smart fans at high duty") {
    Rig rig("end");
    const std::string save = rig.tree.Card("save.ini");
    // save.ini sets fan 1's high duty to 240, and the normal end must write that value.
    rig.tree.SetKey(save, "Fan1", "SmartFanRateHi", 240);
    rig.board.Set(kTemp1, 30);

    SUBCASE("normal end: settings saved, fan 1 at its high duty, fan 2 untouched") {
        rig.board.Set(kDuty2, 77);
        VgaMonitor& mon = rig.Loaded();
        mon.Update();
        CHECK(rig.board.Get(kDuty1) == 20);
        mon.GetVoltage(2)->SetName("Memory, renamed");
        // Ending the monitor saves the renamed voltage and moves fan 1 to 240. Fan 2 keeps the 77
        // preset on the board.
        rig.Drop();
        CHECK(rig.board.Get(kDuty1) == 240);
        CHECK(rig.board.Get(kDuty2) == 77);
        CHECK(Key(save, "Volt2", "Name") == "Memory, renamed");
    }
    SUBCASE("failed load: the fan under control goes to its high duty at once") {
        // With save.ini deleted the load fails, and fan 1 goes to the 250 from def.ini at once.
        rig.tree.SetKey(rig.tree.Card("def.ini"), "Fan1", "SmartFanRateHi", 250);
        rig.board.Set(kDuty1, 20);
        DeleteFileA(save.c_str());
        rig.Make();
        CHECK_FALSE(rig.mon->Load());
        CHECK(rig.board.Get(kDuty1) == 250);
    }
}
