// Checked reads of a description or settings file. A key that is missing or
// does not hold what is asked for is reported, one line per key, as
// "file [section] key: problem".
#pragma once

#include <string>
#include <vector>

#include "Include/base/IniDocument.h"

// A value that was not taken as it stood: the file, section and key it came
// from, the text found there ("" for a missing key or section) and what is
// wrong with it.
struct IniProblem {
    std::string file;
    std::string section;
    std::string key;
    std::string value;
    std::string problem;

    // "file [section] key: problem"; without a key "file [section]: ...",
    // without a section "file: ...".
    std::string Text() const;
};

class IniReader {
public:
    explicit IniReader(const IniDocument& ini) : m_ini(ini) {}

    const IniDocument& Document() const { return m_ini; }

    // The file is there; else reported.
    bool File();
    // A whole number within lo..hi (see ParseWhole) in value. A missing key
    // passes, leaving value as it is, unless required. Else reported.
    bool Whole(const char* section, const char* key, int lo, int hi, bool required, int& value);
    // Adds a problem with the text found.
    void Report(const char* section, const char* key, const std::string& value, const std::string& problem);

    const std::vector<IniProblem>& Problems() const { return m_problems; }

    // What is wrong with a key's text as a whole number within lo..hi ("" when
    // nothing is; null text is a missing key); value takes the number.
    static std::string WholeProblem(const std::string* text, int lo, int hi, int& value);
    // A whole number as the files hold it: optional sign and digits,
    // surrounding blanks allowed, within the int range.
    static bool ParseWhole(const char* text, int& value);

private:
    const IniDocument& m_ini;
    std::vector<IniProblem> m_problems;
};
