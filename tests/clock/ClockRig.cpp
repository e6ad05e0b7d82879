/*
 * Runs the clock tests' fixture on top of the virtual-board fixture: vboardctl calls fail the test
 * on a non-zero exit, the board's log is filtered down to diagnostic requests, and start-up
 * settings are wiped from the registry when a rig is made and again when it is destroyed.
 * BoxDismisser polls on a thread of its own for a dialog with a given caption, collects its static
 * texts and answers it with OK.
 */
#include "ClockRig.h"

#include <doctest/doctest.h>

#include <cstring>

#include "adapter/AtiClockDevice.h"
#include "Include/base/MsgHandle.h"

namespace clocktest {

namespace {

// Reads a value of a key under HKEY_LOCAL_MACHINE as raw bytes. Returns false when the key or
// value is missing, or when the value outgrows the 2048-byte buffer, since the query then fails.
// REG_SZ bytes keep their terminating null.
bool ReadValue(const char* key, const char* name, DWORD& type, std::string& bytes) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    const win::AutoKey k(opened);
    char buffer[2048];
    DWORD size = sizeof buffer;
    LONG rc = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (rc != ERROR_SUCCESS) return false;
    bytes.assign(buffer, size);
    return true;
}

}  // namespace

ClockRig::ClockRig() { ClearStartupSettings(); }

ClockRig::~ClockRig() { ClearStartupSettings(); }

std::string ClockRig::Ctl(const std::string& args) {
    vbtest::CtlResult r = BoardFixture::Ctl(args);
    INFO("vboardctl " << args << ": " << r.err);
    CHECK(r.exitCode == 0);
    return r.out;
}

std::string ClockRig::BoardClocks() { return Ctl("clocks"); }

std::vector<std::string> ClockRig::DiagCalls() {
    std::vector<std::string> calls;
    for (const std::string& line : LogLines()) {
        const size_t at = line.find("diag ");
        if (at == std::string::npos) continue;
        // "diag cmd=4 core=350.00 mem=0.00 result=0": the request only.
        std::string call = line.substr(at);
        // A line without " result=" is kept whole, because find then returns npos and substr(0,
        // npos) keeps everything.
        call = call.substr(0, call.find(" result="));
        calls.push_back(call);
    }
    return calls;
}

void ClockRig::ClearLog() { Ctl("log clear"); }

std::vector<Box>& ClockRig::Boxes() { return recorder.boxes; }

void ClockRig::Answer(int answer) { recorder.Answer(answer); }

// Failures to open or delete are ignored, which covers values that are already absent, so a rig
// can clear settings that no test wrote.
void ClockRig::ClearStartupSettings() {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, AtiClockDevice::kStartupKey, 0, KEY_ALL_ACCESS, &opened) == ERROR_SUCCESS) {
        const win::AutoKey k(opened);
        for (const char* name : {"Core", "Mem", "SID"}) RegDeleteValueA(k, name);
    }
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, AtiClockDevice::kRunKey, 0, KEY_ALL_ACCESS, &opened) == ERROR_SUCCESS) {
        const win::AutoKey k(opened);
        RegDeleteValueA(k, AtiClockDevice::kRunValue);
    }
}

bool ClockRig::ReadStartupDword(const char* name, DWORD& value) {
    DWORD type = 0;
    std::string bytes;
    // A value of another type, or of a size other than 4 bytes, reads as missing.
    if (!ReadValue(AtiClockDevice::kStartupKey, name, type, bytes) || type != REG_DWORD || bytes.size() != 4)
        return false;
    std::memcpy(&value, bytes.data(), 4);
    return true;
}

bool ClockRig::ReadStartupText(const char* name, std::string& value) {
    DWORD type = 0;
    std::string bytes;
    if (!ReadValue(AtiClockDevice::kStartupKey, name, type, bytes) || type != REG_SZ) return false;
    value = bytes.substr(0, bytes.find('\0'));
    return true;
}

bool ClockRig::ReadRunValue(std::string& value) {
    DWORD type = 0;
    std::string bytes;
    if (!ReadValue(AtiClockDevice::kRunKey, AtiClockDevice::kRunValue, type, bytes) || type != REG_SZ) return false;
    value = bytes.substr(0, bytes.find('\0'));
    return true;
}

std::string ClockRig::Folder() { return vbtest::TestFolder(); }

BoxDismisser::BoxDismisser(const char* boxCaption) : caption(boxCaption) {
    thread.Reset(CreateThread(nullptr, 0, &Run, this, 0, nullptr));
}

BoxDismisser::~BoxDismisser() { Found(); }

bool BoxDismisser::Found() {
    // The thread polls at most 1000 times with 20 ms pauses, about 20 s, which fits within this 30
    // s wait. After the first call the handle is reset, so later calls return found at once.
    if (thread.IsValid()) WaitForSingleObject(thread, 30000);
    thread.Reset();
    return found;
}

namespace {

BOOL CALLBACK CollectStatic(HWND child, LPARAM param) {
    char cls[32] = {0};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0) {
        char buffer[1024] = {0};
        GetWindowTextA(child, buffer, sizeof buffer);
        if (buffer[0]) *reinterpret_cast<std::string*>(param) += buffer;
    }
    return TRUE;
}

}  // namespace

DWORD WINAPI BoxDismisser::Run(void* param) {
    auto* self = static_cast<BoxDismisser*>(param);
    for (int i = 0; i < 1000; ++i) {
        // #32770 is the window class of standard dialogs, message boxes among them; only a visible
        // one counts.
        HWND box = FindWindowA("#32770", self->caption.c_str());
        if (box && IsWindowVisible(box)) {
            self->owner = GetWindow(box, GW_OWNER);
            EnumChildWindows(box, &CollectStatic, reinterpret_cast<LPARAM>(&self->text));
            self->found = true;
            // Owner and text are taken before the box closes. Posting rather than sending leaves
            // this thread out of the box's message loop.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(20);
    }
    return 0;
}

}  // namespace clocktest
