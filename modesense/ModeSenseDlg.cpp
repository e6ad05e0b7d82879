/*
 * Runs the mode notice dialog. OnInitDialog identifies the adapter and looks up its subsystem in
 * the card table. It then either ends the program at once or shows the notice's picture and
 * coloured label and starts a 100 ms timer. After 35 ticks, on Esc, or when the session ends,
 * Finish stops the timer, applies the check box's choice through ModeSenseRun::Remove and quits.
 * The `finished` flag makes Finish act only once, however many of these arrive.
 */
#include "modesense/ModeSenseDlg.h"

#include "adapter/CardTable.h"
#include "adapter/DisplayAdapter.h"
#include "modesense/ModeSenseRun.h"
#include "Include/base/MsgHandle.h"
#include "Include/win/ResourceSource.h"
#include "Include/base/ProgramDirectory.h"
#include "modesense/resource.h"

ModeSenseDlg::ModeSenseDlg() : win::Dialog(IDD_MODESENSE) {}

ModeSenseDlg::~ModeSenseDlg() = default;

bool ModeSenseDlg::Identify(DeviceRecord& record) {
    DisplayAdapter adapter;
    if (!adapter.Detect()) return false;
    record = adapter.GetRecord();
    return true;
}

std::string ModeSenseDlg::TablePath() { return ProgramDirectory() + "ravn.sys"; }

void ModeSenseDlg::Quit() { ExitProcess(0); }

void ModeSenseDlg::SetUpLabel() {
    HWND item = Item(IDC_MODE_LABEL);
    // A fixed position of 20,95 and size of 260x225, moved without repainting.
    MoveWindow(item, 20, 95, 260, 225, FALSE);
    label.SubclassControl(item);
    label.SetFontName("Times New Roman", ANSI_CHARSET);
    label.SetFontSize(18);
    label.SetBold(true);
    label.SetShadowColor(RGB(0x50, 0x50, 0x50));
    label.SetRaisedText(true, 2);
    // The label is as tall as the picture; only its text's lines get the
    // black background, so the lower picture and the check box stay visible.
    label.SetAutoSize(false, true);
    label.SetBkColor(RGB(0, 0, 0), 0, false);
    ShowWindow(item, SW_SHOW);
}

bool ModeSenseDlg::OnInitDialog() {
    // Both icons come from one resource, loaded at the system's large and small icon sizes; one
    // that fails to load is simply not set.
    HINSTANCE module = GetModuleHandleA(nullptr);
    HICON big = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(IDI_MODESENSE), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    HICON smallIcon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(IDI_MODESENSE), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (big) Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (smallIcon) Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The task bar entry carries the program's name.
    SetText("Mode Sense");

    DeviceRecord record;
    // Each way out calls Quit and still returns, so a Quit that comes back does not let the setup
    // go on.
    if (!Identify(record) || !ModeSenseCheck::IsCandidate(record)) {
        Quit();
        return true;
    }
    SetUpLabel();
    CardTableEntry entry = FindCard(TablePath(), record.subsystemId);
    if (!entry.found) {
        Quit();
        return true;
    }
    notice = ModeSenseCheck::ForKind(entry.kind);
    if (!notice.show) {
        Quit();
        return true;
    }
    // Reset hands the loaded bitmap to the AutoBitmap; if loading fails, OnEraseBackground falls
    // back to the default erase.
    background.Reset(static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(notice.bitmap), IMAGE_BITMAP, 0, 0, 0)));
    label.SetTextColor(notice.color);
    label.SetText(notice.text);
    // kTicks ticks of kTickMs: 35 × 100 ms = 3.5 s.
    SetTimer(hwnd_, kTimerId, kTickMs, nullptr);
    return true;
}

void ModeSenseDlg::Tick() {
    if (finished) return;
    // The 35th tick reaches kTicks and calls Finish.
    if (++ticks < kTicks) return;
    Finish();
}

void ModeSenseDlg::Finish() {
    // The timer, Esc and the end of the session can all arrive, and only the first does anything.
    if (finished) return;
    finished = true;
    // Killed first, so no more ticks arrive while a warning is shown.
    KillTimer(hwnd_, kTimerId);
    // The user's choice counts however the notice ends.
    if (IsDlgButtonChecked(hwnd_, IDC_DONT_SHOW) == BST_CHECKED && !ModeSenseRun::Remove()) NotRemoved();
    Quit();
}

void ModeSenseDlg::NotRemoved() {
    MsgHandle(hwnd_).Warning(LoadResString(IDS_STARTUP_NOT_STORED).c_str(), "Mode Sense");
}

void ModeSenseDlg::OnTimer(UINT_PTR id) {
    if (id == kTimerId) Tick();
}

void ModeSenseDlg::OnCancel() { Finish(); }

// Returning false lets the default erase run when no picture is loaded. The picture is drawn at
// its own size from the top-left corner.
bool ModeSenseDlg::OnEraseBackground(HDC dc) {
    if (!background.IsValid()) return false;
    BITMAP bm;
    if (!GetObjectA(background, sizeof bm, &bm)) return false;
    win::MemDC mem(dc);
    win::SelectObj picture(mem, background);
    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    return true;
}

LRESULT ModeSenseDlg::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A press anywhere on the picture drags the window.
    if (msg == WM_NCHITTEST) return HTCAPTION;
    // The session ends while the notice shows: it ends as if it ran out.
    if (msg == WM_QUERYENDSESSION) return TRUE;
    // wp is nonzero only when the session really ends; Finish then applies the check box as at a
    // normal end.
    if (msg == WM_ENDSESSION) {
        if (wp) Finish();
        return 0;
    }
    return Dialog::WndProc(msg, wp, lp);
}
