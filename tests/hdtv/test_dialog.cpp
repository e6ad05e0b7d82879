// The setting window in this test program on the virtual board: the board
// read at opening, the layout and skin, OK with its whole apply (the desktop
// steps recorded), Cancel and Close, the board missing, and start-up mode.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "adapter/AtiPdl.h"
#include "hdtv/CHdtvDlg.h"
#include "hdtv/DesktopSteps.h"
#include "hdtv/HdtvBoard.h"
#include "HdtvBoardRig.h"
#include "hdtv/HdtvRun.h"
#include "hdtv/HdtvSettings.h"
#include "tests/support/BoxRecorder.h"
#include "LockedFolder.h"
#include "Include/base/MsgHandle.h"
#include "Include/base/Registry.h"
#include "hdtv/resource.h"

using testsupport::Box;
using testsupport::BoxRecorder;

namespace {

// Used both as the overridden program path and as the argument of HdtvRun::Register. The Run value
// the window writes can then be compared with a known string: this path in quotes followed by
// -startup.
const char kProgram[] = "C:\\Orvo Test\\HDTV.exe";

// The real window with its desktop, settings folder and program path redirected to a recorder, a
// test folder and kProgram. It adds hooks that let a test act on the window once it is open.
class TestDlg : public CHdtvDlg {
public:
    TestDlg(AtiPdl& pdl, bool startup, const std::string& folder_)
        : CHdtvDlg(pdl, pdl.Library(), startup), folder(folder_) {}

    RecordingDesktop recorder;
    std::string folder;
    // Runs on the WM_APP that OnInitShaped posts, so checks and clicks happen inside DoModal's
    // message loop after initialisation. A window that never gets that far never runs it.
    std::function<void(TestDlg&)> whenOpen;  // runs once the window is up
    // Whether the window was visible when the base initialisation returned; the start-up tests
    // expect it hidden.
    bool visibleAtInit = false;

    HWND Window() const { return hwnd_; }
    bool Ticked(int id) const { return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }
    void Set(int id, bool on) { CheckDlgButton(hwnd_, id, on ? BST_CHECKED : BST_UNCHECKED); }
    // Builds the WM_COMMAND a click on the button produces and hands it to Post. wParam carries
    // the id and BN_CLICKED, and lParam the control's handle.
    void Press(int id) { Post(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id))); }
    // GetWindowRect gives screen coordinates. MapWindowPoints from the desktop (nullptr) turns the
    // rectangle's two corners, read as two POINTs, into the client coordinates the layout table
    // uses.
    RECT Place(int id) const {
        RECT r;
        GetWindowRect(GetDlgItem(hwnd_, id), &r);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

protected:
    DesktopSteps& Desktop() override { return recorder; }
    HdtvSettings Settings() const override { return HdtvSettings(folder); }
    std::string ProgramPath() const override { return kProgram; }
    // Visibility is sampled after the base initialisation. WM_APP is then posted, so whenOpen runs
    // once the window is set up and the message loop takes over.
    bool OnInitShaped() override {
        bool result = CHdtvDlg::OnInitShaped();
        visibleAtInit = IsWindowVisible(hwnd_) != FALSE;
        Post(WM_APP);
        return result;
    }
    // WM_APP is consumed here and never reaches the base window procedure.
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_APP) {
            if (whenOpen) whenOpen(*this);
            return 0;
        }
        return CHdtvDlg::WndProc(msg, wp, lp);
    }
};

struct Rig {
    // HDTV.cfg and the Run value are removed both before and after each test, so neither a
    // leftover nor this test's result leaks into another.
    Rig() : folder(HdtvBoardRig::TempFolder("dialog")) {
        pdl.SetSpeed(HdtvBoard::kBusSpeed);
        REQUIRE(pdl.Open());
        DeleteFileA((folder + "HDTV.cfg").c_str());
        HdtvRun::Remove();
    }
    ~Rig() {
        HdtvRun::Remove();
        DeleteFileA((folder + "HDTV.cfg").c_str());
        RemoveDirectoryA(folder.c_str());
    }
    // Returns -1 when there is no file, or when it is empty since fgetc then gives EOF, and -2
    // when it holds more than one byte. Otherwise it returns the one byte: a file holding just D7
    // gives 0xD7.
    int SavedByte() const {
        FILE* f = std::fopen((folder + "HDTV.cfg").c_str(), "rb");
        if (!f) return -1;
        int c = std::fgetc(f);
        int more = std::fgetc(f);
        std::fclose(f);
        return more == EOF ? c : -2;
    }
    std::vector<std::string> Writes() {
        std::vector<std::string> w;
        for (const std::string& l : vboard.Log())
            if (l.compare(0, 5, "write") == 0) w.push_back(l);
        return w;
    }
    HdtvBoardRig vboard;
    AtiPdl pdl;
    std::string folder;
    BoxRecorder recorder;  // answered OK unless a test says otherwise
};

std::string RunValue() {
    std::string text;
    Registry(HKEY_LOCAL_MACHINE).ReadString(HdtvRun::kRunKey, HdtvRun::kValueName, text);
    return text;
}

}  // namespace

TEST_CASE("setting window: the board's state at opening, the skin, and OK") {
    Rig rig;
    // Register 0 is what the port reads, so the board reports 0xEF, 480i alone.
    rig.vboard.Ctl("set 40 0 0xEF");  // 480i on
    rig.vboard.ClearLog();
    TestDlg dlg(rig.pdl, false, rig.folder);
    bool opened = false;
    dlg.whenOpen = [&](TestDlg& d) {
        opened = true;
        CHECK(d.Ticked(IDC_480I));
        CHECK_FALSE(d.Ticked(IDC_480P));
        CHECK_FALSE(d.Ticked(IDC_720P));
        CHECK_FALSE(d.Ticked(IDC_1080I));
        CHECK_FALSE(d.Ticked(IDC_WIDE));
        CHECK_FALSE(d.Ticked(IDC_APPLY_AT_STARTUP));
        // Flags() reports 0x10, the complement of the 0xEF read from the port: the ticked 480i as
        // a set bit 4.
        CHECK(d.Flags() == 0x10);

        // Shaped picture window without caption, at the picture's size.
        HWND w = d.Window();
        CHECK((GetWindowLongPtrA(w, GWL_STYLE) & WS_CAPTION) == 0);
        CHECK(d.Background() != nullptr);
        RECT box;
        CHECK(GetWindowRgnBox(w, &box) != ERROR);
        CHECK(box.right - box.left == 250);
        CHECK(box.bottom - box.top == 187);
        char title[64] = "";
        GetWindowTextA(w, title, sizeof title);
        CHECK(std::string(title) == "HDTV Setting");

        struct Place {
            int id, x, y, cx, cy;
        };
        // Positions and sizes in client coordinates, as Place returns them.
        const Place places[] = {{IDC_APPLY_AT_STARTUP, 65, 30, 200, 40},
                                {IDC_480I, 85, 65, 60, 20},
                                {IDC_480P, 85, 90, 60, 20},
                                {IDC_720P, 85, 115, 60, 20},
                                {IDC_1080I, 175, 65, 60, 20},
                                {IDC_WIDE, 175, 90, 60, 20},
                                {IDC_IND_480I, 60, 65, 20, 19},
                                {IDC_IND_480P, 60, 90, 20, 19},
                                {IDC_IND_720P, 60, 115, 20, 19},
                                {IDC_IND_1080I, 150, 65, 20, 19},
                                {IDC_IND_WIDE, 150, 90, 20, 19},
                                {IDOK, 72, 161, 60, 21},
                                {IDCANCEL, 150, 161, 60, 21},
                                {IDC_CLOSE, 221, 6, 21, 21}};
        for (const Place& p : places) {
            CAPTURE(p.id);
            RECT r = d.Place(p.id);
            CHECK(r.left == p.x);
            CHECK(r.top == p.y);
            CHECK(r.right - r.left == p.cx);
            CHECK(r.bottom - r.top == p.cy);
        }
        for (int id : {IDOK, IDCANCEL, IDC_CLOSE, int(IDC_IND_480I), int(IDC_IND_WIDE)}) {
            CAPTURE(id);
            SkinButton& b = d.Button(id);
            CHECK(b.Image(0) != nullptr);  // normal
            CHECK(b.Image(1) != nullptr);  // down
            CHECK(b.Image(3) != nullptr);  // mask
            CHECK(b.Image(4) != nullptr);  // over
            CHECK(b.Image(2) != nullptr);  // disabled: the normal picture again
            CHECK(b.DrawMode() == 0);
        }

        // Unticking 480i and ticking 480p and 16:9 gives the board byte 0xD7, bits 3 and 5
        // cleared. OK writes that byte to the port and saves it, and the desktop stays 640x480
        // since neither 720p nor 1080i is on.
        d.Set(IDC_480I, false);
        d.Set(IDC_480P, true);
        d.Set(IDC_WIDE, true);
        d.Set(IDC_APPLY_AT_STARTUP, true);
        d.Press(IDOK);
    };
    CHECK(dlg.DoModal(nullptr) == IDOK);
    CHECK(opened);
    // OK with a writable folder shows no message box.
    CHECK(BoxRecorder::boxes.empty());
    CHECK(dlg.recorder.steps == std::vector<std::string>{"open", "mode 640x480", "close"});
    CHECK(rig.vboard.Get("40", "1") == 0xD7);
    CHECK(rig.SavedByte() == 0xD7);
    CHECK(RunValue() == "\"C:\\Orvo Test\\HDTV.exe\" -startup");
}

TEST_CASE("setting window: the Run value ticks the box, and OK without it removes the value") {
    Rig rig;
    // Registering before the window opens is what ticks the start-up box.
    REQUIRE(HdtvRun::Register(kProgram));
    rig.vboard.Ctl("set 40 0 0xFF");
    TestDlg dlg(rig.pdl, false, rig.folder);
    dlg.whenOpen = [&](TestDlg& d) {
        CHECK(d.Ticked(IDC_APPLY_AT_STARTUP));
        d.Set(IDC_APPLY_AT_STARTUP, false);
        d.Set(IDC_720P, true);
        // 720p and 1080i give 0xFC, bits 0 and 1 cleared, and 1080i sets the desktop to 1920x1080.
        d.Set(IDC_1080I, true);
        d.Press(IDOK);
    };
    CHECK(dlg.DoModal(nullptr) == IDOK);
    CHECK(dlg.recorder.steps == std::vector<std::string>{"open", "mode 1920x1080", "close"});
    CHECK_FALSE(HdtvRun::IsRegistered());
    CHECK(rig.SavedByte() == 0xFC);
}

TEST_CASE("setting window: Cancel, Close and Escape change nothing") {
    // how 0 takes the Escape path below instead of pressing a button.
    for (int how : {IDCANCEL, int(IDC_CLOSE), 0}) {
        CAPTURE(how);
        Rig rig;
        rig.vboard.ClearLog();
        TestDlg dlg(rig.pdl, false, rig.folder);
        dlg.whenOpen = [&](TestDlg& d) {
            d.Set(IDC_480P, true);
            d.Set(IDC_APPLY_AT_STARTUP, true);
            if (how) {
                d.Press(how);
            } else {
                SetFocus(GetDlgItem(d.Window(), IDC_480P));
                SendMessageA(d.Window(), WM_COMMAND, IDCANCEL, 0);  // what the dialog manager makes of Escape
            }
        };
        CHECK(dlg.DoModal(nullptr) == IDCANCEL);
        CHECK(dlg.recorder.steps.empty());
        // Two writes open the route and two close it; any board write would add to the four.
        CHECK(rig.Writes().size() == 4);  // the routing around the read only
        CHECK(rig.SavedByte() == -1);
        CHECK_FALSE(HdtvRun::IsRegistered());
    }
}

TEST_CASE("setting window: an HDTV.cfg that cannot be written is named, and OK again saves") {
    // Each row: a way the file cannot be written, and how the user mends it
    // (nullptr: an unwritable folder this test cannot mend; Cancel ends).
    struct Row {
        const char* what;
        std::function<std::string(const std::string&)> damage;  // folder -> the folder the window saves to
        std::function<void(const std::string&)> mend;
    };
    const std::string locked = LockedFolder();
    std::vector<Row> rows = {
        {"read-only file",
         [](const std::string& folder) {
             REQUIRE(HdtvSettings(folder).SaveSettings(0xFF));
             SetFileAttributesA((folder + "HDTV.cfg").c_str(), FILE_ATTRIBUTE_READONLY);
             return folder;
         },
         [](const std::string& folder) { SetFileAttributesA((folder + "HDTV.cfg").c_str(), FILE_ATTRIBUTE_NORMAL); }},
        {"folder gone", [](const std::string& folder) { return folder + "gone\\"; },
         [](const std::string& folder) { CreateDirectoryA(folder.c_str(), nullptr); }},
    };
    // A folder that refuses new files (set up outside the program: an
    // administrator under Wine writes anywhere Windows' rights would let him).
    if (!locked.empty()) rows.push_back({"unwritable folder", [&](const std::string&) { return locked; }, nullptr});
    else MESSAGE("no locked folder: the unwritable-folder case is left out");
    for (const Row& row : rows) {
        CAPTURE(row.what);
        Rig rig;
        rig.vboard.Ctl("set 40 0 0xFF");
        TestDlg dlg(rig.pdl, false, rig.folder);
        dlg.folder = row.damage(rig.folder);
        const std::string path = dlg.folder + "HDTV.cfg";
        // Retry fails again; Cancel keeps the window, the rights are mended
        // and OK pressed again.
        BoxRecorder::Answer([&](const Box& box) {
            // Only Retry/Cancel boxes are steered; any other box is answered OK.
            if ((box.type & MB_TYPEMASK) != MB_RETRYCANCEL) return IDOK;
            // boxes.size() == 1 tells the first error box from the second. Without a mend, Cancel
            // is pressed instead, so DoModal ends with IDCANCEL.
            if (BoxRecorder::boxes.size() == 1) return IDRETRY;
            if (row.mend) {
                row.mend(dlg.folder);
                dlg.Press(IDOK);
            } else {
                dlg.Press(IDCANCEL);
            }
            return IDCANCEL;
        });
        dlg.whenOpen = [&](TestDlg& d) {
            d.Set(IDC_480P, true);
            d.Press(IDOK);
        };
        CHECK(dlg.DoModal(nullptr) == (row.mend ? IDOK : IDCANCEL));
        REQUIRE(BoxRecorder::boxes.size() == 2);
        for (const Box& box : BoxRecorder::boxes) {
            CHECK(box.caption == "HDTV");
            CHECK(box.text.find("The setting could not be saved to this file:\n" + path + "\n") == 0);
            CHECK(box.text.size() > path.size() + 50);  // the system's reason follows
        }
        if (row.mend) {
            FILE* f = std::fopen(path.c_str(), "rb");
            REQUIRE(f != nullptr);
            // 0xF7 is the byte for 480p alone, bit 3 cleared from 0xFF, saved once the file can be
            // written.
            CHECK(std::fgetc(f) == 0xF7);
            std::fclose(f);
            DeleteFileA(path.c_str());
            // The mended file and folder are removed here, since Rig's destructor cleans only its
            // own folder, and in the folder-gone row the new subfolder sits inside it.
            RemoveDirectoryA(dlg.folder.c_str());
        }
    }
}

TEST_CASE("setting window: a board that does not answer") {
    Rig rig;
    // With the board silent, the window shows the error box and DoModal returns IDCANCEL before
    // whenOpen can run.
    rig.vboard.Ctl("nack 40 on");
    rig.vboard.ClearLog();
    TestDlg dlg(rig.pdl, false, rig.folder);
    bool opened = false;
    dlg.whenOpen = [&](TestDlg&) { opened = true; };
    CHECK(dlg.DoModal(nullptr) == IDCANCEL);
    CHECK_FALSE(opened);
    REQUIRE(BoxRecorder::boxes.size() == 1);
    CHECK(BoxRecorder::boxes[0].text == "Your HDTV IO board is not connected!");
    CHECK(BoxRecorder::boxes[0].caption == "Error");
    CHECK((BoxRecorder::boxes[0].type & MB_ICONMASK) == MB_ICONERROR);
    CHECK(dlg.recorder.steps.empty());
    // Every write that happens goes to the bus switch at 5A; none reaches the board.
    for (const std::string& w : rig.Writes()) CHECK(w.find("dev=5A") != std::string::npos);
    CHECK(rig.SavedByte() == -1);
}

TEST_CASE("start-up mode: the saved setting applied without a window") {
    Rig rig;
    {
        TestDlg dlg(rig.pdl, true, rig.folder);
        rig.vboard.ClearLog();
        CHECK(dlg.DoModal(nullptr) == IDOK);
        CHECK(dlg.recorder.steps.empty());  // no HDTV.cfg: nothing done
        CHECK(rig.vboard.Log().empty());
        CHECK_FALSE(dlg.visibleAtInit);
    }
    // 0xFD is 720p alone, so the start-up apply sets a 1080x720 desktop and writes 0xFD to the
    // port.
    REQUIRE(HdtvSettings(rig.folder).SaveSettings(0xFD));
    TestDlg dlg(rig.pdl, true, rig.folder);
    bool opened = false;
    dlg.whenOpen = [&](TestDlg&) { opened = true; };
    CHECK(dlg.DoModal(nullptr) == IDOK);
    CHECK_FALSE(opened);
    CHECK_FALSE(dlg.visibleAtInit);
    CHECK(dlg.recorder.steps == std::vector<std::string>{"open", "mode 1080x720", "close"});
    CHECK(rig.vboard.Get("40", "1") == 0xFD);
    CHECK(rig.SavedByte() == 0xFD);  // left as it was
    CHECK(BoxRecorder::boxes.empty());
}
