/*
 * Runs the HDTV setting window on the shaped dialog base. In start-up mode, OnInitShaped applies
 * the saved setting and ends at once. Otherwise it shapes the window, places the skinned controls
 * and ticks the options read from the board. OnOK turns the ticks into flags, applies them through
 * HdtvApply, registers or removes the start-up entry and saves the choice. Each handler makes its
 * board and TV output objects afresh from the port and library the application owns.
 */
#include "hdtv/CHdtvDlg.h"

#include "hdtv/HdtvApply.h"
#include "hdtv/HdtvBoard.h"
#include "hdtv/HdtvRun.h"
#include "Include/base/MsgHandle.h"
#include "Include/win/ResourceSource.h"
#include "Include/base/ProgramDirectory.h"
#include "Include/controls/SkinImage.h"
#include "hdtv/TvOutput.h"
#include "hdtv/resource.h"

const char CHdtvDlg::kNotConnected[] = "Your HDTV IO board is not connected!";

namespace {

const int kOptionIds[] = {IDC_480I, IDC_480P, IDC_720P, IDC_1080I, IDC_WIDE};

HBITMAP LoadBitmapResource(UINT id) {
    return static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
}

}  // namespace

CHdtvDlg::CHdtvDlg(I2cPort& port_, const AtiLibrary& library_, bool startupMode_)
    : CShapedDialog(IDD_HDTV),
      port(port_),
      library(library_),
      startupMode(startupMode_),
      properties(keyPlayer, windows, startupMode_),
      desktop(properties) {}

CHdtvDlg::~CHdtvDlg() = default;

SkinButton& CHdtvDlg::Button(int id) {
    switch (id) {
    case IDOK: return okButton;
    case IDCANCEL: return cancelButton;
    case IDC_CLOSE: return closeButton;
    default:
        // The indicator ids are taken as consecutive, so id minus IDC_IND_480I indexes the five
        // indicators; any other id yields the OK button.
        if (id >= IDC_IND_480I && id <= IDC_IND_WIDE) return indicators[id - IDC_IND_480I];
        return okButton;
    }
}

std::string CHdtvDlg::ProgramPath() const { return ProgramFilePath(); }

void CHdtvDlg::SetIcons() {
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    icon.Reset(static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(IDI_HDTV), IMAGE_ICON,
                                               ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0)));
    smallIcon.Reset(
        static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(IDI_HDTV), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                        ::GetSystemMetrics(SM_CYSMICON), 0)));
    if (icon.IsValid()) Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.Get()));
    if (smallIcon.IsValid()) Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.Get()));
}

void CHdtvDlg::Shape() {
    const win::AutoBitmap mask(LoadBitmapResource(IDB_HDTV_SHAPE));
    // Mask pixels near white become the cut-away part; without a readable mask the shape is null
    // and no region is set.
    HRGN shape = mask.IsValid() ? BuildWindowRegion(mask, RGB(255, 255, 255)) : nullptr;
    SetBackground(LoadBitmapResource(IDB_HDTV_BACKGROUND));
    // The base takes ownership and removes caption and frame before shaping the window.
    SetRegion(shape);
    // The window takes the picture's size, centred on the work area.
    SIZE size = SkinImage::Size(Background());
    // When the picture has no positive size, the window keeps its template place and size.
    if (size.cx > 0 && size.cy > 0) {
        RECT work;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        ::SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - size.cx) / 2,
                       work.top + (work.bottom - work.top - size.cy) / 2, size.cx, size.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CHdtvDlg::SetButton(SkinButton& button, int id, int x, int y, int cx, int cy, UINT normal, UINT down, UINT over,
                         UINT mask, const char* tip) {
    HWND item = Item(id);
    // A control missing from the template is skipped and its skin button stays unset.
    if (!item) return;
    ::MoveWindow(item, x, y, cx, cy, FALSE);
    button.SubclassControl(item);
    button.SetImages(normal, down, over, 0, 0, mask, 0, false, 0);
    if (tip) button.SetTooltipText(tip);
}

void CHdtvDlg::PlaceControls() {
    struct Place {
        int id, x, y, cx, cy;
    };
    static const Place boxes[] = {
        {IDC_APPLY_AT_STARTUP, 65, 30, 200, 40},
        {IDC_480I, 85, 65, 60, 20},
        {IDC_480P, 85, 90, 60, 20},
        {IDC_720P, 85, 115, 60, 20},
        {IDC_1080I, 175, 65, 60, 20},
        {IDC_WIDE, 175, 90, 60, 20},
    };
    for (const Place& p : boxes)
        if (HWND item = Item(p.id)) ::MoveWindow(item, p.x, p.y, p.cx, p.cy, FALSE);

    static const POINT lamps[] = {{60, 65}, {60, 90}, {60, 115}, {150, 65}, {150, 90}};
    // Indicator i sits at IDC_IND_480I + i, in the same order as the five options.
    for (int i = 0; i < 5; ++i)
        SetButton(indicators[i], IDC_IND_480I + i, lamps[i].x, lamps[i].y, 20, 19, IDB_INDICATOR, IDB_INDICATOR,
                  IDB_INDICATOR, IDB_INDICATOR_MASK, nullptr);
    SetButton(okButton, IDOK, 72, 161, 60, 21, IDB_OK_NORMAL, IDB_OK_DOWN, IDB_OK_OVER, IDB_BUTTON_MASK, "OK");
    SetButton(cancelButton, IDCANCEL, 150, 161, 60, 21, IDB_CANCEL_NORMAL, IDB_CANCEL_DOWN, IDB_CANCEL_OVER,
              IDB_BUTTON_MASK, "Cancel");
    SetButton(closeButton, IDC_CLOSE, 221, 6, 21, 21, IDB_CLOSE_NORMAL, IDB_CLOSE_DOWN, IDB_CLOSE_OVER, IDB_CLOSE_MASK,
              "Close");
}

bool CHdtvDlg::IsTicked(int id) const { return ::IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }

void CHdtvDlg::Tick(int id, bool on) { ::CheckDlgButton(hwnd_, id, on ? BST_CHECKED : BST_UNCHECKED); }

bool CHdtvDlg::OnInitShaped() {
    SetIcons();
    // The saved choice is applied before any shaping or placing, and the dialog ends without being
    // shown.
    if (startupMode) {
        HdtvBoard board(port);
        TvOutput tv(library);
        HdtvApply(board, tv, Desktop()).ApplyAtStartup(Settings());
        EndDialog(IDOK);
        return true;
    }
    Shape();
    PlaceControls();

    HdtvBoard board(port);
    HdtvFlags value = HdtvFlagBits::kAllOff;
    // An unreadable board is reported as not connected, and the dialog closes as cancelled.
    if (!board.ReadBoardState(value)) {
        MsgHandle(hwnd_).Error(kNotConnected, "Error");
        EndDialog(IDCANCEL);
        return true;
    }
    const HdtvOptions on = HdtvFlagBits::Options(value);
    Tick(IDC_480I, on.i480);
    Tick(IDC_480P, on.p480);
    Tick(IDC_720P, on.p720);
    Tick(IDC_1080I, on.i1080);
    Tick(IDC_WIDE, on.wide);
    flags = HdtvFlags(~value);
    // The box shows whether the program is registered to run at start-up now, not a stored value.
    Tick(IDC_APPLY_AT_STARTUP, HdtvRun::IsRegistered());
    return true;
}

void CHdtvDlg::OnOK() {
    HdtvOptions options;
    options.i480 = IsTicked(IDC_480I);
    options.p480 = IsTicked(IDC_480P);
    options.p720 = IsTicked(IDC_720P);
    options.i1080 = IsTicked(IDC_1080I);
    options.wide = IsTicked(IDC_WIDE);
    flags = HdtvFlagBits::Build(options);

    HdtvBoard board(port);
    TvOutput tv(library);
    // The board and output change before anything is stored, so a failed save still leaves the new
    // setting active.
    HdtvApply(board, tv, Desktop()).ApplyInteractive(flags);

    // Failing to register or remove the start-up entry only warns; the choice is still saved.
    const bool stored = IsTicked(IDC_APPLY_AT_STARTUP) ? HdtvRun::Register(ProgramPath()) : HdtvRun::Remove();
    if (!stored) MsgHandle(hwnd_).Warning(LoadResString(IDS_STARTUP_NOT_STORED).c_str(), "HDTV");
    // A choice that could not be saved keeps the window open with it: OK
    // again (the rights mended) saves it.
    if (!SaveChoice()) return;
    EndDialog(IDOK);
}

bool CHdtvDlg::SaveChoice() {
    const HdtvSettings settings = Settings();
    unsigned long error = 0;
    // Each retry writes the same flags again, and error receives the system code shown together
    // with the file's path.
    while (!settings.SaveSettings(flags, &error)) {
        const std::string text =
            MsgHandle::UnwrittenFile(LoadResString(IDS_SETTINGS_NOT_SAVED), settings.Path(), error);
        // Any answer but Retry gives up, and OnOK then leaves the window open.
        if (MsgHandle(hwnd_).Question(text.c_str(), "HDTV", MB_RETRYCANCEL) != IDRETRY) return false;
    }
    return true;
}

bool CHdtvDlg::OnCommand(int id, int code, HWND control) {
    if (id == IDC_CLOSE && code == BN_CLICKED) {
        EndDialog(IDCANCEL);
        return true;
    }
    // The indicators are decoration.
    if (id >= IDC_IND_480I && id <= IDC_IND_WIDE) return true;
    return CShapedDialog::OnCommand(id, code, control);
}

LRESULT CHdtvDlg::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // Static and button controls, the system check boxes among them, are drawn in the panel
    // colours. The brush is created once and kept in panelBrush because the returned brush must
    // outlive the message.
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
        HDC dc = reinterpret_cast<HDC>(wp);
        if (!panelBrush.IsValid()) panelBrush.Reset(::CreateSolidBrush(kPanelColour));
        ::SetTextColor(dc, kTextColour);
        ::SetBkColor(dc, kPanelColour);
        return reinterpret_cast<LRESULT>(panelBrush.Get());
    }
    // The session ends with the window open: it closes as on Cancel, so
    // nothing is left half applied.
    if (msg == WM_QUERYENDSESSION) return TRUE;
    // A nonzero wParam means the session really ends; zero means the end was cancelled and the
    // window stays as it is.
    if (msg == WM_ENDSESSION) {
        if (wp) OnCancel();
        return 0;
    }
    return CShapedDialog::WndProc(msg, wp, lp);
}
