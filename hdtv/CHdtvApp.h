// The HDTV program: opens the board's bus and runs the setting window, or, with
// "-startup", applies the saved setting without showing a window.
#pragma once

#include <string>

#include "adapter/AtiPdl.h"
#include "Include/win/App.h"

class CHdtvApp : public win::App {
public:
    static const char kI2cFail[];  // "I2C initial fail!"

    CHdtvApp();

    // True when the command line (without the program name), in lower case,
    // is exactly "-startup".
    static bool IsStartupCommand(const std::string& commandLine);

    bool StartupMode() const { return startupMode; }

protected:
    // Runs the whole program; always false, so the program ends afterwards.
    bool InitInstance() override;

private:
    AtiPdl port;
    bool startupMode = false;
};
