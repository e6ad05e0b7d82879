/*
 * Applies the digest rule per recipient and subject. Add sends a mail at once or holds its body.
 * TakeDue turns held bodies into digest mails once an entry's interval has run. NextDue says how
 * long the caller may sleep. Elapsed times come from unsigned tick subtraction, which stays right
 * across a counter wrap.
 */
#include "mapi/DigestBook.h"

#include <cstdio>

// Only ASCII A–Z in the address are lowered and the subject keeps its case, so "Ops@X" and "ops@x"
// share an entry while "Disk" and "disk" do not.
std::string DigestBook::Key(const OutgoingMail& mail) {
    std::string key = mail.to;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key + '\n' + mail.subject;
}

bool DigestBook::Add(const OutgoingMail& mail, DWORD now) {
    // An interval of 0 turns digests off: every mail goes out and nothing is recorded.
    if (m_interval == 0) return true;
    std::string key = Key(mail);
    for (Entry& e : m_entries) {
        if (e.key != key) continue;
        // With nothing held and the interval over, the mail goes out and restarts the interval.
        // For example, with 600000 ms after a send at 1000, a mail at 601000 goes out and one at
        // 5000 is held.
        if (e.bodies.empty() && e.unlisted == 0 && now - e.lastSent >= m_interval) {
            e.lastSent = now;
            return true;
        }
        if (e.bodies.size() < kMaxListed) e.bodies.push_back(mail.body);
        else ++e.unlisted;
        return false;
    }
    // Entries whose interval ended with nothing waiting are of no more use.
    for (size_t i = m_entries.size(); i-- > 0;) {
        const Entry& e = m_entries[i];
        if (e.bodies.empty() && e.unlisted == 0 && now - e.lastSent >= m_interval)
            m_entries.erase(m_entries.begin() + static_cast<long>(i));
    }
    Entry e;
    e.key = key;
    e.sample = mail;
    e.sample.body.clear();
    e.lastSent = now;
    m_entries.push_back(e);
    return true;
}

std::vector<OutgoingMail> DigestBook::TakeDue(DWORD now, bool all) {
    std::vector<OutgoingMail> due;
    for (Entry& e : m_entries) {
        if (e.bodies.empty() && e.unlisted == 0) continue;
        if (!all && now - e.lastSent < m_interval) continue;
        due.push_back(MakeDigest(e.sample, e.bodies, e.unlisted));
        e.bodies.clear();
        e.unlisted = 0;
        // Sending a digest restarts the interval, so later mails are held for a full interval
        // again.
        e.lastSent = now;
    }
    return due;
}

DWORD DigestBook::NextDue(DWORD now) const {
    DWORD next = INFINITE;
    for (const Entry& e : m_entries) {
        if (e.bodies.empty() && e.unlisted == 0) continue;
        DWORD elapsed = now - e.lastSent;
        DWORD left = elapsed >= m_interval ? 0 : m_interval - elapsed;
        if (left < next) next = left;
    }
    return next;
}

bool DigestBook::HasWaiting() const {
    for (const Entry& e : m_entries)
        if (!e.bodies.empty() || e.unlisted) return true;
    return false;
}

OutgoingMail DigestBook::MakeDigest(const OutgoingMail& first, const std::vector<std::string>& bodies,
                                    unsigned unlisted) {
    OutgoingMail digest = first;
    // For example, 200 listed bodies plus 5 unlisted give " (digest of 205)" and records 205.
    unsigned count = static_cast<unsigned>(bodies.size()) + unlisted;
    digest.records = count;
    char line[160];
    std::snprintf(line, sizeof(line), " (digest of %u)", count);
    digest.subject = first.subject + line;
    std::snprintf(line, sizeof(line), "%u more messages with this subject since the last mail, oldest first:\r\n",
                  count);
    digest.body = line;
    for (const std::string& body : bodies) {
        digest.body += "\r\n" + body;
        if (body.empty() || body[body.size() - 1] != '\n') digest.body += "\r\n";
    }
    if (unlisted) {
        std::snprintf(line, sizeof(line), "\r\n... and %u more not listed.\r\n", unlisted);
        digest.body += line;
    }
    return digest;
}
