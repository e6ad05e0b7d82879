// Text of one outgoing mail: address checks, header fields that cannot be
// split by line breaks, the body in SMTP form, the date header.
#pragma once

#include <windows.h>
#include <string>

namespace smtpmessage {

// The address without a leading "SMTP:" (any case).
std::string StripSmtpPrefix(const std::string& address);
// Without blanks and tabs at either end.
std::string Trim(const std::string& text);
// local@domain, both parts non-empty, one "@", no blanks, control
// characters, angle brackets or quotes: safe inside "<...>" of an SMTP
// command and a header.
bool IsValidAddress(const std::string& address);
// Control characters (line breaks included) become blanks.
std::string CleanHeaderText(const std::string& text);
// A quoted display name with quotes and backslashes escaped.
std::string QuoteDisplayName(const std::string& name);
// CRLF line ends (lone CR or LF included), a leading dot doubled on every
// line, ending in CRLF. Does not add the final "." line.
std::string BodyForData(const std::string& body);
// "Thu, 09 Jun 2005 14:03:22 +0200" for a local time `biasMinutes` east of UTC.
std::string FormatDate(const SYSTEMTIME& local, int biasMinutes);
// Minutes the local time is ahead of UTC now.
int LocalBiasMinutes();
// The domain of an address, "localhost" when it has none.
std::string DomainOf(const std::string& address);

struct Fields {
    std::string from;         // checked sender address
    std::string to;           // checked recipient address
    std::string displayName;  // recipient's display name, may be empty
    std::string subject;
    std::string date;       // FormatDate result
    std::string messageId;  // without angle brackets
};
// Header block and body, ready for DATA (without the final "." line).
std::string BuildMessage(const Fields& fields, const std::string& body);

}  // namespace smtpmessage
