/*
 * Backs the mail setup dialog without touching its window. SetupFields::From fills the fields from
 * loaded settings. CheckSetup rejects what cannot be saved, with a message in the user's language.
 * SaveSetup writes the fields into the [SMTP] section of a given ini file, SettingsFromSetup turns
 * the same fields into SmtpSettings, and SendTestMail drives an SmtpClient through one delivery
 * with them. The password is never copied into the fields: a typed one is protected before it is
 * stored or used, and an empty one keeps whatever is stored.
 */
#include "mapi/SmtpSetup.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "mapi/SmtpClient.h"
#include "mapi/SmtpMessage.h"

namespace {

// Section every key is written to, the same [SMTP] section the settings are read from.
const char kSection[] = "SMTP";

// Indexed by SetupText, so the rows must keep the enum's order and number; column 0 is English,
// column 1 German.
const char* const kTexts[kTextCount][2] = {
    {"Mail settings of VGA Clokra", "E-Mail-Einstellungen von VGA Clokra"},
    {"SMTP server:", "SMTP-Server:"},
    {"Port:", "Port:"},
    {"Security:", "Sicherheit:"},
    {"Sender address:", "Absenderadresse:"},
    {"Login:", "Anmeldename:"},
    {"Password:", "Kennwort:"},
    {"Minimum interval (s):", "Mindestabstand (s):"},
    {"Send test mail", "Testmail senden"},
    {"Save", "Speichern"},
    {"Cancel", "Abbrechen"},
    {"(a password is stored; leave empty to keep it)",
     "(ein Kennwort ist gespeichert; leer lassen, um es zu behalten)"},
    {"Saved in %s", "Gespeichert in %s"},
    {"Could not save in %s", "Konnte nicht in %s speichern"},
    {"Sending...", "Wird gesendet..."},
};

// Accepts only a whole base-10 number within [low, high]. "" and "5s" fail, and " 42" passes
// because strtol skips leading blanks, but "42 " fails on the trailing blank. An overflowing value
// comes back as LONG_MAX or LONG_MIN and fails the range test. *value is written only on success.
bool ParseNumber(const std::string& text, long low, long high, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || v < low || v > high) return false;
    *value = v;
    return true;
}

// Fills one unsigned number into a printf pattern; the result is cut at 255 characters.
std::string Format(const char* pattern, unsigned value) {
    char text[256];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

}  // namespace

// The password field stays empty, which the rest of this file reads as "keep the stored password".
SetupFields SetupFields::From(const SmtpSettings& s) {
    SetupFields f;
    f.server = s.server;
    f.port = std::to_string(s.port);
    f.security = s.security;
    f.from = s.from;
    f.user = s.user;
    f.minInterval = std::to_string(s.minIntervalSeconds);
    return f;
}

// Only the primary language is compared, so every German sublanguage gets German.
SetupLanguage UserSetupLanguage() {
    return PRIMARYLANGID(::GetUserDefaultLangID()) == LANG_GERMAN ? SetupLanguage::kGerman : SetupLanguage::kEnglish;
}

const char* SetupString(SetupText text, SetupLanguage language) {
    return kTexts[text][language == SetupLanguage::kGerman ? 1 : 0];
}

// The checks run in this order and the first failure is the one reported; an empty result means
// SaveSetup and SettingsFromSetup can take the fields. The number parsed into `value` is thrown
// away, since only the range test matters.
std::string CheckSetup(const SetupFields& f, SetupLanguage language) {
    bool de = language == SetupLanguage::kGerman;
    long value = 0;
    // The server must hold more than blanks, and any space or tab in the text as typed, even at
    // one of its ends, rejects it.
    if (smtpmessage::Trim(f.server).empty() || f.server.find_first_of(" \t") != std::string::npos)
        return de ? "Bitte den SMTP-Server angeben." : "Please enter the SMTP server.";
    if (!ParseNumber(f.port, 1, 65535, &value))
        return de ? "Der Port muss zwischen 1 und 65535 liegen." : "The port must be between 1 and 65535.";
    if (!smtpmessage::IsValidAddress(smtpmessage::Trim(f.from)))
        return de ? "Bitte eine g\xFCltige Absenderadresse angeben (name@domain)."
                  : "Please enter a valid sender address (name@domain).";
    if (!ParseNumber(f.minInterval, 0, 86400, &value))
        return de ? "Der Mindestabstand muss zwischen 0 und 86400 Sekunden liegen."
                  : "The minimum interval must be between 0 and 86400 seconds.";
    // Length in bytes of the typed password: 255 passes and 256 fails.
    if (f.password.size() > SmtpSettings::kMaxPassword)
        return Format(de ? "Das Kennwort ist zu lang: h\xF6"
                           "chstens %u Zeichen."
                         : "The password is too long: at most %u characters.",
                      static_cast<unsigned>(SmtpSettings::kMaxPassword));
    // Same rule as SmtpSettings::Problem for a login without TLS, enforced here so it is never
    // saved; a login of only blanks counts as none.
    if (f.security == SmtpSettings::kNone && !smtpmessage::Trim(f.user).empty())
        return de ? "Eine Anmeldung wird nur mit TLS gesendet: bitte STARTTLS oder TLS w\xE4hlen."
                  : "A login is only sent with TLS: please choose STARTTLS or TLS.";
    return std::string();
}

// Each write runs only if the one before it succeeded. The password is stored last and only when
// one was typed, so an empty field leaves the stored key as it was. The flush below runs whatever
// happened.
bool SaveSetup(const SetupFields& f, const std::string& ini) {
    const char* path = ini.c_str();
    bool ok = ::WritePrivateProfileStringA(kSection, "Server", smtpmessage::Trim(f.server).c_str(), path) &&
              ::WritePrivateProfileStringA(kSection, "Port", smtpmessage::Trim(f.port).c_str(), path) &&
              ::WritePrivateProfileStringA(kSection, "Security", SecurityName(f.security), path) &&
              ::WritePrivateProfileStringA(kSection, "From", smtpmessage::Trim(f.from).c_str(), path) &&
              ::WritePrivateProfileStringA(kSection, "User", smtpmessage::Trim(f.user).c_str(), path) &&
              ::WritePrivateProfileStringA(kSection, "MinInterval", smtpmessage::Trim(f.minInterval).c_str(), path);
    if (ok && !f.password.empty()) ok = SmtpSettings::StorePassword(ini, f.password);
    // The settings are read from the file itself: the profile cache of the
    // 9x family is written out.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
    return ok;
}

// Builds the settings that SaveSetup would store, without writing them, so a test mail can use
// fields that are not yet saved. atoi expects fields that passed CheckSetup: "587" becomes port
// 587, while text it cannot read becomes 0. Keys the dialog does not edit keep SmtpSettings'
// defaults, such as the 5000 ms timeout.
SmtpSettings SettingsFromSetup(const SetupFields& f, const std::string& storedPassword) {
    SmtpSettings s;
    s.server = smtpmessage::Trim(f.server);
    s.port = static_cast<unsigned short>(std::atoi(f.port.c_str()));
    s.security = f.security;
    s.from = smtpmessage::Trim(f.from);
    s.user = smtpmessage::Trim(f.user);
    s.protectedPassword = storedPassword;
    // A typed password is protected into the same field, replacing the stored blob.
    if (!f.password.empty()) SmtpSettings::ProtectPassword(f.password, s.protectedPassword);
    s.minIntervalSeconds = static_cast<unsigned>(std::atoi(f.minInterval.c_str()));
    return s;
}

std::string SendTestMail(const SmtpSettings& settings, SetupLanguage language) {
    bool de = language == SetupLanguage::kGerman;
    SmtpClient client(settings);
    smtpmessage::Fields fields;
    fields.from = settings.from;
    fields.to = settings.from;
    fields.displayName = "VGA Clokra";
    fields.subject = "VGA Clokra test mail";
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    fields.date = smtpmessage::FormatDate(now, smtpmessage::LocalBiasMinutes());
    fields.messageId = "test." + std::to_string(::GetTickCount()) + "@" + smtpmessage::DomainOf(settings.from);
    std::string body = de ? "Diese Testmail zeigt, dass VGA Clokra Warnungen per E-Mail senden kann."
                          : "This test mail shows that VGA Clokra can send its alerts by e-mail.";
    // Short-circuits: a failed Open or Hello skips the later steps, and the answer reported is
    // whatever reply the client last held.
    bool sent =
        client.Open() && client.Hello() && client.SendMessage(settings.from, smtpmessage::BuildMessage(fields, body));
    // Taken before Quit ends the session, so both describe the delivery steps.
    std::string answer = client.LastReply();
    bool encrypted = client.Encrypted();
    client.Quit();
    std::string text = sent ? (de ? "Testmail an " : "Test mail sent to ") + settings.from + (de ? " gesendet" : "") +
                                  (encrypted ? " (TLS)." : ".")
                            : (de ? "Testmail nicht gesendet." : "Test mail not sent.");
    return text + "\r\n" + (de ? "Antwort des Servers: " : "Server's answer: ") + answer;
}
