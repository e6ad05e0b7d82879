// CheckDisplayCard of CardProbe.dll, called as an outside caller would: the
// library loaded by name, the export found by its plain name and called with
// the caller cleaning up the stack. Each suite expects the virtual board of
// its name (installed by e2e_cardprobe.sh through the Wine harness).
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Files.h"
#include "Include/win/Handles.h"

namespace {

typedef int32_t(__cdecl* CheckDisplayCardFn)(const char*);

// Calls the export; on x86 also reports how far the stack pointer moved over
// a cdecl call (push, call, caller's pop): 0 when the callee left the stack
// to the caller.
int32_t Call(CheckDisplayCardFn fn, const char* path, int32_t* stackMoved) {
#if defined(__i386__)
    int32_t result, moved;
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "pushl %%ebx\n\t"
        "call *%%esi\n\t"
        "addl $4, %%esp\n\t"
        "movl %%esp, %%ecx\n\t"
        "subl %%edi, %%ecx\n\t"
        "movl %%edi, %%esp\n\t"
        : "=a"(result), "=c"(moved)
        : "b"(path), "S"(fn)
        : "edi", "edx", "memory", "cc");
    *stackMoved = moved;
    return result;
#else
    *stackMoved = 0;
    return fn(path);
#endif
}

class Probe {
public:
    Probe() : module(LoadLibraryA("CardProbe.dll")) {
        REQUIRE(module.IsValid());
        fn = reinterpret_cast<CheckDisplayCardFn>(reinterpret_cast<void*>(GetProcAddress(module, "CheckDisplayCard")));
        REQUIRE(reinterpret_cast<void*>(fn) != nullptr);
    }
    int32_t Check(const char* path) {
        int32_t moved = -1;
        const int32_t result = Call(fn, path, &moved);
        CHECK(moved == 0);
        return result;
    }

private:
    win::AutoModule module;
    CheckDisplayCardFn fn = nullptr;
};

// A table file of (kind, subsystem id) entries in the temporary folder.
class Table {
public:
    explicit Table(const std::vector<std::pair<uint16_t, uint16_t>>& entries) {
        char dir[MAX_PATH], name[MAX_PATH];
        GetTempPathA(sizeof(dir), dir);
        GetTempFileNameA(dir, "cpt", 0, name);
        path = name;
        std::vector<uint8_t> b = {uint8_t(entries.size()), uint8_t(entries.size() >> 8)};
        for (const auto& e : entries)
            for (uint16_t v : {e.first, e.second}) {
                b.push_back(uint8_t(v));
                b.push_back(uint8_t(v >> 8));
            }
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    ~Table() { DeleteFileA(path.c_str()); }
    const char* Path() const { return path.c_str(); }

private:
    std::string path;
};

}  // namespace

TEST_SUITE("ati") {
    TEST_CASE("each kind of the board's entry") {
        Probe probe;
        const struct {
            uint16_t kind;
            int32_t result;
        } cases[] = {{0, 2}, {1, 1}, {2, 1}, {3, 3}, {4, 0}, {0xFFFF, 0}};
        for (const auto& c : cases) {
            CAPTURE(c.kind);
            Table table({{1, 0x0001}, {c.kind, 0x0002}, {1, 0x0003}});
            CHECK(probe.Check(table.Path()) == c.result);
        }
    }

    TEST_CASE("the first of duplicate entries decides") {
        Probe probe;
        Table table({{3, 0x0002}, {1, 0x0002}});
        CHECK(probe.Check(table.Path()) == 3);
        Table other({{4, 0x0002}, {0, 0x0002}});
        CHECK(probe.Check(other.Path()) == 0);
    }

    TEST_CASE("board not listed, table missing, no path") {
        Probe probe;
        Table table({{1, 0x0020}, {1, 0x0200}, {1, 0x2000}});
        CHECK(probe.Check(table.Path()) == 0);
        Table empty({});
        CHECK(probe.Check(empty.Path()) == 0);
        CHECK(probe.Check("C:\\no such folder\\ravn.sys") == 0);
        CHECK(probe.Check("") == 0);
        CHECK(probe.Check(nullptr) == 0);
    }

    TEST_CASE("shipped table") {
        Probe probe;
        const std::string path = testsupport::TestFolder() + "ravn.sys";
        CHECK(probe.Check(path.c_str()) == 1);
    }
}

TEST_SUITE("nvidia") {
    TEST_CASE("an NVIDIA card gives 0 even when listed") {
        Probe probe;
        for (uint16_t kind : {0, 1, 2, 3}) {
            CAPTURE(kind);
            Table table({{kind, 0x0002}});
            CHECK(probe.Check(table.Path()) == 0);
        }
    }
}

TEST_SUITE("othermaker") {
    TEST_CASE("the subsystem vendor is not examined") {
        Probe probe;
        Table table({{3, 0x0002}});
        CHECK(probe.Check(table.Path()) == 3);
    }
}
