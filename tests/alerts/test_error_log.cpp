/*
 * Tests for ErrorLog, which keeps an INI-format file: [Log] LogItem holds the record count, and
 * [ErrorRecord] StatusN holds records numbered from 1. Write adds the next record and reports
 * failure, with the system error kept for GetError. Clean resets the count to zero. SaveCopy
 * copies the file whole. Once the file has grown past kRotateSize, the next Write moves it to
 * OldPath and starts a new file from Status1. The tests read files back both through the profile
 * API and as raw bytes.
 */
#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Tacmon/app/ErrorLog.h"
#include "Include/base/ProgramDirectory.h"

namespace {

// Returns the file's bytes, or an empty string if it cannot be opened. A missing file and an empty
// one therefore compare equal.
std::string Slurp(const std::string& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Read(const std::string& path, const char* section, const char* key) {
    char buf[1024] = {};
    ::GetPrivateProfileStringA(section, key, "<missing>", buf, sizeof(buf), path.c_str());
    return buf;
}

// The file is deleted before and after each test, so every test starts without a log.
struct LogFile {
    std::string path = ProgramDirectory() + "alerts-errorlog.log";
    LogFile() { ::DeleteFileA(path.c_str()); }
    ~LogFile() { ::DeleteFileA(path.c_str()); }
};

}  // namespace

TEST_CASE("the log lives beside the program as Error.log") {
    CHECK(ErrorLog().GetPath() == ProgramDirectory() + "Error.log");
}

TEST_CASE("first record creates the file; records are numbered in order") {
    LogFile file;
    ErrorLog log(file.path);
    log.Write("2005/06/09, 14:03:22, GPU Temp abnormal!, GPU Temp :  96");
    CHECK(Read(file.path, "Log", "LogItem") == "1");
    CHECK(Read(file.path, "ErrorRecord", "Status1") == "2005/06/09, 14:03:22, GPU Temp abnormal!, GPU Temp :  96");
    log.Write("second");
    log.Write("third");
    CHECK(Read(file.path, "Log", "LogItem") == "3");
    CHECK(Read(file.path, "ErrorRecord", "Status2") == "second");
    CHECK(Read(file.path, "ErrorRecord", "Status3") == "third");
    // The counter section comes first.
    std::string text = Slurp(file.path);
    CHECK(text.find("[Log]") < text.find("[ErrorRecord]"));
}

TEST_CASE("Clean, then one record: LogItem 1 and only Status1") {
    LogFile file;
    ErrorLog log(file.path);
    log.Write("a");
    log.Write("b");
    log.Clean();
    CHECK(Read(file.path, "Log", "LogItem") == "0");
    // Clean sets LogItem to 0 and removes the whole [ErrorRecord] section.
    CHECK(Slurp(file.path).find("[ErrorRecord]") == std::string::npos);
    log.Write("c");
    CHECK(Read(file.path, "Log", "LogItem") == "1");
    CHECK(Read(file.path, "ErrorRecord", "Status1") == "c");
    CHECK(Read(file.path, "ErrorRecord", "Status2") == "<missing>");
}

TEST_CASE("a damaged LogItem never lets a record overwrite another") {
    // With two records already written, each damaged count (not a number, empty, negative, too
    // small, too large) still gives the new record number 3 and sets LogItem to 3, leaving both
    // old records in place.
    for (const char* count : {"many", "", "-4", "1", "99999999999"}) {
        CAPTURE(count);
        LogFile file;
        ErrorLog log(file.path);
        log.Write("old first");
        log.Write("old second");
        ::WritePrivateProfileStringA("Log", "LogItem", count, file.path.c_str());
        log.Write("new");
        CHECK(Read(file.path, "Log", "LogItem") == "3");
        CHECK(Read(file.path, "ErrorRecord", "Status1") == "old first");
        CHECK(Read(file.path, "ErrorRecord", "Status2") == "old second");
        CHECK(Read(file.path, "ErrorRecord", "Status3") == "new");
    }
}

TEST_CASE("a copy replaces an existing file; without a log nothing is copied") {
    LogFile file;
    std::string target = ProgramDirectory() + "alerts-errorlog-copy.Log";
    {
        std::ofstream old(target.c_str(), std::ios::binary);
        old << "an older file that is longer than the log itself, many many bytes\r\n";
    }
    ErrorLog log(file.path);
    // Without a log, SaveCopy returns false and leaves the existing target untouched.
    CHECK_FALSE(log.SaveCopy(target));  // no log yet
    CHECK(Slurp(target).find("older file") != std::string::npos);
    log.Write("kept");
    CHECK(log.SaveCopy(target));
    // The copy matches the log byte for byte, even though the old target was longer, so nothing of
    // the old file is left at its end.
    CHECK(Slurp(target) == Slurp(file.path));
    ::DeleteFileA(target.c_str());
}

TEST_CASE("a log that cannot be written says so with the system's reason and stays as it was") {
    const struct {
        const char* what;
        const char* name;  // beside the program
        bool readOnly;     // an existing log made read-only
        bool folder;       // a folder where the log should be
    } rows[] = {
        {"folder missing", "no-such-folder\\Error.log", false, false},
        {"read-only log", "alerts-errorlog-ro.log", true, false},
        {"a folder in its place", "alerts-errorlog-dir.log", false, true},
    };
    // In all three cases Write returns false, GetError is non-zero and the file's bytes do not
    // change.
    for (const auto& r : rows) {
        CAPTURE(r.what);
        ErrorLog log(ProgramDirectory() + r.name);
        const std::string& path = log.GetPath();
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(path.c_str());
        if (r.readOnly) {
            REQUIRE(log.Write("kept"));
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        if (r.folder) ::CreateDirectoryA(path.c_str(), nullptr);
        const std::string before = Slurp(path);
        CHECK_FALSE(log.Write("lost"));
        CHECK(log.GetError() != 0);
        CHECK(Slurp(path) == before);
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (r.readOnly) {
            // Writable again: the record follows the old one.
            CHECK(log.Write("next"));
            // A successful write sets GetError back to 0.
            CHECK(log.GetError() == 0);
            CHECK(Read(path, "ErrorRecord", "Status2") == "next");
        }
        ::DeleteFileA(path.c_str());
        ::RemoveDirectoryA(path.c_str());
    }
    ErrorLog nowhere(ProgramDirectory() + "no-such-folder\\Error.log");
    // Clean on a path whose folder does not exist creates nothing.
    nowhere.Clean();
    CHECK(::GetFileAttributesA(nowhere.GetPath().c_str()) == INVALID_FILE_ATTRIBUTES);
}

TEST_CASE("a log past 1 MB moves aside to Error.old.log and a new one starts") {
    LogFile file;
    ErrorLog log(file.path);
    CHECK(ErrorLog(ProgramDirectory() + "Error.log").OldPath() == ProgramDirectory() + "Error.old.log");
    ::DeleteFileA(log.OldPath().c_str());
    log.Write("first");
    {
        std::ofstream pad(file.path.c_str(), std::ios::binary | std::ios::app);
        // Appending kRotateSize bytes pushes the file past the limit. The next Write moves it to
        // OldPath and starts a new file at Status1, and numbering continues from there. OldPath
        // puts ".old" before the extension: Error.log becomes Error.old.log.
        pad << "[Pad]\r\nText=" << std::string(ErrorLog::kRotateSize, 'x') << "\r\n";
    }
    log.Write("after the limit");
    CHECK(Read(log.OldPath(), "ErrorRecord", "Status1") == "first");
    CHECK(Read(file.path, "Log", "LogItem") == "1");
    CHECK(Read(file.path, "ErrorRecord", "Status1") == "after the limit");
    log.Write("next");
    CHECK(Read(file.path, "ErrorRecord", "Status2") == "next");
    ::DeleteFileA(log.OldPath().c_str());
}
