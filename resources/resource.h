// Resource ids of the tag editor. Included by the resource script and by C++ code alike, so it
// holds nothing but #defines. The list control's own ids (bitmap 204, cursors 202 and 203) are in
// listctrl/win/ListResourceIds.h.
#pragma once

// Dialog templates.
#define IDD_MAINDLG 129
#define IDD_ABOUTBOX 100
#define IDD_SPLITNAMES 130

// Icon.
#define IDI_PELLORAN 128

// Controls of the tag editor (OK and Cancel are IDOK 1 and IDCANCEL 2).
#define IDC_USEDLIST 1000
#define IDC_FREELIST 1001
#define IDC_ADDTAGS 1003
#define IDC_TAGEDIT 1004

// Controls of the About box.
#define IDC_ABOUTTEXT 1005

// Controls of the question about names that would be split (its buttons are IDYES and IDNO).
#define IDC_SPLITTEXT 1006

// System-menu command that opens the About box.
#define ID_APP_ABOUT 57664
