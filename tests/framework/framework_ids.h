// Resource numbers shared by the framework test program and its module.
#pragma once

#define IDD_TEST_PANEL 200  // child dialog, created modeless
#define IDD_TEST_MODAL 201  // popup dialog, run modal
#define IDC_TEST_LABEL 1001
#define IDC_TEST_BUTTON 1002
#define IDS_TEST_TEXT 300
#define IDI_TEST_ICON 400
