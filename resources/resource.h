// Resource ids of Pelloran. Included by the resource script and by C++ code alike, so it holds
// nothing but #defines.
#pragma once

// Dialog templates.
#define IDD_MAINDLG 129
#define IDD_ABOUTBOX 100

// Icon, bitmap and cursors.
#define IDI_PELLORAN 128
#define IDB_LISTIMAGES 204
#define IDCUR_DIVIDER 202
#define IDCUR_LINK 203

// Controls of the tag editor (OK and Cancel are IDOK 1 and IDCANCEL 2).
#define IDC_USEDLIST 1000
#define IDC_FREELIST 1001
#define IDC_ADDTAGS 1003
#define IDC_TAGEDIT 1004

// Controls of the About box.
#define IDC_ABOUTLINK 1005

// System-menu command that opens the About box.
#define ID_APP_ABOUT 57664

// Images of bitmap IDB_LISTIMAGES, 16 x 16 each, magenta transparent.
#define LISTIMAGE_WIDTH 16
#define LISTIMAGE_COUNT 10
// Magenta, RGB(255, 0, 255); the same value serves as a COLORREF.
#define LISTIMAGE_MASK_RGB 0xFF00FF
#define LISTIMAGE_SORT_UP 0
#define LISTIMAGE_SORT_DOWN 1
#define LISTIMAGE_CHECK_CLEAR 2
#define LISTIMAGE_CHECK_TICKED 3
#define LISTIMAGE_CHECK3_TICKED 4
#define LISTIMAGE_CHECK3_MIXED 5
#define LISTIMAGE_PADLOCK 6
#define LISTIMAGE_PAPERCLIP 7
#define LISTIMAGE_FRAME_TICK 8
#define LISTIMAGE_FRAME_CROSS 9
