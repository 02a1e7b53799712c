#pragma once
// Plain records and constants of the list control, shared by the portable core and the Win32 side.
//
// Conventions: every number is a 32-bit signed int; rectangles are (left, top, right, bottom) with
// exclusive right and bottom edges; strings are wide strings. The layouts of ListRect, ListPoint,
// ListDateTime and ListColour match RECT, POINT, SYSTEMTIME and COLORREF, so the Win32 side can
// convert them with a static_assert and memcpy. This header never includes <windows.h>.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The list control: its portable core, its cell kinds and its Win32 window.
namespace listctrl {

/// What a cell is; 0 in a cell means "use the column's format". What each format does is its
/// kind's (cells/).
using CellFormat = int32_t;
/// any text, not editable (also "the column's format" in a cell)
inline constexpr CellFormat CELL_TEXT = 0;
inline constexpr CellFormat CELL_EDIT = 1;  ///< any text, edited in a single-line edit field
/// 14 digits YYYYMMDDhhmmss (empty: no date), edited in a date-time picker
inline constexpr CellFormat CELL_DATETIME = 2;
/// one of the cell's or column's choices, edited in a drop list
inline constexpr CellFormat CELL_DROPLIST = 3;
inline constexpr CellFormat CELL_CHECKBOX = 4;   ///< a two-state box: "1" ticked, "0" clear
inline constexpr CellFormat CELL_CHECKBOX3 = 5;  ///< a three-state box: "1", "0" and "-1" mixed
/// a link, underlined when hot; a click sends LN_LINKCLICK
inline constexpr CellFormat CELL_LINK = 6;
inline constexpr CellFormat CELL_PROGRESS = 7;  ///< a progress bar for a number 0..100
/// drawn by the program's owner-draw hook, not by the list
inline constexpr CellFormat CELL_CUSTOM = 8;
/// Whether a cell's own format leaves the choice to its column.
constexpr bool takesColumnFormat(CellFormat format) { return format == 0; }

/// What a check-box cell shows for the number its text reads as (its kind decides which: see
/// cells/CheckBoxCell.h).
enum class CheckMark { clear, ticked, mixed };

/// Bit set of a cell's or a column's behaviour; 0 in a cell means "use the column's flags".
using CellFlags = int32_t;
inline constexpr CellFlags CELLF_LEFT = 0x0001;       ///< text aligned left (the default)
inline constexpr CellFlags CELLF_RIGHT = 0x0002;      ///< text aligned right
inline constexpr CellFlags CELLF_CENTER = 0x0004;     ///< text centred; wins over left and right
inline constexpr CellFlags CELLF_READONLY = 0x0008;   ///< no editor opens and a box does not toggle
inline constexpr CellFlags CELLF_UPPERCASE = 0x0010;  ///< the editor turns letters into capitals
inline constexpr CellFlags CELLF_NUMBER = 0x0020;     ///< the editor takes digits only
/// the editor takes digits and one decimal point
inline constexpr CellFlags CELLF_DECIMAL = 0x0040;
/// with a number flag: a leading minus sign too
inline constexpr CellFlags CELLF_NEGATIVE = 0x0080;
/// with a number flag: comparison operators too (for filters)
inline constexpr CellFlags CELLF_OPERATORS = 0x0100;
inline constexpr CellFlags CELLF_COMBO_EDIT = 0x0200;  ///< a drop list the user may also type into
/// a date cell shows and edits the date alone
inline constexpr CellFlags CELLF_DATE_ONLY = 0x0400;
/// a date cell shows and edits the time alone
inline constexpr CellFlags CELLF_TIME_ONLY = 0x0800;
inline constexpr CellFlags CELLF_DATE_NONE = 0x1000;       ///< the date picker offers "no date"
inline constexpr CellFlags CELLF_PLAIN_PROGRESS = 0x2000;  ///< a progress bar without its figure

// Notification codes carried by NMLISTCELL.
inline constexpr int32_t LN_SELCHANGED = -1501;  ///< the focus moved to another item
inline constexpr int32_t LN_CLICK = -1502;       ///< a left click on a cell
inline constexpr int32_t LN_RCLICK = -1503;      ///< a right click on a cell
inline constexpr int32_t LN_DBLCLICK = -1504;    ///< a double click on a cell
inline constexpr int32_t LN_ENDEDIT = -1505;     ///< an editor closed, with its key, text and date
inline constexpr int32_t LN_MODIFIED = -1506;    ///< a box was toggled or an edited value written
inline constexpr int32_t LN_LINKCLICK = -1507;   ///< a click on a link cell

/// Zones reported by hitTestHeader.
using HeaderHitZone = int32_t;
/// Within grabbing distance of the divider at a column's right edge
inline constexpr HeaderHitZone HHZ_DIVIDER = 1;
/// With HHZ_DIVIDER: left of the divider line (or at the last columns)
inline constexpr HeaderHitZone HHZ_LEFT_PART = 2;
/// With HHZ_DIVIDER: right of the line (position: the last zero-width column behind it, if any)
inline constexpr HeaderHitZone HHZ_RIGHT_PART = 4;

// Which scroll bar; the values are those of SB_HORZ, SB_VERT and SB_BOTH.
inline constexpr int32_t LSB_HORZ = 0;  ///< the horizontal bar
inline constexpr int32_t LSB_VERT = 1;  ///< the vertical bar
inline constexpr int32_t LSB_BOTH = 3;  ///< both bars

// Scroll requests; the values are those of the SB_* request codes of WM_HSCROLL and WM_VSCROLL
// (line left = line up, left end = top, and so on).
inline constexpr int32_t LSB_LINEUP = 0;         ///< one line up
inline constexpr int32_t LSB_LINEDOWN = 1;       ///< one line down
inline constexpr int32_t LSB_PAGEUP = 2;         ///< one page up
inline constexpr int32_t LSB_PAGEDOWN = 3;       ///< one page down
inline constexpr int32_t LSB_THUMBPOSITION = 4;  ///< the thumb was let go at the tracked position
inline constexpr int32_t LSB_THUMBTRACK = 5;     ///< the thumb is being dragged
inline constexpr int32_t LSB_TOP = 6;            ///< to the start
inline constexpr int32_t LSB_BOTTOM = 7;         ///< to the end
inline constexpr int32_t LSB_ENDSCROLL = 8;      ///< the scrolling gesture ended
inline constexpr int32_t LSB_LINELEFT = LSB_LINEUP;     ///< one column step left
inline constexpr int32_t LSB_LINERIGHT = LSB_LINEDOWN;  ///< one column step right
inline constexpr int32_t LSB_PAGELEFT = LSB_PAGEUP;     ///< one page left
inline constexpr int32_t LSB_PAGERIGHT = LSB_PAGEDOWN;  ///< one page right
inline constexpr int32_t LSB_LEFT = LSB_TOP;            ///< to the left end
inline constexpr int32_t LSB_RIGHT = LSB_BOTTOM;        ///< to the right end

// Key-state bits of mouse messages that the selection rules look at (MK_SHIFT, MK_CONTROL).
inline constexpr int32_t LMK_LBUTTON = 0x0001;  ///< the left button is down
inline constexpr int32_t LMK_SHIFT = 0x0004;    ///< Shift is down
inline constexpr int32_t LMK_CONTROL = 0x0008;  ///< Ctrl is down

/// Effects of a drop (the values of DROPEFFECT_*), as a set of bits.
using DropEffect = uint32_t;
inline constexpr DropEffect LDROPEFFECT_NONE = 0;  ///< no drop
inline constexpr DropEffect LDROPEFFECT_COPY = 1;  ///< a copy
inline constexpr DropEffect LDROPEFFECT_MOVE = 2;  ///< a move
inline constexpr DropEffect LDROPEFFECT_LINK = 4;  ///< a link

// Timer ids of the list window.
/// shrinks a column while its divider is dragged at the right end
inline constexpr uint32_t TIMER_COLUMN_RESIZE = 1001;
/// opens the focus cell's editor once it has scrolled into view
inline constexpr uint32_t TIMER_EDIT_DELAY = 1002;
/// scrolls while the rubber band is held outside the rows
inline constexpr uint32_t TIMER_RUBBER_BAND = 1003;
inline constexpr uint32_t TIMER_SMOOTH_SCROLL = 1004;  ///< the frames of smooth scrolling

/// A point (the layout of POINT).
struct ListPoint {
    int32_t x = 0;  ///< horizontal, growing to the right
    int32_t y = 0;  ///< vertical, growing downwards
    /// Equal when both coordinates are.
    friend bool operator==(const ListPoint&, const ListPoint&) = default;
};

/// A rectangle with exclusive right and bottom edges (the layout of RECT).
struct ListRect {
    int32_t left = 0;    ///< the first column of pixels inside
    int32_t top = 0;     ///< the first row of pixels inside
    int32_t right = 0;   ///< the first column of pixels past the right edge
    int32_t bottom = 0;  ///< the first row of pixels past the bottom edge

    /// right - left; negative for an inverted rectangle.
    int32_t width() const { return right - left; }
    /// bottom - top; negative for an inverted rectangle.
    int32_t height() const { return bottom - top; }
    /// True when the rectangle holds no pixel.
    bool isEmpty() const { return right <= left || bottom <= top; }
    /// True when the point lies inside (right and bottom edges excluded).
    bool contains(ListPoint p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    /// Equal when all four edges are.
    friend bool operator==(const ListRect&, const ListRect&) = default;
};

/// Same fields in the same order as SYSTEMTIME.
struct ListDateTime {
    uint16_t wYear = 0;          ///< the year, e.g. 2024
    uint16_t wMonth = 0;         ///< 1 (January) .. 12
    uint16_t wDayOfWeek = 0;     ///< 0 (Sunday) .. 6
    uint16_t wDay = 0;           ///< day of the month, 1 .. 31
    uint16_t wHour = 0;          ///< 0 .. 23
    uint16_t wMinute = 0;        ///< 0 .. 59
    uint16_t wSecond = 0;        ///< 0 .. 59
    uint16_t wMilliseconds = 0;  ///< 0 .. 999
    /// Equal when every field is.
    friend bool operator==(const ListDateTime&, const ListDateTime&) = default;
};

/// COLORREF layout: 0x00BBGGRR.
using ListColour = uint32_t;
/// The colour of these red, green and blue parts (each 0..255).
constexpr ListColour listRgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

/// A font the window side created (an HFONT there); the core only passes it back to the host.
using ListFont = void*;

/// How a header click orders the rows by a column. Texts compare by their UTF-16 code units unless
/// the column is given another order: the leading whole or decimal number of each text, the date as
/// a date cell stores it, or the program's own comparison. Texts that hold no number (or no date)
/// come first, among themselves by text.
enum class ColumnSort { text, wholeNumber, decimalNumber, date, custom };

/// A program's own order of two cell texts: true when a sorts before b (a strict weak order).
using SortLess = std::function<bool(std::wstring_view a, std::wstring_view b)>;

/// A column as the list keeps it.
struct CellColumn {
    std::wstring title;             ///< the header item's text
    int32_t width = 0;              ///< in the window's pixels
    int32_t fixed = 0;              ///< 1: its width stays as it was given, with no sort indicator
    CellFormat format = CELL_TEXT;  ///< the format of cells that have none of their own
    CellFlags flags = 0;            ///< the flags of cells that have none of their own
    int32_t image = -1;             ///< the header's picture, -1 for none
    int32_t index = 0;              ///< the order of adding, which moves keep
    std::vector<std::wstring> choices;   ///< what the column's drop lists offer
    ColumnSort sort = ColumnSort::text;  ///< how a header click orders the rows
    SortLess sortLess;                   ///< the order of ColumnSort::custom
};

/// Everything of a cell but its text: how it looks and behaves.
struct CellStyle {
    int32_t image = -1;                 ///< the picture before the text, -1 for none
    CellFormat format = CELL_TEXT;      ///< 0: the column's
    CellFlags flags = 0;                ///< 0: the column's
    std::vector<std::wstring> choices;  ///< empty: the column's
    ListFont font = nullptr;            ///< null: the list's font
    ListColour background = 0;          ///< the ground; a new cell takes the palette's
    ListColour textColour = 0;          ///< the text's; a new cell takes the palette's
    /// Equal when every field is.
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

/// A cell's look and its text, as getCell reads it.
struct CellData : CellStyle {
    std::wstring text;  ///< the stored text, e.g. "1" for a ticked box
};

/// The palette: every colour the list, its title tip, its editors and its drop arrows draw with,
/// and the one place their fixed values are written. The system colours (window, face, light,
/// shadow, header text, selection, selection text, text, the tip's background and text) get the
/// usual defaults here so a list without a window still has sensible values; refreshMetrics on the
/// window side reads them from the system.
struct ListColours {
    ListColour windowColour = listRgb(255, 255, 255);  ///< the rows' ground (COLOR_WINDOW)
    /// the classic header and frames (COLOR_BTNFACE)
    ListColour faceColour = listRgb(240, 240, 240);
    /// the lit edge of classic 3D edges (COLOR_BTNHIGHLIGHT)
    ListColour lightColour = listRgb(255, 255, 255);
    /// the shaded edge of classic 3D edges (COLOR_BTNSHADOW)
    ListColour shadowColour = listRgb(160, 160, 160);
    ListColour headerTextColour = listRgb(0, 0, 0);     ///< header titles (COLOR_BTNTEXT)
    ListColour pressedColour = listRgb(130, 140, 180);  ///< a pressed classic header item
    /// selected rows in the classic look (COLOR_HIGHLIGHT)
    ListColour selectionColour = listRgb(0, 120, 215);
    /// text on the classic selection (COLOR_HIGHLIGHTTEXT)
    ListColour selectionTextColour = listRgb(255, 255, 255);
    ListColour textColour = listRgb(0, 0, 0);  ///< cell text (COLOR_WINDOWTEXT)
    /// themed selection in a focused list: outer frame
    ListColour focusFrameOuter = listRgb(170, 200, 245);
    /// themed selection in a focused list: inner frame
    ListColour focusFrameInner = listRgb(230, 250, 250);
    /// themed selection in a focused list: fill at the top
    ListColour focusFillTop = listRgb(210, 240, 250);
    /// themed selection in a focused list: fill at the bottom
    ListColour focusFillBottom = listRgb(185, 215, 250);
    /// themed selection without the focus: fill at the top
    ListColour blurFillTop = listRgb(250, 250, 250);
    /// themed selection without the focus: fill at the bottom
    ListColour blurFillBottom = listRgb(235, 235, 235);
    /// themed selection without the focus: outer frame
    ListColour blurFrameOuter = listRgb(220, 220, 220);
    /// themed selection without the focus: inner frame
    ListColour blurFrameInner = listRgb(245, 245, 245);
    ListColour cellFillTop = listRgb(235, 245, 245);  ///< the themed focus cell: fill at the top
    /// the themed focus cell: fill at the bottom
    ListColour cellFillBottom = listRgb(225, 235, 245);
    ListColour progressTop = listRgb(170, 240, 170);  ///< a classic progress bar: fill at the top
    /// a classic progress bar: fill at the bottom
    ListColour progressBottom = listRgb(45, 210, 50);
    /// the classic focus cell and the classic rubber band
    ListColour cellFocusColour = listRgb(180, 190, 210);
    ListColour linkColour = listRgb(0, 0, 200);  ///< link text
    /// The hot link in a row of the classic selection.
    ListColour selectedLinkColour = listRgb(0, 0, 200);
    /// The title tip's classic look (its themed look is an unfocused selection's, with textColour).
    ListColour tipBackground = listRgb(255, 255, 225);
    ListColour tipTextColour = listRgb(0, 0, 0);  ///< the classic title tip's text
    /// The arrows that mark where a dragged column would land.
    ListColour dropArrowColour = listRgb(255, 0, 0);
    /// Check boxes and the built-in header pictures drawn in these colours (drawnPictures only).
    ListColour pictureFrameColour = listRgb(0, 0, 0);
    /// the marks of drawn pictures (ticks, mixed marks)
    ListColour pictureMarkColour = listRgb(0, 0, 0);
    ListColour pictureFaceColour = listRgb(255, 255, 255);  ///< the inside of drawn pictures

    /// How the list uses the palette. Theme parts (header items, progress bars) are drawn by the
    /// system in its own colours, so a palette that must hold everywhere turns them off.
    bool themePictures = true;
    /// The check boxes and the built-in pictures drawn from the three picture colours above instead
    /// of the bitmap, whose colours are made for a light window.
    bool drawnPictures = false;
    /// Nothing blended or shaded, and the focus rectangle always drawn: high contrast.
    bool plainMarks = false;
    /// Equal when every colour and switch is.
    friend bool operator==(const ListColours&, const ListColours&) = default;
};

/// A dark palette: light text on a dark ground, every text at least 4.5:1 against what lies under
/// it (white on the selection 7:1, text on the window 13:1, links 6.8:1, and white links on the
/// selection).
constexpr ListColours darkListColours()
{
    ListColours c;
    c.windowColour = listRgb(32, 32, 32);
    c.faceColour = listRgb(43, 43, 43);
    c.lightColour = listRgb(80, 80, 80);
    c.shadowColour = listRgb(12, 12, 12);
    c.headerTextColour = listRgb(225, 225, 225);
    c.pressedColour = listRgb(70, 80, 110);
    c.selectionColour = listRgb(0, 90, 158);
    c.selectionTextColour = listRgb(255, 255, 255);
    c.textColour = listRgb(230, 230, 230);
    c.focusFrameOuter = listRgb(60, 110, 170);
    c.focusFrameInner = listRgb(40, 70, 110);
    c.focusFillTop = listRgb(30, 70, 120);
    c.focusFillBottom = listRgb(25, 60, 105);
    c.blurFillTop = listRgb(60, 60, 60);
    c.blurFillBottom = listRgb(52, 52, 52);
    c.blurFrameOuter = listRgb(75, 75, 75);
    c.blurFrameInner = listRgb(64, 64, 64);
    c.cellFillTop = listRgb(50, 80, 120);
    c.cellFillBottom = listRgb(45, 70, 110);
    c.progressTop = listRgb(90, 170, 90);
    c.progressBottom = listRgb(30, 130, 40);
    c.cellFocusColour = listRgb(70, 80, 105);
    c.linkColour = listRgb(100, 170, 255);
    c.selectedLinkColour = listRgb(255, 255, 255);
    c.tipBackground = listRgb(45, 45, 45);
    c.tipTextColour = listRgb(230, 230, 230);
    c.dropArrowColour = listRgb(255, 90, 90);
    c.pictureFrameColour = listRgb(200, 200, 200);
    c.pictureMarkColour = listRgb(110, 190, 255);
    c.pictureFaceColour = listRgb(32, 32, 32);
    c.themePictures = false;
    c.drawnPictures = true;
    return c;
}

}  // namespace listctrl
