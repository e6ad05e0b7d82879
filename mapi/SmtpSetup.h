// What the mail setup dialog edits, checks, stores and tries, apart from the
// dialog itself: the fields as typed, their check (with the message the user
// sees, in English or German), saving to the user's MAPI32.ini and the test
// mail, which reports the server's answer.
#pragma once

#include <string>

#include "mapi/SmtpSettings.h"

struct SetupFields {
    std::string server;
    std::string port;
    SmtpSettings::Security security = SmtpSettings::kStartTls;
    std::string from;
    std::string user;
    std::string password;  // empty: keep the stored one
    std::string minInterval;

    static SetupFields From(const SmtpSettings& settings);
};

enum class SetupLanguage { kEnglish, kGerman };

// The user's language when it is German, else English.
SetupLanguage UserSetupLanguage();

// Empty when the fields can be saved, else what is wrong.
std::string CheckSetup(const SetupFields& fields, SetupLanguage language);
// Writes every field to `iniPath` (a typed password protected for the user).
bool SaveSetup(const SetupFields& fields, const std::string& iniPath);
// The settings the fields stand for; `storedPassword` (protected) is used when
// no password was typed.
SmtpSettings SettingsFromSetup(const SetupFields& fields, const std::string& storedPassword);
// Sends a test mail from the sender to itself with `settings` and says how it
// went, with the server's answer.
std::string SendTestMail(const SmtpSettings& settings, SetupLanguage language);

// The dialog's texts.
enum SetupText {
    kTitle,
    kServer,
    kPort,
    kSecurity,
    kSender,
    kLogin,
    kPassword,
    kInterval,
    kSendTest,
    kSave,
    kCancel,
    kPasswordKept,
    kSaved,
    kNotSaved,
    kTesting,
    kTextCount
};
const char* SetupString(SetupText text, SetupLanguage language);
