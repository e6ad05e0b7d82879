// The voltage panels "Core Voltage" (template 137), "Bus Voltage" (143) and
// "Memory Voltage" (144): the voltage level on a vertical track bar (the
// highest level at the top), the high and low limits on a two-thumb range
// control in hundredths of a volt, and the beeper and shutdown switches.
#pragma once

#include <cstdint>
#include <string>

#include "Tacmon/panels/PanelDialog.h"

class VMVoltage;

class VoltDlg : public PanelDialog {
public:
    VoltDlg(UINT templateId, PanelHost* host);
    ~VoltDlg() override;

    // Binds the item of the clicked readout (5106 to 5109: voltages 1 to 4,
    // anything else: none) and shows its settings. A voltage without a panel
    // of its own (3 and 4) gives the panel its name as the title. Without an
    // item the controls are disabled, so no edit can be lost. (Showing the
    // window is Open's task.)
    void Show(UINT command);
    VMVoltage* GetItem() const { return m_item; }
    uint8_t GetLevel() const { return m_level; }

    void OnOK() override;
    void OnCancel() override;
    void OnDefault();

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnLevelMoved();
    void OnRangeMoved();
    void ShowLimits(double hi, double lo);
    void EnableLevel(bool enable);

    VMVoltage* m_item = nullptr;
    uint8_t m_level = 0;
    std::string m_templateTitle;
};

// Hundredths of a volt for the range control: a limit read from the
// settings files is a whole number of hundredths, so the nearest one is taken
// (a plain truncation would turn 0.29 V into 28).
int Hundredths(double volts);
