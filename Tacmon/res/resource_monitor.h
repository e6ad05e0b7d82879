// Resource numbers of the "Monitor Settings" panel.
#pragma once

#define IDD_MONITOR 135

// IDC_PANEL_TITLE (1005) is the title, as on every panel.
#define IDC_MON_AREA_LABEL 1007
#define IDC_MON_COLOR_LABEL 1008
#define IDC_MON_RATE_LABEL 1009
#define IDC_MON_RATE 1049
#define IDC_MON_COLOR 1050
#define IDC_MON_AREA 1051

// Messages of the panel's OK; the caption is "Warning" of the main table.
#define IDS_MODE_CAPTION 6004
#define IDS_MODE_NOT_CHOSEN 6040
#define IDS_MODE_REFUSED 6041
