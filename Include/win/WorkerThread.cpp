/*
 * Runs one function on a Win32 thread that polls a manual-reset stop event held by this object.
 * Start creates a fresh event and a suspended thread, and Entry hands the object and parameter
 * back to the function. RequestStop, Stop and the destructor signal the event. The thread reads
 * this object's fields, so the destructor waits kDestructorWaitMs and then terminates a thread
 * that has not ended.
 */
#include "Include/win/WorkerThread.h"

namespace win {

WorkerThread::~WorkerThread() {
    // Stop is false only while the thread still runs after the wait; Terminate then ends it before
    // the handles are closed.
    if (IsRunning() && !Stop(kDestructorWaitMs)) Terminate(0);
}

bool WorkerThread::Start(Func func, void* param, int priority) {
    // IsRunning is false once a thread has ended, so a finished object can start again; the next
    // line releases the old handle.
    if (!func || IsRunning()) return false;
    thread_.Reset();
    // Manual-reset and unsignalled; once set it stays set, so every later ShouldStop and
    // WaitForStop sees it.
    stop_.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!stop_.IsValid()) return false;
    func_ = func;
    param_ = param;
    // Created suspended so the priority is in place before it runs.
    HANDLE h = ::CreateThread(nullptr, 0, &WorkerThread::Entry, this, CREATE_SUSPENDED, &id_);
    if (!h) {
        id_ = 0;
        return false;
    }
    thread_.Reset(h);
    if (priority != THREAD_PRIORITY_NORMAL) ::SetThreadPriority(h, priority);
    ::ResumeThread(h);
    return true;
}

DWORD WINAPI WorkerThread::Entry(LPVOID p) {
    auto* self = static_cast<WorkerThread*>(p);
    return self->func_(*self, self->param_);
}

void WorkerThread::RequestStop() {
    if (stop_.IsValid()) ::SetEvent(stop_);
}

bool WorkerThread::ShouldStop() const { return stop_.IsValid() && ::WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0; }

bool WorkerThread::WaitForStop(DWORD ms) const {
    if (!stop_.IsValid()) {
        ::Sleep(ms);
        return false;
    }
    return ::WaitForSingleObject(stop_, ms) == WAIT_OBJECT_0;
}

bool WorkerThread::Stop(DWORD timeoutMs) {
    if (!thread_.IsValid()) return true;
    RequestStop();
    return ::WaitForSingleObject(thread_, timeoutMs) == WAIT_OBJECT_0;
}

void WorkerThread::Terminate(DWORD exitCode) {
    if (!IsRunning()) return;
    ::TerminateThread(thread_, exitCode);
    // TerminateThread returns before the thread is gone; give it a moment.
    ::WaitForSingleObject(thread_, 1000);
}

bool WorkerThread::IsRunning() const { return thread_.IsValid() && ::WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT; }

DWORD WorkerThread::ExitCode() const {
    DWORD code = 0;
    if (!thread_.IsValid() || !::GetExitCodeThread(thread_, &code)) return 0;
    return code;
}

}  // namespace win
