#pragma once
// Resource numbers of the test executable's own resources.

#define IDD_TEST_DIALOG 101
#define IDC_TEST_BUTTON 1001
