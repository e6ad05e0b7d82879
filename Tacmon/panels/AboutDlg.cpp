/*
 * Fills the About panel's texts each time a WM_SHOWWINDOW arrives. The notice and captions come
 * from the language resources at the host's path, and the values come from the card's CardInfo;
 * CardText joins the non-empty ones.
 */
#include "Tacmon/panels/AboutDlg.h"

#include "adapter/CardInfo.h"
#include "adapter/GraphicsCard.h"
#include "Tacmon/panels/PanelHost.h"
#include "Include/base/ResourceManager.h"
#include "adapter/VirtualBoard.h"
#include "Tacmon/res/resource_panels.h"

AboutDlg::AboutDlg(PanelHost* panelHost) : PanelDialog(IDD_ABOUT, panelHost) {}

AboutDlg::~AboutDlg() {}

bool AboutDlg::OnInitDialog() {
    PanelDialog::OnInitDialog();
    // Redraws the title right away, erasing its background, instead of waiting for the next paint.
    if (HWND title = Item(IDC_PANEL_TITLE))
        ::RedrawWindow(title, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

std::string AboutDlg::CardText(const CardInfo* info, const std::string& model, const std::string& chip,
                               const std::string& memory, const std::string& bios) {
    std::string text;
    if (!info) return text;
    const std::pair<const std::string*, const std::string*> blocks[] = {
        {&model, &info->modelName},
        {&chip, &info->chipType},
        {&memory, &info->memorySizeText},
        {&bios, &info->biosVersion},
    };
    for (const auto& block : blocks) {
        // Caption and value are joined directly, so "Chip: " and "X" give "Chip: X\n\n"; an empty
        // value drops its caption too.
        if (!block.second->empty()) text += *block.first + *block.second + "\n\n";
    }
    return text;
}

void AboutDlg::Fill() {
    ResourceManager resources;
    const std::string path = host ? host->ResourcePath() : std::string();
    if (!path.empty() && resources.Load(path)) resources.Select(1);
    const std::string notice = resources.LoadString(IDS_ABOUT_NOTICE);
    // The label is changed only when a text was found; otherwise the template's own text stays.
    if (!notice.empty()) SetLabel(IDC_ABOUT_NOTICE, notice);
    GraphicsCard* card = host ? host->Card() : nullptr;
    const CardInfo* info = card ? card->GetCardInfo() : nullptr;
    std::string text = CardText(info, resources.LoadString(IDS_MODEL_NAME), resources.LoadString(IDS_CHIP_TYPE),
                                resources.LoadString(IDS_MEMORY_SIZE), resources.LoadString(IDS_BIOS_VERSION));
    // Simulated readings must never pass for the board's.
    if (VirtualBoard::InUse()) text += resources.LoadString(IDS_VIRTUAL_BOARD);
    SetLabel(IDC_ABOUT_INFO, text);
    // The resources are loaded afresh on each show and released here.
    resources.Unload();
}

LRESULT AboutDlg::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SHOWWINDOW) Fill();
    return PanelDialog::WndProc(msg, wp, lp);
}

void AboutDlg::OnOK() { CloseAndShutDoors(IDOK); }

void AboutDlg::OnCancel() { CloseAndShutDoors(IDCANCEL); }
