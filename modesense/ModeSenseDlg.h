// The mode notice: a captionless, top-most picture window that tells for 3.5
// seconds whether the board runs in normal or Overdrift mode, then ends the
// program. Its check box removes the program's Run value at the end.
#pragma once

#include <windows.h>

#include <string>

#include "adapter/DeviceRecord.h"
#include "Include/controls/Label.h"
#include "modesense/ModeSenseCheck.h"
#include "Include/win/Dialog.h"
#include "Include/win/Handles.h"

class ModeSenseDlg : public win::Dialog {
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTickMs = 100;
    static constexpr int kTicks = 35;

    ModeSenseDlg();
    ~ModeSenseDlg() override;

    // One tick of the timer; the last one ends the notice.
    void Tick();
    // Ends the notice (the last tick, Esc or closing the window): removes the
    // Run value when the check box is ticked and ends the program.
    void Finish();
    int Ticks() const { return ticks; }
    const ModeNotice& Notice() const { return notice; }
    HBITMAP Background() const { return background.Get(); }
    Label& ModeLabel() { return label; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;
    bool OnEraseBackground(HDC dc) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // The edges: identification, the table file and the way out. Tests
    // replace them; the program detects, reads ravn.sys beside itself and
    // ends the process with code 0.
    virtual bool Identify(DeviceRecord& record);
    virtual std::string TablePath();
    virtual void Quit();
    // Windows refused to remove the Run value: the user is told so.
    virtual void NotRemoved();

private:
    void SetUpLabel();

    Label label;
    ModeNotice notice;
    win::AutoBitmap background;
    int ticks = 0;
    bool finished = false;
};
