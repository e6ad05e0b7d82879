// The "About Clokra" panel (template 141): the product line and the maker's
// notice, and what the adapter facade knows of the card (model, chip type,
// memory size, BIOS version), and a plain notice when the virtual board
// stands in for the board. It fills itself each time it is shown or hidden.
#pragma once

#include <string>

#include "Tacmon/panels/PanelDialog.h"

struct CardInfo;

class AboutDlg : public PanelDialog {
public:
    explicit AboutDlg(PanelHost* host);
    ~AboutDlg() override;

    // Fills the texts from the language resources and the card.
    void Fill();

    void OnOK() override;
    void OnCancel() override;

    // The card text: for each of model, chip type, memory size and BIOS
    // version that is not empty, its caption, the value and "\n\n".
    static std::string CardText(const CardInfo* info, const std::string& model, const std::string& chip,
                                const std::string& memory, const std::string& bios);

protected:
    bool OnInitDialog() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};
