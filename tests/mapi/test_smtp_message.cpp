/*
 * Tests the helpers that build alert mail for SMTP. They strip the address-type prefix and reject
 * addresses that could break an SMTP command line. They keep header text on one line and turn a
 * body into DATA form with CRLF line ends and dot-stuffing. The remaining cases cover the date
 * header, the assembled message, the sender's domain and Base64.
 */
#include <doctest/doctest.h>

#include "mapi/SmtpClient.h"
#include "mapi/SmtpMessage.h"

using namespace smtpmessage;

TEST_CASE("SMTP: prefix and address checks") {
    CHECK(StripSmtpPrefix("SMTP:a@x.test") == "a@x.test");
    CHECK(StripSmtpPrefix("smtp:a@x.test") == "a@x.test");
    // The prefix alone leaves an empty string, and an address without the prefix comes back
    // unchanged.
    CHECK(StripSmtpPrefix("SMTP:") == "");
    CHECK(StripSmtpPrefix("a@x.test") == "a@x.test");
    // A line end, a leading space, an angle bracket or a double quote each makes an address
    // invalid; the CRLF case shows how a line end would otherwise append a second command.
    struct Case {
        const char* address;
        bool ok;
    } cases[] = {
        {"a@x.test", true},
        {"", false},
        {"a@x.test\r\nRCPT TO:<b@y>", false},
        {"a@x.test\n", false},
        {" a@x.test", false},
        {"a>@x.test", false},
        {"<a@x.test", false},
        {"a\"b@x.test", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.address);
        CHECK(IsValidAddress(c.address) == c.ok);
    }
}

TEST_CASE("header texts stay on one line") {
    // CR and LF each become a space, so the pair gives the two spaces before "Bcc" and no second
    // header line can appear.
    CHECK(CleanHeaderText("VGA Hardware Alert: PC\r\nBcc: x@y") == "VGA Hardware Alert: PC  Bcc: x@y");
    CHECK(QuoteDisplayName("VGA Warning") == "\"VGA Warning\"");
    // Inside the quotes a quote and a backslash get a backslash in front and the newline becomes a
    // space: a"b\c<LF>d gives "a\"b\\c d".
    CHECK(QuoteDisplayName("a\"b\\c\nd") == "\"a\\\"b\\\\c d\"");
}

TEST_CASE("body: CRLF line ends and dot-stuffing") {
    // A lone CR, a lone LF and a CRLF each end a line. A final CRLF is added only when missing, so
    // an empty body gives one. A line starting with a dot gets one more dot, so it is not read as
    // the end of DATA.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"record", "record\r\n"},
        {"", "\r\n"},
        {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
        {".", "..\r\n"},
        {"a\n.\n..b", "a\r\n..\r\n...b\r\n"},
        {"x.y\r\n", "x.y\r\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.in);
        CHECK(BodyForData(c.in) == c.out);
    }
}

TEST_CASE("date header") {
    // wDayOfWeek is left zero while Thursday is expected, so the day name has to come from the
    // date itself.
    SYSTEMTIME t = {};
    t.wYear = 2005;
    t.wMonth = 6;
    t.wDay = 9;
    t.wHour = 14;
    t.wMinute = 3;
    t.wSecond = 22;
    // The offset is in minutes: 120 is 2 h 0 min, giving +0200, and -330 is 5 h 30 min behind,
    // giving -0530.
    CHECK(FormatDate(t, 120) == "Thu, 09 Jun 2005 14:03:22 +0200");
    CHECK(FormatDate(t, -330) == "Thu, 09 Jun 2005 14:03:22 -0530");
    CHECK(FormatDate(t, 0) == "Thu, 09 Jun 2005 14:03:22 +0000");
}

TEST_CASE("message text") {
    Fields f;
    f.from = "alerts@x.test";
    f.to = "a@x.test";
    f.displayName = "VGA Warning";
    f.subject = "VGA Hardware Alert: PC";
    f.date = "Thu, 09 Jun 2005 14:03:22 +0200";
    f.messageId = "1.2@x.test";
    std::string m = BuildMessage(f, "line\n.dot");
    CHECK(m.find("Date: Thu, 09 Jun 2005 14:03:22 +0200\r\n") == 0);
    CHECK(m.find("\r\nFrom: <alerts@x.test>\r\n") != std::string::npos);
    // The display name goes, quoted, on the To line; From carries the bare address.
    CHECK(m.find("\r\nTo: \"VGA Warning\" <a@x.test>\r\n") != std::string::npos);
    CHECK(m.find("\r\nSubject: VGA Hardware Alert: PC\r\n") != std::string::npos);
    CHECK(m.find("\r\nMessage-ID: <1.2@x.test>\r\n") != std::string::npos);
    // The body goes through the same DATA conversion, so ".dot" follows the blank line as "..dot".
    CHECK(m.substr(m.find("\r\n\r\n")) == "\r\n\r\nline\r\n..dot\r\n");
    CHECK(DomainOf("alerts@x.test") == "x.test");
    CHECK(DomainOf("nobody") == "localhost");
}

TEST_CASE("base64") {
    CHECK(Base64("") == "");
    CHECK(Base64("f") == "Zg==");
    CHECK(Base64("fo") == "Zm8=");
    CHECK(Base64("foo") == "Zm9v");
    // The input is built with an explicit length, because a C string would stop at the first NUL
    // byte.
    CHECK(Base64(std::string("\0u\0p", 4)) == "AHUAcA==");
}
