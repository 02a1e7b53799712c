/// \file
/// Resource ids of the list control: its image bitmap and its two cursors, and the images the
/// bitmap holds. Included by the resource script and by C++ code alike, so it holds nothing but
/// macros. A program that shows lists links the compiled script (listctrl_resources).
#pragma once

#define IDB_LISTIMAGES 204     ///< the list's images at 16 pixels
#define IDB_LISTIMAGES_20 205  ///< the images at 20 pixels
#define IDB_LISTIMAGES_24 206  ///< the images at 24 pixels
#define IDB_LISTIMAGES_32 207  ///< the images at 32 pixels
#define IDB_LISTIMAGES_48 208  ///< the images at 48 pixels
#define IDCUR_DIVIDER 202      ///< the cursor over a column divider
#define IDCUR_LINK 203         ///< the cursor over a link

// Images of bitmap IDB_LISTIMAGES, 16 x 16 each, magenta transparent.
#define LISTIMAGE_WIDTH 16  ///< the width of one image at 16 pixels
#define LISTIMAGE_COUNT 10  ///< the number of images in the bitmap
// Magenta, RGB(255, 0, 255); the same value serves as a COLORREF.
#define LISTIMAGE_MASK_RGB 0xFF00FF  ///< the transparent colour
#define LISTIMAGE_SORT_UP 0          ///< the ascending sort indicator
#define LISTIMAGE_SORT_DOWN 1        ///< the descending sort indicator
#define LISTIMAGE_CHECK_CLEAR 2      ///< a clear check box
#define LISTIMAGE_CHECK_TICKED 3     ///< a ticked check box
#define LISTIMAGE_CHECK3_TICKED 4    ///< a ticked three-state box
#define LISTIMAGE_CHECK3_MIXED 5     ///< a mixed three-state box
#define LISTIMAGE_PADLOCK 6          ///< a padlock
#define LISTIMAGE_PAPERCLIP 7        ///< a paper clip
#define LISTIMAGE_FRAME_TICK 8       ///< a tick in a frame
#define LISTIMAGE_FRAME_CROSS 9      ///< a cross in a frame
