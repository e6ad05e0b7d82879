// The mail setup of the SMTP mail library: a small dialog for the server,
// port, security, sender, login, password and minimum interval, saved to the
// user's own MAPI32.ini (the password protected for that user), with a test
// mail that shows the server's answer. English, or German for German users.
#include <windows.h>

#include <string>

#include "mapi/DeliveryLog.h"
#include "mapi/SmtpSettings.h"
#include "mapi/SmtpSetup.h"
#include "mapi/SmtpSetupIds.h"
#include "Include/win/Dialog.h"
#include "Include/win/DllSearchPath.h"
#include "Include/win/Handles.h"

namespace {

// Private message the test thread posts to the dialog, carrying the finished TestJob as lParam.
const UINT kTestDone = WM_APP + 1;

// The running program's folder with its trailing backslash; a path without a backslash gives an
// empty string, since npos + 1 wraps to 0.
std::string ProgramFolder() {
    char path[MAX_PATH * 2] = {};
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
    std::string p(path, n);
    return p.substr(0, p.find_last_of('\\') + 1);
}

// The file the dialog saves to: the user's own, else the one beside it.
std::string TargetIni() {
    std::string beside = ProgramFolder() + "MAPI32.ini";
    DeliveryLog::DefaultPath(ProgramFolder());  // makes the user's folder
    std::string user = SmtpSettings::UserSettingsPath();
    std::string folder = user.substr(0, user.find_last_of('\\'));
    // The user's file is chosen only when its folder exists as a directory; an empty user path
    // falls back to the file beside the program.
    DWORD attributes = user.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? user : beside;
}

// One test mail's work: the thread fills answer, then the posted message hands ownership to the
// dialog, which deletes it.
struct TestJob {
    HWND dialog;
    SmtpSettings settings;
    SetupLanguage language;
    std::string answer;
};

// Runs the test off the dialog's thread so the window keeps responding through network timeouts.
// If the post fails, the job is deleted here because no one else will receive it.
DWORD WINAPI TestThread(LPVOID param) {
    TestJob* job = static_cast<TestJob*>(param);
    job->answer = SendTestMail(job->settings, job->language);
    if (!::PostMessageA(job->dialog, kTestDone, 0, reinterpret_cast<LPARAM>(job))) delete job;
    return 0;
}

class SetupDialog : public win::Dialog {
public:
    SetupDialog() : win::Dialog(IDD_SMTP_SETUP), m_language(UserSetupLanguage()), m_ini(TargetIni()) {}

protected:
    bool OnInitDialog() override {
        static const struct {
            int id;
            SetupText text;
        } kLabels[] = {{IDC_SERVER_LABEL, kServer},
                       {IDC_PORT_LABEL, kPort},
                       {IDC_SECURITY_LABEL, kSecurity},
                       {IDC_FROM_LABEL, kSender},
                       {IDC_USER_LABEL, kLogin},
                       {IDC_PASSWORD_LABEL, kPassword},
                       {IDC_INTERVAL_LABEL, kInterval},
                       {IDC_SEND_TEST, kSendTest},
                       {IDOK, kSave},
                       {IDCANCEL, kCancel}};
        ::SetWindowTextA(hwnd(), SetupString(kTitle, m_language));
        for (const auto& label : kLabels) SetItemText(label.id, SetupString(label.text, m_language));
        HWND combo = ::GetDlgItem(hwnd(), IDC_SECURITY);
        const char* names[] = {"none", "STARTTLS", "TLS"};  // in the order of SmtpSettings::Security
        for (const char* name : names) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        ::SendDlgItemMessageA(hwnd(), IDC_PASSWORD, EM_LIMITTEXT, SmtpSettings::kMaxPassword + 1, 0);

        // Shows the settings the library would use, with the user's file taking precedence. The
        // password box stays empty and a hint tells that a protected password is stored; it is
        // kept in m_storedPassword for SettingsFromSetup.
        SmtpSettings settings = SmtpSettings::LoadFor(ProgramFolder() + "MAPI32.ini");
        m_storedPassword = settings.protectedPassword;
        SetupFields fields = SetupFields::From(settings);
        SetItemText(IDC_SERVER, fields.server);
        SetItemText(IDC_PORT, fields.port);
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(fields.security), 0);
        SetItemText(IDC_FROM, fields.from);
        SetItemText(IDC_USER, fields.user);
        SetItemText(IDC_INTERVAL, fields.minInterval);
        if (!m_storedPassword.empty()) SetItemText(IDC_PASSWORD_HINT, SetupString(kPasswordKept, m_language));
        return true;
    }

    bool OnCommand(int id, int code, HWND control) override {
        if (id == IDC_SEND_TEST && code == BN_CLICKED) {
            SendTest();
            return true;
        }
        return win::Dialog::OnCommand(id, code, control);
    }

    // On a problem the dialog stays open with it shown. The typed password is wiped right after
    // saving. A failed save shows its text in the answer area and keeps the dialog open; a
    // successful one confirms and closes.
    void OnOK() override {
        SetupFields fields = Fields();
        std::string problem = CheckSetup(fields, m_language);
        if (!problem.empty()) {
            Show(problem);
            return;
        }
        bool saved = SaveSetup(fields, m_ini);
        WipePassword(fields);
        char text[MAX_PATH * 3];
        wsprintfA(text, SetupString(saved ? kSaved : kNotSaved, m_language), m_ini.c_str());
        if (!saved) {
            Show(text);
            return;
        }
        ::MessageBoxA(hwnd(), text, SetupString(kTitle, m_language), MB_OK | MB_ICONINFORMATION);
        win::Dialog::OnOK();
    }

    // Handles the test's completion on the dialog thread: shows the answer, frees the job and
    // enables the test button again.
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kTestDone) {
            TestJob* job = reinterpret_cast<TestJob*>(lp);
            Show(job->answer);
            delete job;
            ::EnableWindow(::GetDlgItem(hwnd(), IDC_SEND_TEST), TRUE);
            return TRUE;
        }
        return win::Dialog::WndProc(msg, wp, lp);
    }

private:
    SetupFields Fields() const {
        SetupFields f;
        f.server = ItemText(IDC_SERVER);
        f.port = ItemText(IDC_PORT);
        LRESULT index = ::SendDlgItemMessageA(hwnd(), IDC_SECURITY, CB_GETCURSEL, 0, 0);
        // Index 0 is none and 2 is tls; 1 and no selection (CB_ERR) both give starttls.
        f.security = index == 0 ? SmtpSettings::kNone : index == 2 ? SmtpSettings::kTls : SmtpSettings::kStartTls;
        f.from = ItemText(IDC_FROM);
        f.user = ItemText(IDC_USER);
        f.password = ItemText(IDC_PASSWORD);
        f.minInterval = ItemText(IDC_INTERVAL);
        return f;
    }

    static void WipePassword(SetupFields& f) {
        if (!f.password.empty()) ::SecureZeroMemory(&f.password[0], f.password.size());
    }

    void Show(const std::string& text) { SetItemText(IDC_ANSWER, text); }

    // The button stays disabled until kTestDone arrives, so one test runs at a time. AutoHandle
    // closes the thread handle at once, while the thread keeps running.
    void SendTest() {
        SetupFields fields = Fields();
        std::string problem = CheckSetup(fields, m_language);
        if (!problem.empty()) {
            Show(problem);
            WipePassword(fields);
            return;
        }
        TestJob* job = new TestJob{hwnd(), SettingsFromSetup(fields, m_storedPassword), m_language, std::string()};
        WipePassword(fields);
        Show(SetupString(kTesting, m_language));
        ::EnableWindow(::GetDlgItem(hwnd(), IDC_SEND_TEST), FALSE);
        DWORD id;
        const win::AutoHandle thread(::CreateThread(nullptr, 0, &TestThread, job, 0, &id));
        // With no thread started no message will come, so the job is freed and the button enabled
        // here.
        if (!thread.IsValid()) {
            delete job;
            ::EnableWindow(::GetDlgItem(hwnd(), IDC_SEND_TEST), TRUE);
        }
    }

    SetupLanguage m_language;
    std::string m_ini;
    std::string m_storedPassword;
};

}  // namespace

// Returns 0 when the settings were saved and 1 when the dialog was cancelled.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win::HardenDllSearchPath();
    SetupDialog dialog;
    return dialog.DoModal(nullptr) == IDOK ? 0 : 1;
}
