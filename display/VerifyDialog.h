// The timed confirmation after a display-mode change: "Do you want to keep
// these settings?" with Yes and No and a progress bar that fills in 15
// seconds (150 ticks of 100 ms). No answer in that time counts as No.
// The dialog is built in memory; it needs no resources.
#pragma once

#include <windows.h>

#include <vector>

#include "Include/win/Dialog.h"

class VerifyDialog : public win::Dialog {
public:
    static constexpr int kLimit = 150;    // ticks until the timeout answer
    static constexpr UINT kTickMs = 100;  // one tick
    static constexpr UINT_PTR kTimerId = 1;

    VerifyDialog();
    ~VerifyDialog() override;

    // Shows the dialog modally over `parent` (may be null) and returns the
    // answer: IDYES or IDNO (also after the timeout), -1 when it could not
    // be shown.
    INT_PTR Run(HWND parent);

    // Tests make the ticks shorter; the count and the limit stay.
    void SetTickInterval(UINT milliseconds) { tickMs = milliseconds; }

    int Ticks() const { return ticks; }
    int Limit() const { return limit; }
    INT_PTR TimeoutAnswer() const { return timeoutAnswer; }
    INT_PTR Result() const { return result; }

    // The in-memory template (public for tests).
    static std::vector<WORD> BuildTemplate();

    // Control identifiers inside the dialog.
    static constexpr int kMessageId = 100;
    static constexpr int kProgressId = 101;

protected:
    bool OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    void OnOK() override;      // Yes
    void OnCancel() override;  // No (also Esc and the close box)
    void OnDestroy() override;

private:
    void Finish(INT_PTR answer);

    int ticks = 0;
    int limit = kLimit;
    INT_PTR timeoutAnswer = IDNO;
    INT_PTR result = IDNO;
    UINT tickMs = kTickMs;
};
