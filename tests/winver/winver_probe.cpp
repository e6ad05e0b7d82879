// Prints what the version-dependent paths of the suite decide on the running
// system, one "name=value" line each; e2e_winver.sh runs it under the Windows
// versions the harness can pose as and compares the lines with its table.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "adapter/DisplayAdapter.h"
#include "display/DisplayModeSettings.h"
#include "Include/base/FileReplace.h"
#include "Include/base/Seams.h"
#include "Include/base/LogonStart.h"
#include "Include/base/Registry.h"
#include "Include/base/OS.h"
#include "Include/base/Token.h"
#include "hdtv/WindowList.h"
#include "Include/win/Handles.h"

namespace {

// Holds the last end-session request passed to RecordShutdown; it stays "none" unless
// RecordShutdown is called.
std::string g_shutdown = "none";
// Formats the flags as at least two hex digits, plus "+privilege" when asked: flags 5 with
// privilege give "0x05+privilege". Always returns false.
bool RecordShutdown(UINT flags, bool privilege) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%02X%s", flags, privilege ? "+privilege" : "");
    g_shutdown = text;
    return false;
}

// Tests the predicates in a fixed order, and the first that holds decides; "32s" when none does.
std::string Classification(const OS& os) {
    if (os.IsWin95()) return "95";
    if (os.IsWin98()) return "98";
    if (os.IsWinMe()) return "Me";
    if (os.IsWinNt4()) return "NT4";
    if (os.IsWin2000()) return "2000";
    if (os.IsWinXp()) return "XP";
    if (os.IsWin2003()) return "2003";
    if (os.IsWinNt6()) return "NT6";
    return "32s";
}

// "9x" or "NT" by the form of the device key the identification found.
std::string IdentifyPath(DisplayAdapter& adapter) {
    // Reports "none" when Detect finds no adapter.
    if (!adapter.Detect()) return "none";
    const std::string& key = adapter.GetRecord().deviceKey;
    return key.find("\\000800") != std::string::npos ? "9x" : "NT";
}

std::string ProcessList() {
    // A hidden popup window gives this process a top-level window of its own while the list is
    // built.
    HWND window = CreateWindowExA(0, "STATIC", "winver probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    WindowList list;
    const bool built = list.Build();
    WindowEntry* own = list.FirstOf(GetCurrentProcessId());
    std::string path = own ? own->modulePath : std::string();
    // Lowercases the path so the file-name match ignores case.
    for (char& c : path) c = char(tolower(static_cast<unsigned char>(c)));
    if (window) DestroyWindow(window);
    // "found" only when Build succeeded and this process's entry has a module path naming the
    // probe executable.
    return built && path.find("winver_probe.exe") != std::string::npos ? "found" : "missing";
}

std::string Save() {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    const std::string target = std::string(folder) + "winver-save.ini";
    const std::string fresh = target + ".new";
    WritePrivateProfileStringA("Global", "Round", "1", target.c_str());
    WritePrivateProfileStringA("Global", "Round", "2", fresh.c_str());
    // Null section, key and string flush the cached profile to disk, so both files exist before
    // Replace works on them.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, target.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, fresh.c_str());
    const bool ok = filereplace::Replace(fresh, target);
    const UINT round = GetPrivateProfileIntA("Global", "Round", 0, target.c_str());
    // The result counts as clean only if neither the ".new" file nor the backup name is left after
    // the replace.
    const bool clean = GetFileAttributesA(fresh.c_str()) == INVALID_FILE_ATTRIBUTES &&
                       GetFileAttributesA(filereplace::BackupName(target).c_str()) == INVALID_FILE_ATTRIBUTES;
    DeleteFileA(target.c_str());
    std::string result = filereplace::SwapAvailable() ? "swap" : "renames";
    // For example "swap,saved": the mechanism first, then ",saved" only if Replace succeeded, the
    // target reads 2 and nothing was left over.
    return result + (ok && round == 2 && clean ? ",saved" : ",lost");
}

// The task tool stands in for schtasks.exe: it keeps the task description it
// is given.
std::string g_taskXml, g_taskArgs;
DWORD RecordTaskTool(const std::string& arguments) {
    g_taskArgs = arguments;
    const size_t xml = arguments.find("/XML \"");
    if (xml != std::string::npos) {
        // Takes the text from after the opening quote up to, but not including, the last character
        // of the arguments.
        const std::string path = arguments.substr(xml + 6, arguments.size() - xml - 7);
        const win::AutoHandle file(
            CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (file.IsValid()) {
            // Reads at most 8190 bytes so the last wide character stays zero, and converts
            // starting after the first UTF-16 unit.
            wchar_t text[4096] = {};
            DWORD read = 0;
            ReadFile(file, text, sizeof text - 2, &read, nullptr);
            char narrow[4096] = {};
            WideCharToMultiByte(CP_ACP, 0, text + 1, -1, narrow, sizeof narrow, nullptr, nullptr);
            g_taskXml = narrow;
        }
    }
    // The tool is always reported as succeeding with exit code 0.
    return 0;
}

// Returns the text between the first `open` and the next `close`, or "-" without `open`; for
// example "<A>x</A>" gives "x".
std::string Between(const std::string& text, const char* open, const char* close) {
    const size_t a = text.find(open);
    if (a == std::string::npos) return "-";
    const size_t b = text.find(close, a);
    return text.substr(a + std::strlen(open), b - a - std::strlen(open));
}

// How a program that asks for administrator rights starts at logon.
std::string Logon() {
    const std::string command = "\"C:\\Program Files\\Orvo\\Tacmon.exe\" -M";
    // The recorder is installed before Register and stays installed through Remove.
    LogonStart::SetTaskTool(RecordTaskTool);
    LogonStart start("VGA Clokra probe", true);
    const bool ok = start.Register(command);
    std::string result;
    // With a task the result is command|arguments|run level from the captured XML; otherwise it is
    // the value under the Run key in HKLM.
    if (start.UsesTask()) {
        result = "task:" + Between(g_taskXml, "<Command>", "</Command>") + "|" +
                 Between(g_taskXml, "<Arguments>", "</Arguments>") + "|" +
                 Between(g_taskXml, "<RunLevel>", "</RunLevel>");
    } else {
        std::string text;
        Registry(HKEY_LOCAL_MACHINE).ReadString(LogonStart::kRunKey, "VGA Clokra probe", text);
        result = "run:" + text;
    }
    start.Remove();
    LogonStart::SetTaskTool(nullptr);
    // "refused" when Register failed, whichever path was taken.
    return ok ? result : "refused";
}

}  // namespace

int main() {
    OS os;
    const OSVERSIONINFOA& v = os.Version();
    std::printf("version=%lu.%lu\n", v.dwMajorVersion, v.dwMinorVersion);
    std::printf("os=%s\n", Classification(os).c_str());
    std::printf("detectos=%s\n", Token::DetectOSName(os).c_str());
    // The seam points at RecordShutdown only for the Shutdown call, then is reset.
    seam::SetEndSession(RecordShutdown);
    os.Shutdown();
    seam::SetEndSession(nullptr);
    std::printf("shutdown=%s\n", g_shutdown.c_str());
    DisplayAdapter adapter;
    std::printf("identify=%s\n", IdentifyPath(adapter).c_str());
    HardwareInfo& info = adapter.ReadHardwareInfo();
    // The hardware info is read after IdentifyPath's Detect; an empty BIOS version prints "-".
    std::printf("bios=%s\n", info.biosVersion.empty() ? "-" : info.biosVersion.c_str());
    DisplayModeSettings modes;
    std::printf("modes=%s\n", modes.GetOS().IsWin9x() ? "9x" : "NT");
    std::printf("processes=%s\n", ProcessList().c_str());
    std::printf("save=%s\n", Save().c_str());
    std::printf("logon=%s\n", Logon().c_str());
    return 0;
}
