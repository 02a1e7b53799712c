// Resource ids of the list control: its image bitmap and its two cursors, and the images the
// bitmap holds. Included by the resource script and by C++ code alike, so it holds nothing but
// #defines. A program that shows lists links the compiled script (listctrl_resources).
#pragma once

#define IDB_LISTIMAGES 204
// The same images drawn at 20, 24, 32 and 48 pixels, for higher DPIs.
#define IDB_LISTIMAGES_20 205
#define IDB_LISTIMAGES_24 206
#define IDB_LISTIMAGES_32 207
#define IDB_LISTIMAGES_48 208
#define IDCUR_DIVIDER 202
#define IDCUR_LINK 203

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
