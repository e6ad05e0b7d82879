// Resource numbers of the mode notice program.
#pragma once

#define IDI_MODESENSE 128
#define IDD_MODESENSE 102
#define IDB_MODE_OVERDRIFT 132
#define IDB_MODE_NORMAL 133
#define IDC_MODE_LABEL 1000
#define IDC_DONT_SHOW 1002
#define IDS_STARTUP_NOT_STORED 2001
