// Cost of one I2C transfer through AtiPdl and the virtual board's library,
// next to a direct call of the library and the time the transfer would take
// on the bus itself.
//
//   bench_atipdl.exe [speed [count [transfers]]]
//
// Bus time assumption: the speed value is the bus clock in kHz, and a
// transfer of `count` data bytes moves (1 + 2 + count) bytes of 9 bits each
// (device address, register, repeated address, data; 8 bits plus the
// acknowledge bit). The board state goes to a file of its own in the
// temporary folder unless VBOARD_STATE names one.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "adapter/AtiPdl.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    const int speed = argc > 1 ? std::atoi(argv[1]) : 100;
    const int count = argc > 2 ? std::atoi(argv[2]) : 1;
    const int transfers = argc > 3 ? std::atoi(argv[3]) : 1000;
    if (speed < 1 || speed > 100 || count < 1 || count > 255 || transfers < 1) {
        std::fprintf(stderr, "usage: bench_atipdl [speed 1..100 [count 1..255 [transfers]]]\n");
        return 2;
    }
    char state[MAX_PATH];
    if (GetEnvironmentVariableA("VBOARD_STATE", state, sizeof(state)) == 0) {
        char dir[MAX_PATH];
        GetTempPathA(sizeof(dir), dir);
        std::snprintf(state, sizeof(state), "%sbench_atipdl_board.dat", dir);
        SetEnvironmentVariableA("VBOARD_STATE", state);
    }

    AtiPdl port;
    if (!port.Open() || port.Library().writeAndReadI2C == nullptr) {
        std::fprintf(stderr, "bench_atipdl: atipdlxx.dll with ATIDL_WriteAndReadI2C not found\n");
        return 1;
    }
    port.SetSpeed(uint8_t(speed));
    const uint8_t address = 0x2E;
    std::vector<uint8_t> buffer(size_t(count), 0);
    if (!port.Read(address, 0x20, uint8_t(count), buffer.data())) {
        std::fprintf(stderr, "bench_atipdl: the board refused a read\n");
        return 1;
    }

    // Each figure is the best of several rounds, the three kinds taking turns,
    // so that warm-up and noise of the host weigh little.
    LARGE_INTEGER frequency, t0, t1;
    QueryPerformanceFrequency(&frequency);
    auto perTransferUs = [&](auto&& transfer) {
        QueryPerformanceCounter(&t0);
        for (int i = 0; i < transfers; ++i) transfer();
        QueryPerformanceCounter(&t1);
        return Seconds(t0, t1, frequency) * 1e6 / transfers;
    };
    const atilib::WriteAndReadI2CFn library = port.Library().writeAndReadI2C;
    double readUs = 1e30, writeUs = 1e30, directUs = 1e30;
    for (int round = 0; round < 5; ++round) {
        directUs = std::min(directUs, perTransferUs([&] {
                                atilib::I2cRequest request = {sizeof(atilib::I2cRequest),
                                                              1,
                                                              address,
                                                              0x20,
                                                              atilib::kRead,
                                                              uint32_t(speed),
                                                              uint32_t(count),
                                                              buffer.data()};
                                library(0, &request);
                            }));
        readUs = std::min(readUs, perTransferUs([&] { port.Read(address, 0x20, uint8_t(count), buffer.data()); }));
        writeUs = std::min(writeUs, perTransferUs([&] { port.Write(address, 0x39, uint8_t(count), buffer.data()); }));
    }
    const int bits = (1 + 2 + count) * 9;
    const double busUs = bits * 1000.0 / speed;

    std::printf("AtiPdl transfer through the virtual board: %d byte(s), speed %d, best of 5 x %d transfers\n", count,
                speed, transfers);
    std::printf("  Read                 %10.2f us per transfer\n", readUs);
    std::printf("  Write                %10.2f us per transfer\n", writeUs);
    std::printf("  direct library call  %10.2f us per transfer (the port's own share: %.2f us)\n", directUs,
                readUs - directUs);
    std::printf("  bus time at %d kHz   %10.2f us per transfer ((1+2+%d) bytes x 9 bits)\n", speed, busUs, count);
    return 0;
}
