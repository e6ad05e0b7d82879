// Stores the SMTP login password for the mail library: reads it from the
// console without echo, protects it for the current user and writes it to the
// user's own MAPI32.ini (beside this program when the user has no
// application-data folder). An empty entry removes the password.
#include <windows.h>

#include <cstdio>
#include <string>

#include "DeliveryLog.h"
#include "SmtpSettings.h"
#include "win/DllSearchPath.h"

int main() {
    win::HardenDllSearchPath();
    char path[MAX_PATH * 2] = {};
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
    std::string ini(path, n);
    ini = ini.substr(0, ini.find_last_of('\\') + 1) + "MAPI32.ini";
    std::string log = DeliveryLog::DefaultPath(ini.substr(0, ini.size() - 10));  // makes the user's folder
    std::string user = SmtpSettings::UserSettingsPath();
    if (!user.empty() && log.compare(0, log.size() - 10, user, 0, user.size() - 10) == 0) ini = user;

    std::fputs("SMTP password (not shown): ", stdout);
    std::fflush(stdout);
    HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    bool console = ::GetConsoleMode(in, &mode) != FALSE;
    if (console) ::SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    std::string password;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        if (c != '\r') password += static_cast<char>(c);
    if (console) ::SetConsoleMode(in, mode);
    std::fputs("\n", stdout);

    if (password.size() > SmtpSettings::kMaxPassword) {
        ::SecureZeroMemory(&password[0], password.size());
        std::printf("The password is too long: at most %u characters. Nothing was stored.\n",
                    static_cast<unsigned>(SmtpSettings::kMaxPassword));
        return 1;
    }
    bool ok = SmtpSettings::StorePassword(ini, password);
    if (!password.empty()) ::SecureZeroMemory(&password[0], password.size());
    std::printf(ok ? "Stored in %s\n" : "Could not store the password in %s\n", ini.c_str());
    return ok ? 0 : 1;
}
