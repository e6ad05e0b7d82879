// One readout of the main window as the readout logic sees it: a value text,
// an alert indicator and an enabled state.
#pragma once

#include <string>

class ReadoutControl {
public:
    virtual ~ReadoutControl() {}

    virtual bool IsEnabled() const = 0;
    // Disabling shows the indicator's disabled image.
    virtual void Enable(bool enable) = 0;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetAlert(bool on) = 0;
};
