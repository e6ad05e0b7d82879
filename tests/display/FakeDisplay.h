// A display driver with a given mode list, a switch that is only recorded
// (and refused for given modes)
// and a confirmation answered without a user. Optionally the real timed
// dialog answers (with short ticks), or the real system switches.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "display/DisplayMode.h"
#include "display/DisplaySystem.h"
#include "Include/base/OS.h"

DisplayMode Mode(int width, int height, int bits, int rate);

OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor);
extern const OS kWin98;
extern const OS kWinXp;

class FakeDisplay : public DisplaySystem {
public:
    enum class Answer { Yes, No, RealDialog };

    std::vector<DisplayMode> modes;
    DisplayMode screen = Mode(1024, 768, 32, 60);  // follows every change taken
    Answer answer = Answer::Yes;
    bool realSwitch = false;           // pass changes on to the system
    std::vector<DisplayMode> refused;  // modes the display does not take

    std::vector<DisplayMode> changes;  // every mode change asked for
    std::vector<LONG> results;         // the system's answers (realSwitch)
    int confirmations = 0;
    INT_PTR dialogAnswer = 0;  // what the real dialog answered
    int dialogTicks = 0;

    bool EnumMode(uint16_t index, DisplayMode& mode) override;
    DisplayMode ScreenMode() override;
    LONG ChangeMode(const DisplayMode& mode) override;
    void Wait(DWORD) override {}
    bool Confirm(HWND owner) override;
};

// Three drop-down lists in a hidden window, as the panel has them.
class ListWindow {
public:
    ListWindow();
    ~ListWindow();
    HWND resolutions = nullptr;
    HWND colours = nullptr;
    HWND rates = nullptr;

    static std::vector<std::string> Texts(HWND list);
    static std::string Selected(HWND list);
    static int Selection(HWND list);
    static void Select(HWND list, int index);

private:
    HWND frame = nullptr;
};

// Registry places the mode switch writes; removed before and after a test.
void ClearDriverRecords();
// The display driver's key of the hardware profile, as an installed NT
// driver has it. (Wine keeps that profile branch volatile, so only a
// volatile key can be made there.)
void CreateNtDriverKey();
// A Windows 9x board entry of the maker (NVIDIA-based) with driver
// "DISPLAY\0001"; removed by ClearDriverRecords.
void Install9xDriver(const char* modesValue800x600x32);
extern const char kDriverKey[];
std::string ReadText(const std::string& key, const char* name);
bool ValueExists(const std::string& key, const char* name);
