// Worker threads: start, cooperative stop with a bounded wait, forced end.
#include <doctest/doctest.h>

#include "Include/win/WorkerThread.h"
#include "Include/win/Handles.h"

namespace {

// State shared between a test and its worker thread. `rounds` is incremented with interlocked
// calls. `started` is a manual-reset event the worker sets once it runs. `owner` is declared
// first, so the event exists before `started` copies its handle.
struct Loop {
    volatile LONG rounds = 0;
    win::AutoHandle owner{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    // Borrowed: `owner` closes this handle.
    HANDLE started = owner.Get();
};

// Polls the stop request like a beeper loop would.
DWORD Cooperative(win::WorkerThread& self, void* param) {
    auto* loop = static_cast<Loop*>(param);
    ::SetEvent(loop->started);
    while (!self.WaitForStop(5)) ::InterlockedIncrement(&loop->rounds);
    // The thread's return value, read back through ExitCode() after Stop.
    return 17;
}

// Never looks at the stop request.
DWORD Stubborn(win::WorkerThread&, void* param) {
    // Never returns, so only Terminate or the destructor can end it.
    auto* loop = static_cast<Loop*>(param);
    ::SetEvent(loop->started);
    for (;;) {
        ::InterlockedIncrement(&loop->rounds);
        ::Sleep(5);
    }
}

}  // namespace

TEST_CASE("a cooperative thread stops on request and passes on its exit code") {
    Loop loop;
    win::WorkerThread thread;
    REQUIRE(thread.Start(&Cooperative, &loop));
    // Waits until the worker runs, so the checks below see a live thread.
    REQUIRE(::WaitForSingleObject(loop.started, 10000) == WAIT_OBJECT_0);
    CHECK(thread.IsRunning());
    CHECK(thread.ExitCode() == STILL_ACTIVE);
    CHECK(thread.Id() != 0);
    // A second Start on a running object is refused.
    CHECK_FALSE(thread.Start(&Cooperative, &loop));  // one at a time
    CHECK_FALSE(thread.ShouldStop());

    // The worker's WaitForStop returns true within 5 ms of the request, well inside the 10 s
    // bound.
    CHECK(thread.Stop(10000));
    CHECK_FALSE(thread.IsRunning());
    CHECK(thread.ExitCode() == 17);

    SUBCASE("and can be started again") {
        ::ResetEvent(loop.started);
        REQUIRE(thread.Start(&Cooperative, &loop, THREAD_PRIORITY_BELOW_NORMAL));
        REQUIRE(::WaitForSingleObject(loop.started, 10000) == WAIT_OBJECT_0);
        CHECK(::GetThreadPriority(thread.Handle()) == THREAD_PRIORITY_BELOW_NORMAL);
        CHECK(thread.Stop(10000));
    }
}

TEST_CASE("a thread that ignores the request is reported and can be ended") {
    Loop loop;
    win::WorkerThread thread;
    REQUIRE(thread.Start(&Stubborn, &loop));
    REQUIRE(::WaitForSingleObject(loop.started, 10000) == WAIT_OBJECT_0);
    // Stubborn never checks the request, so a 50 ms wait fails and the thread stays alive.
    CHECK_FALSE(thread.Stop(50));
    CHECK(thread.IsRunning());
    // The value passed becomes the exit code.
    thread.Terminate(3);
    CHECK_FALSE(thread.IsRunning());
    CHECK(thread.ExitCode() == 3);
}

TEST_CASE("the destructor ends a running thread") {
    Loop loop;
    HANDLE handle = nullptr;
    {
        win::WorkerThread thread;
        REQUIRE(thread.Start(&Stubborn, &loop));
        REQUIRE(::WaitForSingleObject(loop.started, 10000) == WAIT_OBJECT_0);
        // A duplicate with SYNCHRONIZE access outlives the wrapper's own handle, so the thread's
        // end can still be waited on.
        REQUIRE(::DuplicateHandle(::GetCurrentProcess(), thread.Handle(), ::GetCurrentProcess(), &handle, SYNCHRONIZE,
                                  FALSE, 0));
    }
    const win::AutoHandle owned(handle);
    // Signalled at once: the destructor ended the thread before returning.
    CHECK(::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0);
}

TEST_CASE("a thread object without a thread") {
    win::WorkerThread thread;
    CHECK_FALSE(thread.IsRunning());
    // With no thread, Stop succeeds at once, Terminate does nothing, and Start without a function
    // fails.
    CHECK(thread.Stop(0));
    thread.Terminate();
    CHECK_FALSE(thread.Start(nullptr, nullptr));
    CHECK_FALSE(thread.ShouldStop());
}
