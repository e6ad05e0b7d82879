// Adapters that let the view host each setting panel the same way.
#include "CTacmonDoc.h"
#include "SettingPanels.h"
#include "VGADlg.h"

namespace {

// The "Overclocking Settings" panel: receives the adapter facade each time
// it is opened.
class ClockPanel : public SettingPanel {
public:
    explicit ClockPanel(PanelContext& context) : m_doc(context.doc), m_dialog(&context.clockHost) {}
    bool Create(HWND parent) override { return m_dialog.CreatePanel(parent); }
    void Prepare(int) override { m_dialog.InitPanel(m_doc.m_adapter.get()); }
    HWND Window() const override { return m_dialog.hwnd(); }
    void Close() override { m_dialog.EndDialog(0); }

private:
    CTacmonDoc& m_doc;
    VGADlg m_dialog;
};

}  // namespace

SettingPanel* MakeClockPanel(PanelContext& context) { return new ClockPanel(context); }
