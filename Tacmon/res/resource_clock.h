// Resource numbers of the overclocking panel and its strings.
#pragma once

#include "adapter/AdapterStrings.h"

#define IDD_VGA_OVERCLOCK 139

#define IDC_VGA_TITLE 1005
#define IDC_VGA_CORE_LABEL 1007
#define IDC_VGA_MEM_LABEL 1009
#define IDC_VGA_CORE_TEXT 1010
#define IDC_VGA_MEM_TEXT 1011
#define IDC_VGA_CORE_SLIDER 1024
#define IDC_VGA_MEM_SLIDER 1025
#define IDC_VGA_DEFAULT 1055
#define IDC_VGA_APPLY 1056
#define IDC_VGA_LOAD_ON_STARTUP 1058
#define IDC_VGA_CORE_3D 1063
#define IDC_VGA_MEM_3D 1064

#define IDS_VGA_WARNING_CAPTION 6004
#define IDS_VGA_OVERCLOCK_WARNING 6005
// Caption of the clock library's failures.
#define IDS_VGA_ERROR_CAPTION 6074
