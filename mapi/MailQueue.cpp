/*
 * Runs the sending queue. Enqueue passes each mail through the digest book and queues it or leaves
 * it held. A worker thread started on demand loops over NextBatch and Deliver, and Flush makes
 * every retry and digest due at once. The waiting list, digests and flags change under m_lock;
 * Deliver runs without it and hands retries back through m_retries. m_empty is reset when work
 * arrives and set when nothing waits or is being sent.
 */
#include "mapi/MailQueue.h"

#include <cstdio>

#include "mapi/DeliveryLog.h"
#include "mapi/ModuleRef.h"
#include "mapi/SmtpClient.h"
#include "mapi/SmtpMessage.h"
#include "mapi/SmtpSettings.h"
#include "Include/win/Handles.h"

namespace {

LONG g_messageCounter = 0;

// Hex system time, process id and an interlocked counter keep ids of two mails in one clock tick
// apart.
std::string MessageId(const std::string& from) {
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%08lX%08lX.%lu.%lu", ft.dwHighDateTime, ft.dwLowDateTime, ::GetCurrentProcessId(),
                  static_cast<unsigned long>(::InterlockedIncrement(&g_messageCounter)));
    return std::string(buf) + "@" + smtpmessage::DomainOf(from);
}

// Date and Message-ID are made on each try, so a retried message carries the time of the try that
// sent it.
std::string MessageText(const SmtpSettings& settings, const OutgoingMail& mail) {
    smtpmessage::Fields fields;
    fields.from = settings.from;
    fields.to = mail.to;
    fields.displayName = mail.name;
    fields.subject = mail.subject;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    fields.date = smtpmessage::FormatDate(now, smtpmessage::LocalBiasMinutes());
    fields.messageId = MessageId(settings.from);
    return smtpmessage::BuildMessage(fields, mail.body);
}

std::string Sent(const OutgoingMail& mail) {
    if (mail.records <= 1) return "sent";
    char text[48];
    std::snprintf(text, sizeof(text), "sent digest of %u", mail.records);
    return text;
}

}  // namespace

DWORD RetryPlan::PauseAfter(unsigned attempts) const {
    DWORD pause = firstPauseMs;
    // Doubles from firstPauseMs up to the cap. With the defaults, tries 1 to 5 pause 30, 60, 120,
    // 240 and 480 s; try 6 reaches 960 s, which is cut to 900 s.
    for (unsigned i = 1; i < attempts && pause < longestPauseMs; ++i) pause *= 2;
    return pause < longestPauseMs ? pause : longestPauseMs;
}

MailQueue::MailQueue(const std::string& settingsBeside, const std::string& logPath)
    : m_settingsBeside(settingsBeside),
      m_logPath(logPath),
      m_wake(::CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      m_empty(::CreateEventA(nullptr, TRUE, TRUE, nullptr)),
      m_workerModule(nullptr),
      m_sending(0),
      m_running(false),
      m_flush(false) {}

void MailQueue::SetRetryPlan(const RetryPlan& plan) {
    const win::Guard lock(m_lock);
    m_plan = plan;
}

bool MailQueue::Enqueue(const OutgoingMail& mail, DWORD minIntervalMs) {
    DWORD now = ::GetTickCount();
    {
        const win::Guard lock(m_lock);
        m_digests.SetInterval(minIntervalMs);
        // False means the mail is held for a digest. It still counts as accepted and takes no
        // queue slot, so kMaxWaiting limits only mails going out now.
        if (m_digests.Add(mail, now)) {
            if (m_waiting.size() >= kMaxWaiting) {
                DeliveryLog(m_logPath).Write(mail.to, "dropped", "sending queue full");
                return false;
            }
            m_waiting.push_back(Pending{mail, now, now, 0});
        }
        ::ResetEvent(m_empty);
        StartWorkerLocked();
    }
    ::SetEvent(m_wake);
    return true;
}

bool MailQueue::Flush(DWORD waitMs) {
    {
        const win::Guard lock(m_lock);
        m_flush = true;
        DWORD now = ::GetTickCount();
        // Retries become due now, and m_flush makes the next TakeDue hand over every held digest
        // whatever its interval.
        for (Pending& p : m_waiting) p.nextTry = now;
        if (m_running) ::ResetEvent(m_empty);
    }
    ::SetEvent(m_wake);
    return ::WaitForSingleObject(m_empty, waitMs) == WAIT_OBJECT_0;
}

void MailQueue::StartWorkerLocked() {
    if (m_running) return;
    // The reference is stored under the lock before the thread exists, which is where ThreadMain
    // reads it.
    win::AutoModule module(ReferenceModuleOf(reinterpret_cast<const void*>(&MailQueue::ThreadMain)));
    m_workerModule = module;
    DWORD id;
    const win::AutoHandle thread(::CreateThread(nullptr, 0, &MailQueue::ThreadMain, this, 0, &id));
    // m_running stays false when the thread cannot be made, so the next Enqueue tries again.
    if (!thread.IsValid()) return;
    module.Release();  // the worker gives it back on its way out
    m_running = true;
}

DWORD WINAPI MailQueue::ThreadMain(LPVOID self) {
    // The reference the starter took is given back on the way out.
    MailQueue* queue = static_cast<MailQueue*>(self);
    HMODULE module;
    {
        const win::Guard lock(queue->m_lock);
        module = queue->m_workerModule;
    }
    queue->Run();
    if (module) ::FreeLibraryAndExitThread(module, 0);
    return 0;
}

void MailQueue::UpdateEmptyLocked() {
    if (m_waiting.empty() && m_sending == 0 && !m_digests.HasWaiting()) ::SetEvent(m_empty);
}

bool MailQueue::NextBatch(std::vector<Pending>& batch, DWORD& sleepMs) {
    const win::Guard lock(m_lock);
    DWORD now = ::GetTickCount();
    for (const OutgoingMail& digest : m_digests.TakeDue(now, m_flush))
        m_waiting.push_back(Pending{digest, now, now, 0});
    m_flush = false;
    sleepMs = m_digests.NextDue(now);
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        // A signed difference keeps this right across a tick wrap. A nextTry of now + 5000 waits
        // 5000; one 1000 ms past gives −1000 and so 0.
        DWORD wait = static_cast<LONG>(it->nextTry - now) > 0 ? it->nextTry - now : 0;
        if (wait == 0) {
            batch.push_back(*it);
            it = m_waiting.erase(it);
        } else {
            if (wait < sleepMs) sleepMs = wait;
            ++it;
        }
    }
    m_sending = static_cast<unsigned>(batch.size());
    if (batch.empty() && m_waiting.empty() && !m_digests.HasWaiting()) {
        // Cleared under the lock Enqueue holds, so a mail added after this starts a new worker.
        m_running = false;
        ::SetEvent(m_empty);
        return false;
    }
    return true;
}

void MailQueue::Run() {
    for (;;) {
        std::vector<Pending> batch;
        DWORD sleepMs = INFINITE;
        if (!NextBatch(batch, sleepMs)) return;
        if (batch.empty()) {
            ::WaitForSingleObject(m_wake, sleepMs);
            continue;
        }
        Deliver(batch);
        const win::Guard lock(m_lock);
        for (Pending& p : m_retries) m_waiting.push_back(p);
        m_retries.clear();
        m_sending = 0;
        UpdateEmptyLocked();
    }
}

void MailQueue::Retry(Pending& pending, const std::string& reply) {
    DeliveryLog log(m_logPath);
    DWORD now = ::GetTickCount();
    ++pending.attempts;
    // The deadline counts from queuedAt: with the defaults, the first failure at least two hours
    // after queuing drops the mail, which is not put back.
    if (now - pending.queuedAt >= m_plan.giveUpAfterMs) {
        char text[64];
        std::snprintf(text, sizeof(text), "given up after %u tries", pending.attempts);
        log.Write(pending.mail.to, text, reply);
        return;
    }
    DWORD pause = m_plan.PauseAfter(pending.attempts);
    pending.nextTry = now + pause;
    char text[64];
    std::snprintf(text, sizeof(text), "not sent, next try in %lu s", static_cast<unsigned long>(pause / 1000));
    log.Write(pending.mail.to, text, reply);
    m_retries.push_back(pending);
}

void MailQueue::Deliver(std::vector<Pending>& batch) {
    DeliveryLog log(m_logPath);
    // Settings are read again for each batch. A settings problem refuses the whole batch with no
    // retry.
    SmtpSettings settings = SmtpSettings::LoadFor(m_settingsBeside);
    std::string problem = settings.Problem();
    if (!problem.empty()) {
        for (Pending& p : batch) log.Write(p.mail.to, "refused", "settings: " + problem);
        return;
    }
    // Numbers the settings could not take as they stood are named with
    // each delivery that went on without them.
    for (const IniProblem& replaced : settings.replaced) log.Write("-", "settings", replaced.Text());
    SmtpClient client(settings);
    if (!client.Open() || !client.Hello()) {
        std::string reply = client.LastReply();
        for (Pending& p : batch) {
            if (client.Refused()) log.Write(p.mail.to, "refused", reply);
            else Retry(p, reply);
        }
        client.Quit();
        return;
    }
    bool connected = true;
    for (Pending& p : batch) {
        if (!connected) {
            Retry(p, "connection lost");
            continue;
        }
        if (client.SendMessage(p.mail.to, MessageText(settings, p.mail))) {
            log.Write(p.mail.to, Sent(p.mail), client.LastReply());
            continue;
        }
        int code = client.LastCode();
        // Codes of 500 and above are final; lower codes, and 0, are retried.
        if (code >= 500) {
            log.Write(p.mail.to, "failed", client.LastReply());
        } else {
            Retry(p, client.LastReply());
        }
        // A code of 0 or a failed reset ends the connection, and every remaining mail in the batch
        // goes to Retry as "connection lost".
        connected = code != 0 && client.Reset();
    }
    client.Quit();
}
