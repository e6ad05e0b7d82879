// Worker thread over CreateThread, with a stop event the thread function
// polls. Stop waits a bounded time; a thread that does not end by then is
// terminated so no object outlives its owner's data.
#pragma once

#include <windows.h>

#include "Include/win/Handles.h"

namespace win {

class WorkerThread {
public:
    // The thread's work. It should return soon after self.ShouldStop() (or
    // WaitForStop) turns true. The result becomes the thread's exit code.
    using Func = DWORD (*)(WorkerThread& self, void* param);

    WorkerThread() = default;
    // Stops the thread (bounded wait, then forced) if it still runs.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts `func(*this, param)` at once with the given priority. False when
    // a thread is already running or the thread cannot be created.
    bool Start(Func func, void* param, int priority = THREAD_PRIORITY_NORMAL);

    // Asks the thread to stop; does not wait.
    void RequestStop();
    bool ShouldStop() const;
    // For the thread's loop: sleeps up to `ms` and returns true as soon as a
    // stop was requested (use instead of Sleep).
    bool WaitForStop(DWORD ms) const;

    // RequestStop, then waits at most `timeoutMs` for the thread to end.
    // True when it ended; false when it still runs.
    bool Stop(DWORD timeoutMs);
    // Ends the thread without its cooperation (no cleanup in the thread).
    void Terminate(DWORD exitCode = 0);

    bool IsRunning() const;
    // Exit code once the thread has ended, STILL_ACTIVE while it runs.
    DWORD ExitCode() const;
    HANDLE Handle() const { return thread_.Get(); }
    DWORD Id() const { return id_; }

    // Wait used by the destructor before it terminates the thread.
    static const DWORD kDestructorWaitMs = 2000;

private:
    static DWORD WINAPI Entry(LPVOID self);

    AutoHandle thread_;
    AutoHandle stop_;
    DWORD id_ = 0;
    Func func_ = nullptr;
    void* param_ = nullptr;
};

}  // namespace win
