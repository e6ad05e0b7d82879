/*
 * Checks IniDocument against the Windows profile functions: each case is written to one scratch
 * file, read back through IniDocument, and compared both with the expected value and with
 * GetPrivateProfileStringA and GetPrivateProfileIntA on that same file. A second test covers a
 * document whose file is missing, and the section and key queries on a document built from text,
 * where only the first of two same-named sections counts. The last test feeds IniReader::Whole
 * keys that are valid, missing, not numbers or outside 0..255, and checks the single problem line
 * each failure records. That includes the line a missing file records on its own.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "Include/base/IniDocument.h"
#include "Include/base/IniReader.h"
#include "UtilsFixture.h"
#include "tests/support/Files.h"

using testsupport::ScratchFolder;

namespace {

// Default passed to the profile function, and what the table uses for a missing key; no found
// value in the cases equals this one byte.
const char kMissing[] = "\x01";

// What the profile functions give for the same file.
std::string ProfileString(const std::string& path, const char* section, const char* key) {
    char buffer[512];
    // GetPrivateProfileStringA returns the count of characters copied without the terminating
    // zero, so the string takes exactly n bytes.
    const DWORD n = ::GetPrivateProfileStringA(section, key, kMissing, buffer, sizeof buffer, path.c_str());
    return std::string(buffer, n);
}

}  // namespace

TEST_CASE("IniDocument reads a file as the profile functions do") {
    // A NUL in a line: "K=a", then the next line.
    const std::string nul("[S]\r\nK=a\0b\r\nL=ok\r\n", 18);
    struct Case {
        const char* what;
        std::string text;
        const char* section;
        const char* key;
        const char* value;  // kMissing: no such key
        int number;         // GetInt with default -9
    } cases[] = {
        {"blanks around key and value", "[S]\r\n  Key =  two words  \r\n", "S", "Key", "two words", 0},
        {"names without regard to case", "[Sec]\r\nKey=1\r\n", "sEC", "kEY", "1", 1},
        {"first of two keys wins", "[S]\r\nK=first\r\nk=second\r\n", "S", "K", "first", 0},
        {"only the first of two sections", "[S]\r\nA=1\r\n[s]\r\nB=2\r\n", "S", "B", kMissing, -9},
        {"double quotes removed", "[S]\r\nQ=\" padded \"\r\n", "S", "Q", " padded ", 0},
        {"single quotes removed", "[S]\r\nQ='9'\r\n", "S", "Q", "9", 9},
        {"unpaired quote kept", "[S]\r\nQ=\"open\r\n", "S", "Q", "\"open", 0},
        {"lone quote kept", "[S]\r\nQ=\"\r\n", "S", "Q", "\"", 0},
        {"inner quotes kept", "[S]\r\nQ=\"a\" b \"c\"\r\n", "S", "Q", "a\" b \"c", 0},
        {"empty value reads the default number", "[S]\r\nE=\r\n", "S", "E", "", -9},
        {"comment line is no key", "[S]\r\n; K=1\r\nK=2\r\n", "S", "K", "2", 2},
        {"semicolon inside a value", "[S]\r\nK=x ; y\r\n", "S", "K", "x ; y", 0},
        {"line without '=' is no key", "[S]\r\nK\r\n", "S", "K", kMissing, -9},
        {"'=' inside the value", "[S]\r\nK = a = b\r\n", "S", "K", "a = b", 0},
        {"no newline at the end", "[S]\r\nA=1\r\nK=last", "S", "K", "last", 0},
        {"LF line ends", "[S]\nA=1\nK=7\n", "S", "K", "7", 7},
        {"CR line ends", "[S]\rA=1\rK=8\r", "S", "K", "8", 8},
        {"byte-order mark", "\xEF\xBB\xBF[S]\r\nK=3\r\n", "S", "K", "3", 3},
        {"section name in blanks", "[ Spaced ]\r\nK=4\r\n", "Spaced", "K", "4", 4},
        {"text after the section's ']'", "[X]junk\r\nK=5\r\n", "X", "K", "5", 5},
        {"keys before any section", "K=top\r\n[S]\r\n", "", "K", "top", 0},
        {"NUL ends its line", nul, "S", "K", "a", 0},
        {"binary bytes pass", "[S]\r\nK=\x80\xFF\x01z\r\n", "S", "K", "\x80\xFF\x01z", 0},
        {"empty file", "", "S", "K", kMissing, -9},
        {"integer: digits then other text", "[S]\r\nK=12abc\r\n", "S", "K", "12abc", 12},
        {"integer: sign", "[S]\r\nK=-5\r\n", "S", "K", "-5", -5},
        {"integer: hex", "[S]\r\nK=0x1A\r\n", "S", "K", "0x1A", 26},
        {"integer: upper-case X is no hex", "[S]\r\nK=0X1A\r\n", "S", "K", "0X1A", 0},
        {"integer: wraps at 32 bits", "[S]\r\nK=4294967295\r\n", "S", "K", "4294967295", -1},
        {"integer: blank after the sign", "[S]\r\nK=- 5\r\n", "S", "K", "- 5", 0},
    };
    ScratchFolder folder("utils_tmp", "IniDocument");
    const std::string path = folder.File("case.ini");
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // The same file is rewritten for each case, so each IniDocument sees only that case's
        // text.
        testsupport::WriteFile(path, c.text);
        const IniDocument doc(path);
        CHECK(doc.Exists());
        const std::string* found = doc.Find(c.section, c.key);
        const std::string value = found ? *found : std::string(kMissing);
        CHECK(value == c.value);
        CHECK(doc.GetInt(c.section, c.key, -9) == c.number);
        // Each case must also match the profile function exactly, missing keys included, since
        // both sides use kMissing for them.
        CHECK(value == ProfileString(path, c.section, c.key));
        // GetPrivateProfileIntA returns a UINT: a missing key gives the default -9 as unsigned,
        // and a found value is cast back to int, so "-5" and "4294967295" compare as -5 and -1.
        if (!found) CHECK(::GetPrivateProfileIntA(c.section, c.key, -9, path.c_str()) == static_cast<UINT>(-9));
        else CHECK(static_cast<int>(::GetPrivateProfileIntA(c.section, c.key, -9, path.c_str())) == c.number);
    }
    // After the NUL ends "K=a", parsing resumes at the next line, so L is still found.
    CHECK(IniDocument::FromText(nul).GetString("S", "L", "") == "ok");
}

TEST_CASE("IniDocument of a missing file, sections and keys") {
    ScratchFolder folder("utils_tmp", "IniDocumentMissing");
    const IniDocument missing(folder.File("none.ini"));
    CHECK_FALSE(missing.Exists());
    CHECK(missing.Path() == folder.File("none.ini"));
    // The default's trailing blanks are dropped, and a null default reads as empty.
    CHECK(missing.GetString("S", "K", "def  ") == "def");
    CHECK(missing.GetString("S", "K", nullptr) == "");
    CHECK(missing.GetInt("S", "K", 42) == 42);
    CHECK_FALSE(missing.HasSection("S"));

    const IniDocument doc = IniDocument::FromText("[S]\r\nB=1\r\n;C=2\r\nb=3\r\nA=\r\n[Empty]\r\n[s]\r\nD=4\r\n");
    // Section lookup ignores case and uses only the first [S]: the comment line is skipped, B and
    // b both appear in file order, and A with an empty value counts.
    CHECK(doc.Keys("s") == std::vector<std::string>{"B", "b", "A"});
    CHECK(doc.HasSection("S"));
    // A section with no keys is reported as absent.
    CHECK_FALSE(doc.HasSection("Empty"));
    CHECK_FALSE(doc.HasSection("Other"));
    CHECK(doc.HasKey("S", "a"));
    // D lies only in the second, ignored section.
    CHECK_FALSE(doc.HasKey("S", "D"));
}

TEST_CASE("IniReader says which key is wrong and why") {
    const IniDocument doc =
        IniDocument::FromText("[S]\r\nWord=abc\r\nBig=300\r\nPadded= 42 \r\nSigned=-7\r\n", "f.ini");
    struct Case {
        const char* key;
        bool required;
        int value;            // the number read, or the one left (5)
        const char* problem;  // the line reported, or "" for none
    } cases[] = {
        {"Padded", true, 42, ""},
        {"Signed", true, -7, "f.ini [S] Signed: \"-7\" is not within 0..255"},
        {"Missing", false, 5, ""},
        {"Missing", true, 5, "f.ini [S] Missing: missing"},
        {"Word", true, 5, "f.ini [S] Word: \"abc\" is not a whole number"},
        {"Big", true, 5, "f.ini [S] Big: \"300\" is not within 0..255"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key);
        // A fresh reader for each case, so each case's problems are counted alone.
        IniReader reader(doc);
        int value = 5;
        const bool ok = reader.Whole("S", c.key, 0, 255, c.required, value);
        CHECK(ok == (c.problem[0] == '\0'));
        // On failure the value must stay at 5; the table's number is checked only when the read
        // succeeds.
        CHECK(value == (ok ? c.value : 5));
        CHECK(reader.Problems().size() == (ok ? 0u : 1u));
        if (!ok) CHECK(reader.Problems()[0].Text() == c.problem);
    }
    const IniDocument none("Z:\\no\\such\\folder\\none.ini");
    IniReader missing(none);
    // Constructing the reader on a missing file records the problem at once, before any key is
    // read.
    CHECK_FALSE(missing.File());
    CHECK(missing.Problems()[0].Text() == "Z:\\no\\such\\folder\\none.ini: file missing");
}
