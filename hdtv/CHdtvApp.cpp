/*
 * Decides start-up mode from the command line, opens the board's bus at the board's speed, and
 * runs the HDTV dialog on it; when the bus cannot open, it shows the I2C error.
 */
#include "hdtv/CHdtvApp.h"

#include <cctype>

#include "hdtv/CHdtvDlg.h"
#include "hdtv/HdtvBoard.h"
#include "Include/base/MsgHandle.h"

const char CHdtvApp::kI2cFail[] = "I2C initial fail!";

CHdtvApp::CHdtvApp() = default;

bool CHdtvApp::IsStartupCommand(const std::string& commandLine) {
    std::string lower;
    for (char c : commandLine) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower == "-startup";
}

bool CHdtvApp::InitInstance() {
    startupMode = IsStartupCommand(CommandLine());
    port.SetSpeed(HdtvBoard::kBusSpeed);
    if (!port.Open()) {
        MsgHandle().Error(kI2cFail, "Error");
        return false;
    }
    CHdtvDlg dialog(port, port.Library(), startupMode);
    dialog.DoModal(nullptr);
    // False ends the application once the dialog has closed.
    return false;
}
