/*
 * Runs the program's start-up checks in a fixed order: language module, Root.ini, adapter,
 * supported-card table, monitor, then mail. Start records the first failure's message, caption and
 * icon, and StartOrExit shows it and ends the process. The registry key built from the card's
 * subsystem id is used later by the mail settings. SaveBeforeClose and GetRootInfo serve the frame
 * and view once start-up has passed.
 */
#include "Tacmon/app/CTacmonDoc.h"

#include "Tacmon/app/CTacmonApp.h"
#include "Include/base/FileCause.h"
#include "Include/base/IniFile.h"
#include "Tacmon/app/LayerFailure.h"
#include "mapi/MailMan.h"
#include "Include/base/MsgHandle.h"
#include "Include/base/OS.h"
#include "Include/base/ProgramDirectory.h"
#include "Include/base/Registry.h"
#include "Include/base/ResourceManager.h"
#include "Include/base/StartupMarks.h"
#include "Include/win/ResourceSource.h"
#include "Include/win/Handles.h"
#include "adapter/CardTable.h"
#include "adapter/DisplayAdapter.h"
#include "adapter/GraphicsCard.h"
#include "Tacmon/res/resource.h"
#include "Include/win/App.h"

const char CTacmonDoc::kRegKeyBase[] = "Software\\Orvo\\VgaMonitor\\";

namespace {

// A directory of that name does not count.
bool FileExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One line per replaced value: file, [section], key and the text found.
std::string ReplacedList(const std::vector<ReplacedValue>& replaced) {
    std::string text = LoadResStringOrOwn(IDS_SETTINGS_REPLACED);
    const std::string missing = LoadResStringOrOwn(IDS_VALUE_MISSING);
    for (const ReplacedValue& r : replaced) {
        text += "\n" + r.file + " [" + r.section + "]";
        if (!r.key.empty()) text += " " + r.key;
        // A missing key or value shows the "missing" text. For example, a.ini, [S], K, 3 gives
        // "a.ini [S] K=3", while an empty key gives "a.ini [S] " and then the missing text.
        text += r.key.empty() || r.value.empty() ? " " + missing : "=" + r.value;
    }
    return text;
}

}  // namespace

CTacmonDoc::CTacmonDoc() = default;

CTacmonDoc::~CTacmonDoc() {
    // The mail session is logged off before the mailer is released.
    if (m_mailer) m_mailer->Logoff();
    m_mailer.reset();
    m_adapter.reset();
}

std::string CTacmonDoc::ChooseResourceModule() {
    const std::string folder = ProgramDirectory();
    // Tried in order: the language-specific Uipack, the generic Uipack, then the program file
    // itself.
    std::string candidate = folder + "Uipack" + OS().GetLanguageCode() + ".dll";
    if (!FileExists(candidate)) candidate = folder + "Uipack.dll";
    return FileExists(candidate) ? candidate : ProgramFilePath();
}

bool CTacmonDoc::UsesOwnResources() const {
    // Compared case-insensitively. An empty path also counts as the program's own resources.
    return m_resourcePath.empty() || lstrcmpiA(m_resourcePath.c_str(), ProgramFilePath().c_str()) == 0;
}

bool CTacmonDoc::Start(Failure& failure) {
    // 1. Language module: the start-up messages come from it.
    m_resourcePath = ChooseResourceModule();
    ResourceManager resources;
    // When the module cannot be loaded, the messages come from the program instead.
    if (!UsesOwnResources() && resources.Load(m_resourcePath)) resources.Select(1);
    startup::MarkNow("identify.language");

    // Each failing step sets the three ids and unloads the module, so no return path leaves it
    // loaded.
    auto fail = [&](UINT text, UINT caption, UINT icon) {
        resources.Unload();
        failure.text = text;
        failure.caption = caption;
        failure.icon = icon;
        return false;
    };

    // 2. The skin description must be readable.
    m_rootIni = ProgramDirectory() + "Root.ini";
    // Opened only to prove it can be read; the handle is closed when `root` leaves scope.
    const win::AutoHandle root(::CreateFileA(m_rootIni.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!root.IsValid()) {
        // The system error is read before any other call can replace it.
        failure.cause = m_rootIni + "\n" + MsgHandle::SystemText(::GetLastError());
        return fail(IDS_ROOT_INI_ERROR, IDS_WARNING, MB_ICONEXCLAMATION);
    }

    // 3. and 4. The adapter, and whether it is one of the maker's boards.
    // The device list is walked once for all of them.
    DisplayAdapter::SharedDetection oneWalk;
    m_adapter.reset(new GraphicsCard(true));
    startup::MarkNow("identify.clock");
    // A layer failure is shown here, but start-up continues unless the adapter is unsupported.
    ShowLayerFailure(m_adapter->TakeFailure(), LoadResStringOrOwn);
    if (!m_adapter->IsSupported()) return fail(IDS_UPDATE_DRIVER, IDS_WARNING, MB_ICONEXCLAMATION);

    // 5. The card must be listed in the supported-card table.
    const CardInfo* info = m_adapter->GetCardInfo();
    const std::string card = info ? info->subsystemId : std::string();
    // Built before the check, so an empty id gives the base key followed by a backslash.
    m_regKey = std::string(kRegKeyBase) + card + "\\";
    if (card.empty() || !FindCard(ProgramDirectory() + "ravn.sys", card).found)
        return fail(IDS_NOT_SUPPORTED, IDS_WARNING, MB_ICONEXCLAMATION);

    // 6. The monitor: description and settings files, chip set-up.
    startup::MarkNow("identify.cardtable");
    m_monitor.SetCardName(card);
    if (!m_monitor.Load()) {
        const ReplacedValue& at = m_monitor.GetLoadError();
        // A cause is added only when the failing file is known.
        if (!at.file.empty()) failure.cause = FileCause(at.file, at.section, at.key, at.value);
        return fail(IDS_INIT_VALUE_FAIL, IDS_ERROR, MB_ICONSTOP);
    }
    // Replaced values are shown to the user, but start-up goes on.
    if (!m_monitor.GetReplaced().empty()) {
        ::MessageBoxA(nullptr, ReplacedList(m_monitor.GetReplaced()).c_str(), CTacmonApp::kAppTitle,
                      MB_OK | MB_ICONEXCLAMATION);
    }

    startup::MarkNow("identify.monitor");
    // 7. Mail alerts.
    LoadMailSettings();

    // 8. The language module is released with `resources`.
    resources.Unload();
    return true;
}

std::string CTacmonDoc::LogFailureText(const std::string& path, unsigned long error) const {
    return MsgHandle::UnwrittenFile(LoadResStringOrOwn(IDS_LOG_NOT_WRITTEN), path, error);
}

// Nothing to save until the monitor has loaded, so closing is allowed.
bool CTacmonDoc::SaveBeforeClose(HWND owner) {
    if (!m_monitor.IsLoaded()) return true;
    // Repeats the save until it succeeds or the user picks anything other than Retry.
    while (!m_monitor.SaveUserSettings()) {
        const std::string text = MsgHandle::UnwrittenFile(LoadResStringOrOwn(IDS_SAVE_FAILED), m_monitor.GetSaveIni(),
                                                          m_monitor.GetSaveError());
        // Cancel keeps the program and its settings: closing again retries.
        if (::MessageBoxA(owner, text.c_str(), CTacmonApp::kAppTitle, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
            return false;
    }
    return true;
}

void CTacmonDoc::LoadMailSettings() {
    Registry registry(HKEY_LOCAL_MACHINE);
    // Logging is switched back on at every load.
    m_logEnabled = 1;
    DWORD enabled = 0;
    registry.ReadDword(m_regKey.c_str(), "EMailEnable", enabled);
    m_mailEnabled = static_cast<int>(enabled);
    if (m_mailEnabled != 0) {
        m_mailer.reset(new MailMan());
        const int result = m_mailer->Logon();
        // Only these two results disable mail; any other result keeps the mailer.
        if (result == MailMan::kNoLibrary || result == MailMan::kLogonFailed) {
            const UINT text = result == MailMan::kNoLibrary ? IDS_NO_MAPI : IDS_MAIL_INIT_FAIL;
            ::MessageBoxA(nullptr, LoadResStringOrOwn(text).c_str(), CTacmonApp::kAppTitle, MB_OK | MB_ICONEXCLAMATION);
            m_mailEnabled = 0;
            m_mailer->Logoff();
            m_mailer.reset();
        }
    }
    // The address is read whether or not mail is enabled.
    registry.ReadString(m_regKey.c_str(), "EMail", m_mailAddress);
}

void CTacmonDoc::StartOrExit() {
    Failure failure;
    if (Start(failure)) return;
    // The box has no owner window; its texts come from the language module
    // when one is in use, else from the program.
    ResourceManager resources;
    // Start has already unloaded the module, so it is loaded again for the box's texts.
    if (!UsesOwnResources() && resources.Load(m_resourcePath)) resources.Select(1);
    MsgHandle box;
    std::string text = LoadResStringOrOwn(failure.text);
    if (!failure.cause.empty()) text += "\n" + failure.cause;
    // A stop icon gives an error box; any other icon gives a warning box.
    if (failure.icon == MB_ICONSTOP) box.Error(text.c_str(), LoadResStringOrOwn(failure.caption).c_str());
    else box.Warning(text.c_str(), LoadResStringOrOwn(failure.caption).c_str());
    // Never returns.
    win::App::EndProcess(0);
}

std::string CTacmonDoc::GetRootInfo(const char* key) const {
    // Empty until Start has set the path, since m_rootIni starts empty.
    return IniFile(m_rootIni).GetExpandedString("IniInfo", key, "");
}
