/*
 * Edits the publishing settings in a dialog. OnInitDialog shows m_settings. OnOK checks the typed
 * port and allow list with Check; on a bad value it warns and stays open, and otherwise it stores
 * the edited copy in m_settings before closing.
 */
#include "Tacmon/panels/MetricsDlg.h"

#include <cstdio>
#include <vector>

#include "Include/base/MsgHandle.h"
#include "Include/base/ResourceManager.h"
#include "Include/win/ResourceSource.h"
#include "Tacmon/res/resource_panels.h"

MetricsDlg::MetricsDlg(const MetricsSettings& settings, ResourceManager* texts)
    : win::Dialog(IDD_METRICS), m_settings(settings), m_texts(texts) {}

bool MetricsDlg::Check(const std::string& port, const std::string& allow, MetricsSettings& settings, UINT& message,
                       std::string& detail) {
    unsigned long n = 0;
    // Once a non-digit is met, ok stays false. Five digits at most keep n small, so "70000"
    // reaches the range check and is refused there, as is "0".
    bool ok = !port.empty() && port.size() <= 5;
    for (char c : port) {
        ok = ok && c >= '0' && c <= '9';
        if (ok) n = n * 10 + static_cast<unsigned long>(c - '0');
    }
    if (!ok || n < 1 || n > 65535) {
        message = IDS_METRICS_BAD_PORT;
        return false;
    }
    std::vector<std::string> rejected;
    // A throwaway list is parsed only to collect the rejected entries, which are joined with "; "
    // for the warning.
    if (!AllowList().Parse(allow, &rejected)) {
        message = IDS_METRICS_BAD_ALLOW;
        detail.clear();
        for (const std::string& r : rejected) detail += (detail.empty() ? "" : "; ") + r;
        return false;
    }
    // settings is written only after both checks pass, so a failed check leaves it as it was.
    settings.port = static_cast<unsigned>(n);
    settings.allow = allow;
    return true;
}

bool MetricsDlg::OnInitDialog() {
    ::CheckDlgButton(hwnd_, IDC_METRICS_ENABLE, m_settings.enable ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(hwnd_, IDC_METRICS_REMOTE, m_settings.remote ? BST_CHECKED : BST_UNCHECKED);
    char port[16];
    std::snprintf(port, sizeof(port), "%u", m_settings.port);
    SetItemText(IDC_METRICS_PORT, port);
    SetItemText(IDC_METRICS_ALLOW, m_settings.allow);
    return true;
}

void MetricsDlg::OnOK() {
    MetricsSettings edited = m_settings;
    UINT message = 0;
    std::string detail;
    if (!Check(ItemText(IDC_METRICS_PORT), ItemText(IDC_METRICS_ALLOW), edited, message, detail)) {
        // The texts come from the language resources when given, otherwise through LoadResString.
        std::string text = m_texts ? m_texts->LoadString(message) : LoadResString(message);
        if (!detail.empty()) text += "\n" + detail;
        const std::string caption = m_texts ? m_texts->LoadString(IDS_WARNING) : LoadResString(IDS_WARNING);
        MsgHandle(hwnd_).Warning(text.c_str(), caption.c_str());
        return;  // stays open
    }
    edited.enable = ::IsDlgButtonChecked(hwnd_, IDC_METRICS_ENABLE) == BST_CHECKED;
    edited.remote = ::IsDlgButtonChecked(hwnd_, IDC_METRICS_REMOTE) == BST_CHECKED;
    m_settings = edited;
    EndDialog(IDOK);
}
