// Resource numbers of the setting panels (Preferences, Airtide, Temperature
// Warning, the voltage panels and About), their icons and strings.
#pragma once

// Panel templates.
#define IDD_SETTING 131
#define IDD_VOLT_CORE 137
#define IDD_TEMP 138
#define IDD_SMARTFAN 140
#define IDD_ABOUT 141
#define IDD_VOLT_BUS 143
#define IDD_VOLT_MEM 144

// Icons of the OK and Cancel buttons (drawn in code when absent).
#define IDI_PANEL_OK 132
#define IDI_PANEL_CANCEL 133

// Shared by every panel.
#define IDC_PANEL_TITLE 1005
#define IDC_PANEL_DEFAULT 1062

// Preferences.
#define IDC_SET_STARTUP 1001
#define IDC_SET_MAIL_LABEL 1009
#define IDC_SET_MAIL_ADDRESS 1010
#define IDC_SET_LOG_LABEL 1007
#define IDC_SET_SMTP_LABEL 1011
#define IDC_SET_MAIL_ENABLE 1016
#define IDC_SET_LED 1017
#define IDC_SET_METRICS 1018
#define IDC_SET_DEFAULT 1060
#define IDC_SET_VIEW_LOG 3
#define IDC_SET_CLEAN_LOG 4
#define IDC_SET_SAVE_LOG 5

// Airtide.
#define IDC_FAN_HIGH_LABEL 1007
#define IDC_FAN_LOW_LABEL 1009
#define IDC_FAN_ENABLE 1042
#define IDC_FAN_RANGE 1053
#define IDC_FAN_HIGH 1054
#define IDC_FAN_LOW 1055

// Temperature Warning.
#define IDC_TEMP_LIMIT_LABEL 1007
#define IDC_TEMP_METHOD_LABEL 1009
#define IDC_TEMP_SLIDER 1037
#define IDC_TEMP_BEEP 1039
#define IDC_TEMP_SHUTDOWN 1040
#define IDC_TEMP_VALUE 1041
#define IDC_TEMP_TEXT 1061

// Voltage panels.
#define IDC_VOLT_HIGH_LIMIT_LABEL 1007
#define IDC_VOLT_HIGH_LEVEL_LABEL 1008
#define IDC_VOLT_LOW_LIMIT_LABEL 1009
#define IDC_VOLT_LOW_LEVEL_LABEL 1010
#define IDC_VOLT_METHOD_LABEL 1011
#define IDC_VOLT_SHUTDOWN 1031
#define IDC_VOLT_BEEP 1032
#define IDC_VOLT_HIGH 1034
#define IDC_VOLT_LOW 1036
#define IDC_VOLT_RANGE 1052
#define IDC_VOLT_LEVEL 1066

// About.
#define IDC_ABOUT_NOTICE 1057
#define IDC_ABOUT_INFO 1021

// Strings (the language module carries the same numbers).
#define IDS_MODEL_NAME 6000
#define IDS_CHIP_TYPE 6001
#define IDS_MEMORY_SIZE 6002
#define IDS_BIOS_VERSION 6003
#define IDS_WARNING 6004
#define IDS_MAIL_ADDRESS_EMPTY 6006
#define IDS_MAPI_MISSING 6007
#define IDS_MAIL_INIT_FAILED 6008
#define IDS_ABOUT_NOTICE 6014
#define IDS_VIRTUAL_BOARD 6015
#define IDS_STARTUP_NOT_STORED 6016

// Publishing readings for monitoring (opened from Preferences).
#define IDD_METRICS 150
#define IDC_METRICS_ENABLE 1070
#define IDC_METRICS_PORT_LABEL 1071
#define IDC_METRICS_PORT 1072
#define IDC_METRICS_REMOTE 1073
#define IDC_METRICS_ALLOW_LABEL 1074
#define IDC_METRICS_ALLOW 1075
#define IDS_METRICS_BAD_PORT 6062
#define IDS_METRICS_BAD_ALLOW 6063
