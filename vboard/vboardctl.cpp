// vboardctl: live control of the virtual board shared by every process that
// loads the replacement driver libraries. See `vboardctl help`.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vboard/BoardControl.h"
#include "Include/win/DllSearchPath.h"
#include "vboard/BoardSession.h"
#include "adapter/VirtualBoard.h"

namespace {

// Whether the programs beside vboardctl run on this board: they load the
// display library by name, their own folder first.
std::string BoardUse() {
    std::string path;
    if (VirtualBoard::InUse(&path))
        return "virtual board in use: the programs in this folder show simulated readings\n";
    if (path.empty()) return "virtual board not in use: the programs in this folder find no display library\n";
    return "virtual board not in use: the programs in this folder use the display driver's " + path + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    win::HardenDllSearchPath();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(vboard::BoardControl::Usage().c_str(), stderr);
        return vboard::BoardControl::kBadArguments;
    }
    std::string out, err;
    int rc;
    {
        vboard::BoardSession session;
        vboard::State* state = session.state();
        if (!state) {
            std::fprintf(stderr, "vboardctl: %s\n", vboard::BoardSession::Store().Error().c_str());
            return vboard::BoardControl::kUnavailable;
        }
        const std::string& notice = vboard::BoardSession::Store().Notice();
        if (!notice.empty()) err += "vboardctl: " + notice + "\n";
        rc = vboard::BoardControl::Run(*state, args, out, err);
        if (rc == vboard::BoardControl::kOk && args[0] == "status") out = BoardUse() + out;
        if (state->iniMessage[0] && rc != vboard::BoardControl::kBadDescription)
            err += std::string("vboardctl: faulty board description, the board has no devices: ") + state->iniMessage +
                   "\n";
    }
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    std::fflush(stdout);
    return rc;
}
