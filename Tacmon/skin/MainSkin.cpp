#include "Tacmon/skin/MainSkin.h"

#include "Include/base/StartupMarks.h"
#include "Include/controls/SkinImage.h"

using namespace SkinLayout;

MainSkin::MainSkin() = default;

MainSkin::~MainSkin() {
    // The door statics show our bitmaps: the windows go before the bitmaps.
    if (m_leftDoor) ::DestroyWindow(m_leftDoor);
    if (m_rightDoor) ::DestroyWindow(m_rightDoor);
}

bool MainSkin::Build(const SkinDescription& skin, HWND view, HWND frame, std::string& error) {
    // Background, and the frame's first place: centred for a 640 x 480
    // window, with the picture's size (the frame then keeps 640 x 480).
    m_background = SkinImage::ShareFile(skin.background);
    const SIZE size = SkinImage::Size(m_background);
    if (frame) {
        const int x = (::GetSystemMetrics(SM_CXSCREEN) - 640) / 2;
        const int y = (::GetSystemMetrics(SM_CYSCREEN) - 480) / 2;
        ::SetWindowPos(frame, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_SHOWWINDOW);
    }

    startup::MarkNow("skin.background");
    // The help pane: its rectangle was checked when the skin was read.
    m_help.CreatePane(view, skin.htmlViewPos, kHtmlViewId);
    // A page shown as text sits on the panels' picture.
    m_help.SetTextPicture(skin.dialogBmp);

    startup::MarkNow("skin.help");
    // WebLink first, then the status line, then the other command buttons.
    for (int i = 0; i < kCommandButtonCount; ++i) {
        const SkinLayout::CommandButton& button = kCommandButtons[i];
        if (!m_commands[i].CreateFromSkin(skin.commandButtons[i], view, button.id)) {
            error = button.createError;
            return false;
        }
        if (button.id == kWebLinkId) {
            if (!m_status.Create("", SS_NOTIFY | SS_CENTERIMAGE, skin.statusPos, view, kStatusId)) {
                error = kStatusError;
                return false;
            }
            m_status.Init();
            m_status.SetAlign(0x13);  // centred, top
            m_status.SetMode(MagicLabel::kTicker);
            m_status.Show(SW_SHOW);
            m_status.SetTextColor(RGB(255, 255, 0));
        }
    }

    startup::MarkNow("skin.commands");
    // Readouts: voltages, temperatures, fans, clocks. Their failures are
    // left as they are.
    struct Group {
        Kind kind;
        const std::vector<SkinElement>* elements;
        int firstId;
    };
    const Group groups[] = {{kVolt, &skin.volts, kFirstVoltId},
                            {kTemp, &skin.temps, kFirstTempId},
                            {kFan, &skin.fans, kFirstFanId},
                            {kOther, &skin.others, kFirstOtherId}};
    for (const Group& g : groups) {
        for (size_t i = 0; i < g.elements->size(); ++i) {
            std::unique_ptr<VGDisplayButton> button(new VGDisplayButton());
            button->CreateFromSkin((*g.elements)[i], view, g.firstId + static_cast<int>(i));
            m_adapters[g.kind].emplace_back(new DisplayButtonReadout(*button));
            m_readouts[g.kind].push_back(std::move(button));
        }
    }

    startup::MarkNow("skin.readouts");
    // The doors, closed.
    m_leftDoor = CreateDoor(view, skin.leftDoor, m_leftDoorBitmap);
    m_rightDoor = CreateDoor(view, skin.rightDoor, m_rightDoorBitmap);
    return true;
}

HWND MainSkin::CreateDoor(HWND view, const SkinDoor& door, win::SharedBitmap& bitmap) {
    // A door without a place has nothing to cover: it is left out.
    if (!door.hasPos) return nullptr;
    const RECT& r = door.pos;
    HWND hwnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_BITMAP, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, view, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDoorId)),
                                  ::GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    bitmap = SkinImage::ShareFile(door.bitmap);
    if (bitmap.IsValid()) ::SendMessageA(hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.Get()));
    // A bitmap static sizes itself to its picture: keep the skin's rectangle.
    ::MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    ::ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

void MainSkin::PaintBackground(HDC dc, const RECT& client) const {
    // The picture and the black around it never overlap, so they go straight
    // to the screen without flicker and without an off-screen copy.
    RECT picture{0, 0, 0, 0};
    if (m_background.IsValid()) {
        const SIZE size = SkinImage::Size(m_background);
        const int x = client.left + ((client.right - client.left) - size.cx) / 2;
        const int y = client.top + ((client.bottom - client.top) - size.cy) / 2;
        picture = RECT{x, y, x + size.cx, y + size.cy};
        win::MemDC mem(dc);
        win::SelectObj keep(mem, m_background.Get());
        ::BitBlt(dc, x, y, size.cx, size.cy, mem, 0, 0, SRCCOPY);
    }
    const int saved = ::SaveDC(dc);
    ::ExcludeClipRect(dc, picture.left, picture.top, picture.right, picture.bottom);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::RestoreDC(dc, saved);
}

VGDisplayButton* MainSkin::CommandButton(int id) {
    for (int i = 0; i < kCommandButtonCount; ++i) {
        if (kCommandButtons[i].id == id) return &m_commands[i];
    }
    return nullptr;
}

std::vector<ReadoutControl*> MainSkin::Controls(Kind kind) {
    std::vector<ReadoutControl*> controls;
    for (auto& adapter : m_adapters[kind]) controls.push_back(adapter.get());
    return controls;
}

ReadoutControl* MainSkin::FanSettingControl() {
    if (!m_fanSettingAdapter) {
        VGDisplayButton* button = CommandButton(kFanSettingId);
        if (!button) return nullptr;
        m_fanSettingAdapter.reset(new DisplayButtonReadout(*button));
    }
    return m_fanSettingAdapter.get();
}
