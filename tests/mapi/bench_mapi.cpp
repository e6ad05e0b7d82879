// Prints how long MAPISendMail keeps the caller while the SMTP server accepts
// connections and never answers (the sender delivers on its own thread).
#include <windows.h>

#include <cstdio>
#include <string>

#include "MapiFixture.h"
#include "SmtpSink.h"
#include "mapi/SimpleMapi.h"

using namespace simplemapi;

int main() {
    MapiIniGuard guard;
    // The silent sink holds every connection without answering, so each delivery attempt waits out
    // the full timeout.
    SmtpSink sink(SmtpSink::kSilent);
    if (!sink.Start()) return 1;
    // The third argument sets a 5-second timeout to match the printed message.
    WriteMapiIni(sink.Port(), "alerts@x.test", 5);
    HMODULE library = ::LoadLibraryA((ProgramDirectory() + "MAPI32.DLL").c_str());
    auto send = library
                    ? reinterpret_cast<SendMailFn>(reinterpret_cast<void*>(::GetProcAddress(library, "MAPISendMail")))
                    : nullptr;
    if (!send) return 1;
    RecipDesc r = {0, kTo, const_cast<LPSTR>("VGA Warning"), const_cast<LPSTR>("SMTP:a@x.test"), 0, nullptr};
    Message m = {};
    m.subject = const_cast<LPSTR>("VGA Hardware Alert: bench");
    m.recipCount = 1;
    m.recips = &r;
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    const int kCalls = 200;
    double worst = 0, total = 0;
    for (int i = 0; i < kCalls; ++i) {
        std::string body = "record " + std::to_string(i);
        // body lives until the end of the iteration, so the pointer given to noteText stays valid
        // through the call.
        m.noteText = const_cast<LPSTR>(body.c_str());
        ::QueryPerformanceCounter(&start);
        ULONG result = send(0, 0, &m, kLogonUi, 0);
        ::QueryPerformanceCounter(&end);
        // Any result other than success ends the bench with 1, so no timings are printed for
        // failed calls.
        if (result != kSuccess) return 1;
        // Ticks become microseconds: 10,000 ticks at a frequency of 10,000,000 per second is 1000
        // us.
        double us = 1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
        total += us;
        if (us > worst) worst = us;
    }
    std::printf("MAPISendMail with a hung server (5 s timeout): %d calls, mean %.0f us, longest %.0f us\n", kCalls,
                total / kCalls, worst);
    // Port 0 writes no server, so the mails still queued find no server.
    WriteMapiIni(0);  // nothing left to retry
    auto logoff = reinterpret_cast<LogoffFn>(reinterpret_cast<void*>(::GetProcAddress(library, "MAPILogoff")));
    if (logoff) logoff(0, 0, 0, 0);
    return 0;
}
