// Benchmark of the refresh cycle on the virtual board (frozen, so that the
// steady state holds): bus transfers per cycle, program time per cycle and
// the time the transfers take on the bus at the configured speed; then the
// transfers per cycle again while a client scrapes the published readings
// as fast as it can (a scrape must add none).
//
//   bench_monitor.exe [cycles]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "Tacmon/metrics/MetricsPublisher.h"
#include "VgaRig.h"
#include "Include/win/Handles.h"

using namespace vgatest;

namespace {

double Now() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Clock cycles of one single-byte register transfer on I2C, start, stop
// and acknowledge bits included: a read addresses the device twice
// (write the register index, repeated start, read the byte).
const double kReadClocks = 1 + 9 + 9 + 1 + 9 + 9 + 1;
const double kWriteClocks = 1 + 9 + 9 + 9 + 1;

const unsigned kScrapePort = 19184;

struct Scraper {
    volatile LONG stop = 0;
    volatile LONG scrapes = 0;
};

// Fetches /metrics over and over until told to stop.
DWORD WINAPI Scrape(LPVOID param) {
    Scraper& s = *static_cast<Scraper*>(param);
    char buffer[4096];
    while (!s.stop) {
        const win::AutoSocket c(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = ::htons(kScrapePort);
        a.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        if (::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0) {
            const char request[] = "GET /metrics HTTP/1.1\r\n\r\n";
            ::send(c, request, sizeof(request) - 1, 0);
            int total = 0, n;
            while ((n = ::recv(c, buffer, sizeof(buffer), 0)) > 0) total += n;
            if (total > 0) ::InterlockedIncrement(&s.scrapes);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int cycles = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (cycles < 1) cycles = 1;

    Rig rig("bench");
    VgaMonitor& mon = rig.Loaded();
    if (!rig.loaded) {
        std::fprintf(stderr, "bench: the monitor did not load\n");
        return 1;
    }
    mon.Update();  // first cycle: presence test and the fan's first zone
    const int speed = mon.GetItem(0)->GetSpeed() > 100 ? 100 : mon.GetItem(0)->GetSpeed();

    rig.rec->Clear();
    rig.rec->innerSeconds = 0.0;
    const double start = Now();
    for (int i = 0; i < cycles; ++i) mon.Update();
    const double total = Now() - start;

    const double reads = static_cast<double>(rig.rec->Reads()) / cycles;
    const double writes = static_cast<double>(rig.rec->Writes()) / cycles;
    const double libraryUs = rig.rec->innerSeconds / cycles * 1e6;
    const double programUs = (total - rig.rec->innerSeconds) / cycles * 1e6;
    const double busUs = speed > 0 ? (reads * kReadClocks + writes * kWriteClocks) / (speed * 1000.0) * 1e6 : 0.0;

    int enabled = 0;
    for (int i = 0; i < VgaMonitor::kItems; ++i) enabled += mon.GetItem(i)->IsEnabled() ? 1 : 0;

    std::printf("monitor refresh benchmark: %d cycles, %d enabled items, bus speed %d kHz\n", cycles, enabled, speed);
    std::printf("  bus transfers per cycle:   %.2f reads, %.2f writes\n", reads, writes);
    std::printf("  program time per cycle:    %.2f us (library and virtual board excluded)\n", programUs);
    std::printf("  library time per cycle:    %.2f us (virtual board, for information)\n", libraryUs);
    std::printf("  bus time per cycle:        %.2f us at %d kHz\n", busUs, speed);
    if (busUs > 0) std::printf("  program time / bus time:   %.3f %%\n", programUs / busUs * 100.0);
    const bool steady = reads == enabled && writes == 0;
    std::printf("  steady state:              %s\n", steady ? "one read per enabled item, no writes" : "NOT MET");

    // The same cycles with the readings published after each one and a
    // client scraping them all the while.
    WSADATA wsa;
    ::WSAStartup(MAKEWORD(2, 0), &wsa);
    MetricsPublisher publisher;
    MetricsStore store;
    MetricsServer server(store);
    int error = 0;
    bool scrapedSteady = true;
    if (server.Start(kScrapePort, false, AllowList(), error) != MetricsServer::kStarted) {
        std::printf("  with a scraper running:    not measured (port %u: error %d)\n", kScrapePort, error);
    } else {
        Scraper scraper;
        const win::AutoHandle thread(::CreateThread(nullptr, 0, &Scrape, &scraper, 0, nullptr));
        rig.rec->Clear();
        for (int i = 0; i < cycles; ++i) {
            mon.Update();
            store.Publish(publisher.Snapshot(mon, "Video Card Normal", true, 275, 270));
        }
        const double scrapedReads = static_cast<double>(rig.rec->Reads()) / cycles;
        const double scrapedWrites = static_cast<double>(rig.rec->Writes()) / cycles;
        ::InterlockedExchange(&scraper.stop, 1);
        ::WaitForSingleObject(thread, 10000);
        server.Stop();
        std::printf("  with a scraper running:    %.2f reads, %.2f writes per cycle (%ld scrapes)\n", scrapedReads,
                    scrapedWrites, static_cast<long>(scraper.scrapes));
        scrapedSteady = scrapedReads == reads && scrapedWrites == writes;
    }
    ::WSACleanup();
    return steady && scrapedSteady ? 0 : 2;
}
