// vboardctl: live control of the virtual board shared by every process that
// loads the replacement driver libraries. See `vboardctl help`.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BoardControl.h"
#include "win/DllSearchPath.h"
#include "BoardSession.h"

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
        if (state->iniMessage[0] && rc != vboard::BoardControl::kBadDescription)
            err += std::string("vboardctl: faulty board description, the board has no devices: ") +
                   state->iniMessage + "\n";
    }
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    std::fflush(stdout);
    return rc;
}
