/*
 * Implements the board fixture. The constructor points VBOARD_STATE at a new file and loads the
 * two libraries. Read, Write and Transfer go through the bound I2C entry, Diag through the
 * diagnostic entry, and Ctl runs vboardctl.exe with both output streams captured. Load must come
 * after the environment is set, and Reload frees and reloads the same libraries so a test can
 * check that the board survives.
 */
#include "VBoardFixture.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace vbtest {

namespace {

// Reads a pipe to its end.
std::string Drain(HANDLE pipe) {
    std::string text;
    char buf[4096];
    DWORD n;
    while (::ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
    return text;
}

// Drains one pipe on its own thread; the caller reads text only after that thread has ended.
struct PipeReader {
    HANDLE pipe;
    std::string text;
    static DWORD WINAPI Run(void* self) {
        PipeReader* r = static_cast<PipeReader*>(self);
        r->text = Drain(r->pipe);
        return 0;
    }
};

std::string StripCr(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != '\r') r += c;
    return r;
}

// Counts fixtures in this process, so two fixtures in one run get different state files ending in
// -1.dat and -2.dat.
int g_counter = 0;

}  // namespace

BoardFixture::BoardFixture() {
    char name[64];
    std::snprintf(name, sizeof name, "vboard-test-%lu-%d.dat", static_cast<unsigned long>(GetCurrentProcessId()),
                  ++g_counter);
    statePath = testsupport::TempFolder() + name;
    // Removing a leftover file makes every fixture start from a fresh board.
    DeleteFileA(statePath.c_str());
    // The variables are set before Load, so the libraries see them when they open the board.
    SetEnvironmentVariableA("VBOARD_STATE", statePath.c_str());
    SetEnvironmentVariableA("VBOARD_INI", nullptr);
    Load();
}

BoardFixture::~BoardFixture() {
    Unload();
    // The state file is deleted only after both libraries are freed.
    DeleteFileA(statePath.c_str());
}

void BoardFixture::Load() {
    pdl.Load("atipdlxx.dll");
    clk.Load("ATISTCLK.DLL");
    pdl.Bind(i2c, "ATIDL_WriteAndReadI2C");
    pdl.Bind(clockInfo, "ATIDL_GetClockInfo");
    pdl.Bind(getCaps, "GetCapabilities");
    pdl.Bind(getConfig, "GetConfiguration");
    pdl.Bind(enumDisplays, "EnumDisplays");
    pdl.Bind(setConfig, "SetConfiguration");
    clk.Bind(diag, "ATI_Diag");
}

void BoardFixture::Unload() {
    pdl.Free();
    clk.Free();
}

void BoardFixture::Reload() {
    Unload();
    Load();
}

int32_t BoardFixture::Transfer(atilib::I2cRequest& request) { return i2c(0, &request); }

int32_t BoardFixture::Read(uint8_t dev, uint8_t reg, uint8_t& value) {
    // Same field order the benchmark uses: size, device, register, direction, 100 as the bus speed
    // in kHz, a count of one byte and that byte.
    atilib::I2cRequest r = {sizeof(atilib::I2cRequest), 1, dev, reg, atilib::kRead, 100, 1, &value};
    return Transfer(r);
}

int32_t BoardFixture::Write(uint8_t dev, uint8_t reg, uint8_t value) {
    atilib::I2cRequest r = {sizeof(atilib::I2cRequest), 1, dev, reg, atilib::kWrite, 100, 1, &value};
    return Transfer(r);
}

uint16_t BoardFixture::Diag(uint16_t command, float core, float mem, atilib::DiagResult& result) {
    atilib::DiagRequest req;
    req.memMhz = mem;
    req.coreMhz = core;
    req.command = command;
    req.linked = 0;
    // Zeroing result first means fields the call leaves unset read as 0.
    std::memset(&result, 0, sizeof result);
    return diag(0, &req, &result);
}

CtlResult BoardFixture::Ctl(const std::string& args) {
    CtlResult result;
    // Both pipes are created inheritable so the child can receive their write ends.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE pipeRead, pipeWrite;
    if (!CreatePipe(&pipeRead, &pipeWrite, &sa, 0)) return result;
    const win::AutoHandle outRead(pipeRead);
    win::AutoHandle outWrite(pipeWrite);
    if (!CreatePipe(&pipeRead, &pipeWrite, &sa, 0)) return result;
    const win::AutoHandle errRead(pipeRead);
    win::AutoHandle errWrite(pipeWrite);
    // Only the write ends are passed to the child; the read ends stay with this process.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = outWrite;
    si.hStdError = errWrite;
    PROCESS_INFORMATION pi;
    std::string exe = TestFolder() + "vboardctl.exe";
    std::string cmd = "\"" + exe + "\" " + args;
    // CreateProcessA may change the command line it is given, so it gets a writable copy ending in
    // a zero.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    BOOL started = CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // This process's write ends are closed at once, so the pipes report their end when the child
    // exits; otherwise Drain would never return.
    outWrite.Reset();
    errWrite.Reset();
    if (started) {
        const win::ProcessHandles process(pi);
        PipeReader errReader = {errRead, ""};
        // Standard error is drained on another thread while this one drains standard output, so a
        // child blocked on one full pipe cannot stall both processes. errReader lives on this
        // stack, hence the wait before it is read.
        const win::AutoHandle t(CreateThread(nullptr, 0, &PipeReader::Run, &errReader, 0, nullptr));
        result.out = StripCr(Drain(outRead));
        // If the thread could not be created, errReader.text stays empty.
        if (t.IsValid()) WaitForSingleObject(t, INFINITE);
        result.err = StripCr(errReader.text);
        // Waits at most 60 seconds; exitCode stays -1 when the process could not be started.
        WaitForSingleObject(process.process, 60000);
        DWORD code = 0;
        GetExitCodeProcess(process.process, &code);
        result.exitCode = int(code);
    }
    return result;
}

std::vector<std::string> BoardFixture::LogLines() {
    std::vector<std::string> lines;
    std::stringstream ss(Ctl("log").out);
    std::string l;
    // Lines are split at "\n" (Ctl already removed carriage returns) and empty lines are dropped.
    while (std::getline(ss, l))
        if (!l.empty()) lines.push_back(l);
    return lines;
}

}  // namespace vbtest
