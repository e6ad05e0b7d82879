// Keeps floods of one alert down to a digest. The first message of a subject
// to a recipient goes out at once; further messages with the same subject to
// that recipient within the interval are collected and go out as one digest
// when the interval ends, every record in order. A new interval starts with
// each mail sent. Times are tick counts in milliseconds (wrap-around safe).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct OutgoingMail {
    std::string to;    // checked address
    std::string name;  // display name
    std::string subject;
    std::string body;
    unsigned records = 1;  // messages this mail stands for
};

class DigestBook {
public:
    // Records listed in one digest; more are counted, not listed.
    static const size_t kMaxListed = 200;

    explicit DigestBook(DWORD intervalMs = 600000) : m_interval(intervalMs) {}
    void SetInterval(DWORD intervalMs) { m_interval = intervalMs; }

    // True when `mail` goes out now; false when it waits for a digest.
    bool Add(const OutgoingMail& mail, DWORD now);
    // The digests whose interval has ended by `now`; every waiting one when
    // `all` (for a flush).
    std::vector<OutgoingMail> TakeDue(DWORD now, bool all);
    // Milliseconds until the next digest is due; INFINITE with none waiting.
    DWORD NextDue(DWORD now) const;
    bool HasWaiting() const;

    // Text of the digest of `bodies` (and `unlisted` more) with `subject`.
    static OutgoingMail MakeDigest(const OutgoingMail& first, const std::vector<std::string>& bodies,
                                   unsigned unlisted);

private:
    struct Entry {
        std::string key;      // recipient (any case) and subject
        OutgoingMail sample;  // recipient, name and subject of the waiting ones
        DWORD lastSent;
        std::vector<std::string> bodies;
        unsigned unlisted = 0;
    };
    static std::string Key(const OutgoingMail& mail);

    DWORD m_interval;
    std::vector<Entry> m_entries;
};
