// String numbers shared by the test program's own table and the test
// language module.
#pragma once

#define IDS_UT_TEXT 6000
#define IDS_UT_CAPTION 6001
#define IDS_UT_LONG 6002
#define IDS_UT_OWN_ONLY 6003
#define IDS_UT_MISSING 6099
