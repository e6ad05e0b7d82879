/*
 * Builds a modal dialog template in memory as 16-bit words, shows it, and returns IDYES, IDNO or,
 * after a countdown, the timeout answer. Run builds the template and starts the modal loop.
 * OnInitDialog resizes and centres the window in pixels and starts the timer. Each OnTimer tick
 * advances the progress bar until the limit. Finish, reached from Yes, No or the timeout, stops
 * the timer, records result and ends the dialog.
 */
#include "display/VerifyDialog.h"

#include <commctrl.h>

#include "Include/win/CommonControls.h"

namespace {

const char kTitle[] = "Verify Dialog";
const char kMessage[] = "Your desktop has been reconfigured.\nDo you want to keep these settings?";
const char kFontFace[] = "Times New Roman";
const WORD kFontPoints = 10;

const int kWidth = 350;  // pixels
const int kHeight = 200;

const WORD kButtonClass = 0x0080;
const WORD kStaticClass = 0x0082;

void AppendText(std::vector<WORD>& t, const char* text) {
    // Template strings are UTF-16; ours are plain ASCII.
    for (const char* p = text; *p; ++p) t.push_back(WORD(static_cast<unsigned char>(*p)));
    t.push_back(0);
}

// Each item must begin on a 4-byte boundary, counted from the start of the vector, so an odd word
// count gets one zero word of padding: 37 words become 38.
void Align32(std::vector<WORD>& t) {
    if (t.size() % 2) t.push_back(0);
}

void AppendDword(std::vector<WORD>& t, DWORD value) {
    t.push_back(LOWORD(value));
    t.push_back(HIWORD(value));
}

// One DLGITEMTEMPLATE with a predefined class atom or a class name.
void AppendItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
                const char* className, const char* text) {
    Align32(t);
    AppendDword(t, style | WS_CHILD | WS_VISIBLE);
    AppendDword(t, 0);  // extended style
    t.push_back(WORD(x));
    t.push_back(WORD(y));
    t.push_back(WORD(cx));
    t.push_back(WORD(cy));
    t.push_back(id);
    if (className) {
        AppendText(t, className);
    } else {
        // 0xFFFF marks that the next word is a class atom rather than a class name.
        t.push_back(0xFFFF);
        t.push_back(classAtom);
    }
    AppendText(t, text);
    t.push_back(0);  // no creation data
}

}  // namespace

VerifyDialog::VerifyDialog() = default;

VerifyDialog::~VerifyDialog() = default;

std::vector<WORD> VerifyDialog::BuildTemplate() {
    std::vector<WORD> t;
    // Because DS_SETFONT is in the style, the point size and face name must follow the title in
    // the header.
    const DWORD style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AppendDword(t, style);
    AppendDword(t, 0);  // extended style
    // This must equal the number of AppendItem calls below, four, because the dialog manager reads
    // exactly this many items.
    t.push_back(4);     // controls
    t.push_back(0);     // x, y, cx, cy in dialog units; placed in pixels when shown
    t.push_back(0);
    t.push_back(175);
    t.push_back(100);
    t.push_back(0);  // no menu
    t.push_back(0);  // default class
    AppendText(t, kTitle);
    t.push_back(kFontPoints);
    AppendText(t, kFontFace);

    // Message and progress bar are moved to their pixel places when shown.
    AppendItem(t, SS_LEFT, 10, 10, 180, 30, WORD(kMessageId), kStaticClass, nullptr, "");
    // The progress bar has no predefined atom and is named by class; Run registers that class
    // before the template is used.
    AppendItem(t, PBS_SMOOTH, 12, 45, 150, 14, WORD(kProgressId), 0, PROGRESS_CLASSA, "");
    AppendItem(t, BS_DEFPUSHBUTTON | WS_TABSTOP, 39, 70, 50, 14, WORD(IDOK), kButtonClass, nullptr, "&Yes");
    AppendItem(t, BS_PUSHBUTTON | WS_TABSTOP, 110, 70, 50, 14, WORD(IDCANCEL), kButtonClass, nullptr, "&No");
    return t;
}

INT_PTR VerifyDialog::Run(HWND parent) {
    win::InitCommonControls(ICC_PROGRESS_CLASS);

    ticks = 0;
    result = timeoutAnswer;
    const std::vector<WORD> tmpl = BuildTemplate();
    const INT_PTR answer = DoModalIndirect(reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), parent);
    // -1 is the modal loop's failure value; result then keeps the timeout answer.
    if (answer == -1) return -1;
    result = answer;
    return result;
}

bool VerifyDialog::OnInitDialog() {
    // 350 x 200 pixels, centred on the parent (the screen when there is none).
    RECT area;
    HWND parent = ::GetParent(hwnd_);
    if (!parent || !::GetWindowRect(parent, &area)) ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // For example, a work area from 0 to 1024 gives x = (1024 - 350) / 2 = 337.
    const int x = area.left + (area.right - area.left - kWidth) / 2;
    const int y = area.top + (area.bottom - area.top - kHeight) / 2;
    ::SetWindowPos(hwnd_, nullptr, x, y, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);

    ::MoveWindow(Item(kMessageId), 20, 20, 380 - 20, 80 - 20, FALSE);
    ::MoveWindow(Item(kProgressId), 25, 90, 325 - 25, 118 - 90, FALSE);
    SetItemText(kMessageId, kMessage);
    ::SendMessageA(Item(kProgressId), PBM_SETRANGE32, 0, kLimit);
    ::SendMessageA(Item(kProgressId), PBM_SETPOS, 0, 0);
    SetText(kTitle);

    ticks = 0;
    ::SetTimer(hwnd_, kTimerId, tickMs, nullptr);
    return true;
}

void VerifyDialog::OnTimer(UINT_PTR id) {
    if (id != kTimerId) {
        Default();
        return;
    }
    // Once the limit is reached, Finish has already ended the dialog, so a late tick changes
    // nothing.
    if (ticks >= limit) return;  // already answered
    ++ticks;
    ::SendMessageA(Item(kProgressId), PBM_SETPOS, WPARAM(ticks), 0);
    // With the default 100 ms tick, the 150th tick comes after about 15 seconds and answers IDNO.
    if (ticks >= limit) Finish(timeoutAnswer);
}

void VerifyDialog::OnOK() { Finish(IDYES); }

void VerifyDialog::OnCancel() { Finish(IDNO); }

// Yes, No and the timeout all pass through here, so the timer stops and result is set before the
// modal loop returns.
void VerifyDialog::Finish(INT_PTR answer) {
    ::KillTimer(hwnd_, kTimerId);
    result = answer;
    EndDialog(answer);
}

// This also stops the timer when the window is destroyed without Finish.
void VerifyDialog::OnDestroy() {
    ::KillTimer(hwnd_, kTimerId);
    Default();
}
