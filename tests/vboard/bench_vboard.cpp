// Cost of one I2C transfer through the virtual board's library, next to the
// time the same transfer takes on a real bus at the set speed.
//
//   bench_vboard [calls]
//
// Uses a private board (a state file in the temporary folder) unless
// VBOARD_STATE names one.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "adapter/AtiLibApi.h"
#include "Include/win/Handles.h"

namespace {

// Bit times of one transfer of `bytes` data bytes with a register index:
// start, address, register, (repeated start, address,) data, stop; every
// byte carries an acknowledge bit.
double BusMicroseconds(bool read, unsigned bytes, unsigned speedKhz) {
    double bits = read ? 1 + 9 + 9 + 1 + 9 + 9.0 * bytes + 1 : 1 + 9 + 9 + 9.0 * bytes + 1;
    return bits * 1000.0 / speedKhz;
}

}  // namespace

int main(int argc, char** argv) {
    int calls = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (calls < 1) calls = 1;
    std::string state;
    char buf[MAX_PATH];
    if (GetEnvironmentVariableA("VBOARD_STATE", buf, sizeof buf) == 0) {
        GetTempPathA(sizeof buf, buf);
        state = std::string(buf) + "vboard-bench.dat";
        DeleteFileA(state.c_str());
        SetEnvironmentVariableA("VBOARD_STATE", state.c_str());
    }
    const win::AutoModule lib(LoadLibraryA("atipdlxx.dll"));
    auto i2c = lib ? reinterpret_cast<atilib::WriteAndReadI2CFn>(
                         reinterpret_cast<void*>(GetProcAddress(lib, "ATIDL_WriteAndReadI2C")))
                   : nullptr;
    if (!i2c) {
        std::fprintf(stderr, "bench_vboard: atipdlxx.dll or ATIDL_WriteAndReadI2C not found\n");
        return 1;
    }
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    std::printf("%-28s %12s %18s\n", "transfer (virtual board)", "call (us)", "bus time (us)");
    const unsigned speeds[] = {100, 15};
    int failures = 0;
    for (unsigned speed : speeds) {
        for (int write = 0; write < 2; ++write) {
            uint8_t value = 0x04;
            atilib::I2cRequest r = {sizeof(atilib::I2cRequest),
                                    1,
                                    0x2E,
                                    write ? 0x4Cu : 0x20u,
                                    write ? atilib::kWrite : atilib::kRead,
                                    speed,
                                    1,
                                    &value};
            i2c(0, &r);  // first call opens the board
            LARGE_INTEGER t0, t1;
            QueryPerformanceCounter(&t0);
            for (int i = 0; i < calls; ++i)
                if (i2c(0, &r) != 0) ++failures;
            QueryPerformanceCounter(&t1);
            double us = double(t1.QuadPart - t0.QuadPart) * 1e6 / double(freq.QuadPart) / calls;
            char label[64];
            std::snprintf(label, sizeof label, "%s 1 byte at %u kHz", write ? "write" : "read", speed);
            std::printf("%-28s %12.1f %18.1f\n", label, us, BusMicroseconds(!write, 1, speed));
        }
    }
    std::printf("%d calls each; %d failed\n", calls, failures);
    if (!state.empty()) DeleteFileA(state.c_str());
    return failures ? 1 : 0;
}
