// Resource numbers of the main program.
#pragma once

#include "adapter/AdapterStrings.h"

// Application icon; also the number of the tray menu and the title string.
#define IDR_MAINFRAME 128

// Tray menu commands.
#define ID_TRAY_MAXIMIZE 32772
#define ID_TRAY_MINIMIZE 32773
#define ID_TRAY_EXIT 32774

// Start-up messages.
#define IDS_WARNING 6004
#define IDS_NO_MAPI 6007
#define IDS_MAIL_INIT_FAIL 6008
#define IDS_ROOT_INI_ERROR 6009
#define IDS_UPDATE_DRIVER 6010
#define IDS_NOT_SUPPORTED 6011
#define IDS_INIT_VALUE_FAIL 6012
#define IDS_ERROR 6013
#define IDS_SETTINGS_REPLACED 6021
#define IDS_VALUE_MISSING 6022
#define IDS_SAVE_FAILED 6023
#define IDS_LOG_NOT_WRITTEN 6041
// Caption of the adapter's identification failures.
#define IDS_DEVICE_DETECT_ERROR 6070

// Publishing readings for monitoring.
#define IDS_METRICS_PORT_IN_USE 6060
#define IDS_METRICS_FAILED 6061
