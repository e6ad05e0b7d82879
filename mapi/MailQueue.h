// The sending queue of the mail library. Callers only hand messages over; one
// worker thread delivers them, one connection per batch, and lives while
// anything waits (messages, retries or digests). It keeps the module that
// holds it loaded until it ends. Failed deliveries are tried again after
// growing pauses for a bounded time, then given up; every outcome goes to the
// delivery log.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "Include/win/Lock.h"
#include "mapi/DigestBook.h"

struct RetryPlan {
    DWORD firstPauseMs = 30 * 1000;
    DWORD longestPauseMs = 15 * 60 * 1000;
    DWORD giveUpAfterMs = 2 * 60 * 60 * 1000;
    // The pause after the `attempts`-th failed try (1, 2, ...).
    DWORD PauseAfter(unsigned attempts) const;
};

class MailQueue {
public:
    // Messages waiting at most; more are refused (and logged).
    static const size_t kMaxWaiting = 500;

    // `settingsBeside`: MAPI32.ini beside the library (the user's own copy
    // wins, see SmtpSettings); `logPath`: the delivery log.
    MailQueue(const std::string& settingsBeside, const std::string& logPath);

    // Hands one message over (through the digest rule with `minIntervalMs`);
    // false when the queue is full.
    bool Enqueue(const OutgoingMail& mail, DWORD minIntervalMs);
    // Sends what waits now (digests and retries included) and waits up to
    // `waitMs` for the queue to empty; true when it did.
    bool Flush(DWORD waitMs);
    void SetRetryPlan(const RetryPlan& plan);
    const std::string& LogPath() const { return m_logPath; }

private:
    MailQueue(const MailQueue&) = delete;
    MailQueue& operator=(const MailQueue&) = delete;

    struct Pending {
        OutgoingMail mail;
        DWORD queuedAt;
        DWORD nextTry;
        unsigned attempts;
    };

    static DWORD WINAPI ThreadMain(LPVOID self);
    void Run();
    // Takes what is due, or says how long to sleep; false when nothing waits.
    bool NextBatch(std::vector<Pending>& batch, DWORD& sleepMs);
    void Deliver(std::vector<Pending>& batch);
    void Retry(Pending& pending, const std::string& reply);
    void StartWorkerLocked();
    void UpdateEmptyLocked();

    std::string m_settingsBeside;
    std::string m_logPath;
    win::CriticalSection m_lock;
    HANDLE m_wake;   // auto-reset: something new or a flush
    HANDLE m_empty;  // manual-reset: nothing waits and nothing is being sent
    std::deque<Pending> m_waiting;
    std::vector<Pending> m_retries;  // failed in the batch being sent
    DigestBook m_digests;
    RetryPlan m_plan;
    HMODULE m_workerModule;  // referenced for the worker that runs
    unsigned m_sending;
    bool m_running;
    bool m_flush;
};
