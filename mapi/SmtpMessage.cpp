/*
 * Pure string helpers that turn checked addresses, a subject, a display name and a body into the
 * text sent after DATA, and build the Date header from local time and time zone. BuildMessage ties
 * them together: it cleans the header values, picks the charset by whether any byte is above 0x7F,
 * and appends the body in the form BodyForData gives.
 */
#include "mapi/SmtpMessage.h"

#include <cstdio>

#include "Include/base/Text.h"

namespace smtpmessage {

// Compares only the first five characters, ignoring case and independent of locale, so both
// "smtp:a@b" and "SMTP:a@b" give "a@b".
std::string StripSmtpPrefix(const std::string& address) {
    if (address.size() >= 5 &&
        ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, address.c_str(), 5, "SMTP:", 5) == CSTR_EQUAL)
        return address.substr(5);
    return address;
}

std::string Trim(const std::string& text) { return str::Trim(text, " \t"); }

// Rejects over 254 bytes, any blank or control byte, and any character that could close or break a
// "<...>" or quoted context. It then requires exactly one '@' with text on both sides, so "@b",
// "a@" and "a@b@c" all fail.
bool IsValidAddress(const std::string& address) {
    if (address.empty() || address.size() > 254) return false;
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == '"' || c == '\\') return false;
    }
    size_t at = address.find('@');
    return at != std::string::npos && at > 0 && at + 1 < address.size() &&
           address.find('@', at + 1) == std::string::npos;
}

// The length stays the same; a CR or LF in a subject becomes a blank, so it cannot start a new
// header line.
std::string CleanHeaderText(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = ' ';
    }
    return out;
}

std::string QuoteDisplayName(const std::string& name) {
    std::string out = "\"";
    for (char c : CleanHeaderText(name)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Turns CR, LF and CRLF each into one CRLF and doubles a dot at the start of a line, because a
// line of just "." ends DATA. "a\n.b" gives "a\r\n..b\r\n". An empty body gives one CRLF, and a
// body already ending in a line break gets no second one.
std::string BodyForData(const std::string& body) {
    std::string out;
    out.reserve(body.size() + 16);
    bool lineStart = true;
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '\r' || c == '\n') {
            // CR followed by LF is one line end, so the LF is skipped; "\r\r\n" gives two line
            // ends.
            if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
            out += "\r\n";
            lineStart = true;
            continue;
        }
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = false;
    }
    if (!lineStart || out.empty()) out += "\r\n";
    return out;
}

// Recomputes the day of the week by converting to FILETIME and back. If that conversion fails, the
// fields are used as given, with an out-of-range month or weekday index replaced by 0. The offset
// prints as sign, hours and minutes: -330 gives "-0530".
std::string FormatDate(const SYSTEMTIME& local, int biasMinutes) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The day of the week from the date itself.
    SYSTEMTIME t = local;
    FILETIME ft;
    if (::SystemTimeToFileTime(&t, &ft)) ::FileTimeToSystemTime(&ft, &t);
    unsigned month = (t.wMonth >= 1 && t.wMonth <= 12) ? t.wMonth - 1u : 0u;
    unsigned day = t.wDayOfWeek <= 6 ? t.wDayOfWeek : 0u;
    int absBias = biasMinutes < 0 ? -biasMinutes : biasMinutes;
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%s, %02u %s %04u %02u:%02u:%02u %c%02d%02d", kDays[day],
                  static_cast<unsigned>(t.wDay), kMonths[month], static_cast<unsigned>(t.wYear),
                  static_cast<unsigned>(t.wHour), static_cast<unsigned>(t.wMinute), static_cast<unsigned>(t.wSecond),
                  biasMinutes < 0 ? '-' : '+', absBias / 60, absBias % 60);
    return buf;
}

// Windows keeps the bias as minutes to add to local time to reach UTC, plus the standard or
// daylight part now in force, so it is negated. Bias -60 with DaylightBias -60 in summer gives 120
// ("+0200"); an invalid zone gives 0.
int LocalBiasMinutes() {
    TIME_ZONE_INFORMATION tz = {};
    DWORD id = ::GetTimeZoneInformation(&tz);
    LONG bias = tz.Bias;
    if (id == TIME_ZONE_ID_STANDARD) bias += tz.StandardBias;
    if (id == TIME_ZONE_ID_DAYLIGHT) bias += tz.DaylightBias;
    if (id == TIME_ZONE_ID_INVALID) bias = 0;
    return static_cast<int>(-bias);
}

// Takes the part after the last '@'.
std::string DomainOf(const std::string& address) {
    size_t at = address.rfind('@');
    if (at == std::string::npos || at + 1 >= address.size()) return "localhost";
    return address.substr(at + 1);
}

// A byte above 0x7F in the subject, display name or body switches to the ANSI code page with 8bit
// encoding, e.g. "windows-1252" when GetACP returns 1252; otherwise the charset is us-ascii with
// 7bit. The empty line ends the header block.
std::string BuildMessage(const Fields& f, const std::string& body) {
    bool ascii = true;
    for (unsigned char c : f.subject + f.displayName + body)
        if (c >= 0x80) ascii = false;
    std::string m;
    m += "Date: " + f.date + "\r\n";
    m += "From: <" + f.from + ">\r\n";
    if (f.displayName.empty()) m += "To: <" + f.to + ">\r\n";
    else m += "To: " + QuoteDisplayName(f.displayName) + " <" + f.to + ">\r\n";
    m += "Subject: " + CleanHeaderText(f.subject) + "\r\n";
    m += "Message-ID: <" + f.messageId + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    if (ascii) {
        m += "Content-Type: text/plain; charset=us-ascii\r\n";
        m += "Content-Transfer-Encoding: 7bit\r\n";
    } else {
        char cs[48];
        std::snprintf(cs, sizeof(cs), "windows-%u", ::GetACP());
        m += std::string("Content-Type: text/plain; charset=") + cs + "\r\n";
        m += "Content-Transfer-Encoding: 8bit\r\n";
    }
    m += "\r\n";
    m += BodyForData(body);
    return m;
}

}  // namespace smtpmessage
