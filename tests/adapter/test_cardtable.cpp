// Look-ups in the supported-card table file.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "adapter/CardTable.h"
#include "Include/base/ProgramDirectory.h"

namespace {

// A table file in the temporary folder, removed again with the object.
class TableFile {
public:
    // GetTempFileNameA makes a new empty file under a unique name; it is then rewritten with the
    // bytes, so an empty vector leaves a zero-length file.
    explicit TableFile(const std::vector<uint8_t>& bytes) {
        char dir[MAX_PATH];
        GetTempPathA(sizeof(dir), dir);
        char name[MAX_PATH];
        GetTempFileNameA(dir, "rvn", 0, name);
        path = name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ~TableFile() { DeleteFileA(path.c_str()); }
    std::string path;
};

// count, then (kind, id) pairs, 16-bit little-endian.
std::vector<uint8_t> Table(uint16_t count, const std::vector<std::pair<uint16_t, uint16_t>>& entries) {
    // The count is written as given, not from entries.size(), so a table can claim more or fewer
    // entries than it holds; e.g. Table(1, {{1, 0x0002}}) gives 01 00 01 00 02 00.
    std::vector<uint8_t> b = {uint8_t(count), uint8_t(count >> 8)};
    for (const auto& e : entries) {
        b.push_back(uint8_t(e.first));
        b.push_back(uint8_t(e.first >> 8));
        b.push_back(uint8_t(e.second));
        b.push_back(uint8_t(e.second >> 8));
    }
    return b;
}

}  // namespace

TEST_CASE("card table look-ups") {
    TableFile table(Table(4, {{1, 0x0002}, {3, 0x00A1}, {2, 0x1E2D}, {0, 0xFFFF}}));
    struct Case {
        const char* id;
        bool found;
        uint16_t kind;
    };
    // An id matches only as exactly four hex digits, in either case: "2", "02", "00002" and "
    // 0002" all miss the entry 0x0002.
    const Case cases[] = {
        {"0002", true, 1},   {"00a1", true, 3},  {"00A1", true, 3}, {"1e2d", true, 2},
        {"FFFF", true, 0},   {"2", false, 0},    {"02", false, 0},  {"00002", false, 0},
        {" 0002", false, 0}, {"0003", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        const CardTableEntry e = FindCard(table.path, c.id);
        CHECK(e.found == c.found);
        // A missed look-up reports kind 0, so the kind is compared only for found entries.
        if (c.found) CHECK(e.kind == c.kind);
    }
}

TEST_CASE("card table: the first of duplicate entries decides") {
    // Three entries share id 0x0002; kind 2 is returned, so the search stops at the first match.
    TableFile table(Table(3, {{2, 0x0002}, {1, 0x0002}, {3, 0x0002}}));
    const CardTableEntry e = FindCard(table.path, "0002");
    CHECK(e.found);
    CHECK(e.kind == 2);
}

TEST_CASE("card table: short, empty and missing files") {
    SUBCASE("missing file") { CHECK_FALSE(FindCard("C:\\no such folder\\ravn.sys", "0002").found); }
    SUBCASE("empty file") {
        TableFile table({});
        CHECK_FALSE(FindCard(table.path, "0002").found);
    }
    SUBCASE("one byte") {
        TableFile table({1});
        CHECK_FALSE(FindCard(table.path, "0002").found);
    }
    SUBCASE("count only") {
        TableFile table(Table(1, {}));
        CHECK_FALSE(FindCard(table.path, "0000").found);
    }
    // The count alone decides how many entries are read; with 0 the entry that follows is never
    // looked at.
    SUBCASE("count 0 hides the entries") {
        TableFile table(Table(0, {{1, 0x0002}}));
        CHECK_FALSE(FindCard(table.path, "0002").found);
    }
    // The count claims 5 but the file holds 2: both are found, and "0000" is not matched against
    // the zeros a read past the end would give.
    SUBCASE("count beyond the file's end") {
        TableFile table(Table(5, {{1, 0x0002}, {2, 0x0003}}));
        CHECK(FindCard(table.path, "0003").found);
        CHECK_FALSE(FindCard(table.path, "0000").found);  // nothing read past the end
    }
    // The trailing kind 3 has no id bytes, so it forms no entry that could match "0000".
    SUBCASE("entry cut after its kind") {
        std::vector<uint8_t> bytes = Table(2, {{1, 0x0002}});
        bytes.push_back(3);
        bytes.push_back(0);
        TableFile table(bytes);
        CHECK(FindCard(table.path, "0002").found);
        CHECK_FALSE(FindCard(table.path, "0000").found);
    }
    SUBCASE("bytes after the last entry are ignored") {
        std::vector<uint8_t> bytes = Table(1, {{1, 0x0002}});
        // These bytes form a second entry (kind 2, id 0x0005), but the count of 1 stops the search
        // before it.
        for (uint8_t b : {0x02, 0x00, 0x05, 0x00}) bytes.push_back(b);
        TableFile table(bytes);
        CHECK_FALSE(FindCard(table.path, "0005").found);
    }
}

// The table installed next to the program must list the board's subsystem 0002 as kind 1 and 0003
// as kind 2.
TEST_CASE("shipped table lists the virtual board") {
    const CardTableEntry e = FindCard(ProgramDirectory() + "ravn.sys", "0002");
    CHECK(e.found);
    CHECK(e.kind == 1);
    CHECK(FindCard(ProgramDirectory() + "ravn.sys", "0003").kind == 2);
}
