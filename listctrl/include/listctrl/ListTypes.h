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

namespace listctrl {

// What a cell is; 0 in a cell means "use the column's format". What each format does is its
// kind's (cells/).
using CellFormat = int32_t;
inline constexpr CellFormat CELL_TEXT = 0;
inline constexpr CellFormat CELL_EDIT = 1;
inline constexpr CellFormat CELL_DATETIME = 2;
inline constexpr CellFormat CELL_DROPLIST = 3;
inline constexpr CellFormat CELL_CHECKBOX = 4;
inline constexpr CellFormat CELL_CHECKBOX3 = 5;
inline constexpr CellFormat CELL_LINK = 6;
inline constexpr CellFormat CELL_PROGRESS = 7;
inline constexpr CellFormat CELL_CUSTOM = 8;
// Whether a cell's own format leaves the choice to its column.
constexpr bool takesColumnFormat(CellFormat format) { return format == 0; }

// What a check-box cell shows for the number its text reads as (its kind decides which: see
// cells/CheckBoxCell.h).
enum class CheckMark { clear, ticked, mixed };

// Bit set of a cell's or a column's behaviour; 0 in a cell means "use the column's flags".
using CellFlags = int32_t;
inline constexpr CellFlags CELLF_LEFT = 0x0001;
inline constexpr CellFlags CELLF_RIGHT = 0x0002;
inline constexpr CellFlags CELLF_CENTER = 0x0004;
inline constexpr CellFlags CELLF_READONLY = 0x0008;
inline constexpr CellFlags CELLF_UPPERCASE = 0x0010;
inline constexpr CellFlags CELLF_NUMBER = 0x0020;
inline constexpr CellFlags CELLF_DECIMAL = 0x0040;
inline constexpr CellFlags CELLF_NEGATIVE = 0x0080;
inline constexpr CellFlags CELLF_OPERATORS = 0x0100;
inline constexpr CellFlags CELLF_COMBO_EDIT = 0x0200;
inline constexpr CellFlags CELLF_DATE_ONLY = 0x0400;
inline constexpr CellFlags CELLF_TIME_ONLY = 0x0800;
inline constexpr CellFlags CELLF_DATE_NONE = 0x1000;
inline constexpr CellFlags CELLF_PLAIN_PROGRESS = 0x2000;

// Notification codes carried by NMLISTCELL.
inline constexpr int32_t LN_SELCHANGED = -1501;
inline constexpr int32_t LN_CLICK = -1502;
inline constexpr int32_t LN_RCLICK = -1503;
inline constexpr int32_t LN_DBLCLICK = -1504;
inline constexpr int32_t LN_ENDEDIT = -1505;
inline constexpr int32_t LN_MODIFIED = -1506;
inline constexpr int32_t LN_LINKCLICK = -1507;

// Zones reported by hitTestHeader.
using HeaderHitZone = int32_t;
inline constexpr HeaderHitZone HHZ_DIVIDER = 1;
inline constexpr HeaderHitZone HHZ_LEFT_PART = 2;
inline constexpr HeaderHitZone HHZ_RIGHT_PART = 4;

// Which scroll bar; the values are those of SB_HORZ, SB_VERT and SB_BOTH.
inline constexpr int32_t LSB_HORZ = 0;
inline constexpr int32_t LSB_VERT = 1;
inline constexpr int32_t LSB_BOTH = 3;

// Scroll requests; the values are those of the SB_* request codes of WM_HSCROLL and WM_VSCROLL
// (line left = line up, left end = top, and so on).
inline constexpr int32_t LSB_LINEUP = 0;
inline constexpr int32_t LSB_LINEDOWN = 1;
inline constexpr int32_t LSB_PAGEUP = 2;
inline constexpr int32_t LSB_PAGEDOWN = 3;
inline constexpr int32_t LSB_THUMBPOSITION = 4;
inline constexpr int32_t LSB_THUMBTRACK = 5;
inline constexpr int32_t LSB_TOP = 6;
inline constexpr int32_t LSB_BOTTOM = 7;
inline constexpr int32_t LSB_ENDSCROLL = 8;
inline constexpr int32_t LSB_LINELEFT = LSB_LINEUP;
inline constexpr int32_t LSB_LINERIGHT = LSB_LINEDOWN;
inline constexpr int32_t LSB_PAGELEFT = LSB_PAGEUP;
inline constexpr int32_t LSB_PAGERIGHT = LSB_PAGEDOWN;
inline constexpr int32_t LSB_LEFT = LSB_TOP;
inline constexpr int32_t LSB_RIGHT = LSB_BOTTOM;

// Key-state bits of mouse messages that the selection rules look at (MK_SHIFT, MK_CONTROL).
inline constexpr int32_t LMK_LBUTTON = 0x0001;
inline constexpr int32_t LMK_SHIFT = 0x0004;
inline constexpr int32_t LMK_CONTROL = 0x0008;

// Effects of a drop (the values of DROPEFFECT_*), as a set of bits.
using DropEffect = uint32_t;
inline constexpr DropEffect LDROPEFFECT_NONE = 0;
inline constexpr DropEffect LDROPEFFECT_COPY = 1;
inline constexpr DropEffect LDROPEFFECT_MOVE = 2;
inline constexpr DropEffect LDROPEFFECT_LINK = 4;

// Timer ids of the list window.
inline constexpr uint32_t TIMER_COLUMN_RESIZE = 1001;
inline constexpr uint32_t TIMER_EDIT_DELAY = 1002;
inline constexpr uint32_t TIMER_RUBBER_BAND = 1003;
inline constexpr uint32_t TIMER_SMOOTH_SCROLL = 1004;

struct ListPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ListPoint&, const ListPoint&) = default;
};

struct ListRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(ListPoint p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(const ListRect&, const ListRect&) = default;
};

// Same fields in the same order as SYSTEMTIME.
struct ListDateTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
    friend bool operator==(const ListDateTime&, const ListDateTime&) = default;
};

// COLORREF layout: 0x00BBGGRR.
using ListColour = uint32_t;
constexpr ListColour listRgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

// A font the window side created (an HFONT there); the core only passes it back to the host.
using ListFont = void*;

// How a header click orders the rows by a column. Texts compare by their UTF-16 code units unless
// the column is given another order: the leading whole or decimal number of each text, the date as
// a date cell stores it, or the program's own comparison. Texts that hold no number (or no date)
// come first, among themselves by text.
enum class ColumnSort { text, wholeNumber, decimalNumber, date, custom };

// A program's own order of two cell texts: true when a sorts before b (a strict weak order).
using SortLess = std::function<bool(std::wstring_view a, std::wstring_view b)>;

struct CellColumn {
    std::wstring title;
    int32_t width = 0;
    int32_t fixed = 0;
    CellFormat format = CELL_TEXT;
    CellFlags flags = 0;
    int32_t image = -1;
    int32_t index = 0;
    std::vector<std::wstring> choices;
    ColumnSort sort = ColumnSort::text;
    SortLess sortLess;  // the order of ColumnSort::custom
};

// Everything of a cell but its text: how it looks and behaves.
struct CellStyle {
    int32_t image = -1;
    CellFormat format = CELL_TEXT;
    CellFlags flags = 0;
    std::vector<std::wstring> choices;
    ListFont font = nullptr;
    ListColour background = 0;
    ListColour textColour = 0;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct CellData : CellStyle {
    std::wstring text;
};

// The palette: every colour the list, its title tip, its editors and its drop arrows draw with,
// and the one place their fixed values are written. The system colours (window, face, light,
// shadow, header text, selection, selection text, text, the tip's background and text) get the
// usual defaults here so a list without a window still has sensible values; refreshMetrics on the
// window side reads them from the system.
struct ListColours {
    ListColour windowColour = listRgb(255, 255, 255);
    ListColour faceColour = listRgb(240, 240, 240);
    ListColour lightColour = listRgb(255, 255, 255);
    ListColour shadowColour = listRgb(160, 160, 160);
    ListColour headerTextColour = listRgb(0, 0, 0);
    ListColour pressedColour = listRgb(130, 140, 180);
    ListColour selectionColour = listRgb(0, 120, 215);
    ListColour selectionTextColour = listRgb(255, 255, 255);
    ListColour textColour = listRgb(0, 0, 0);
    ListColour focusFrameOuter = listRgb(170, 200, 245);
    ListColour focusFrameInner = listRgb(230, 250, 250);
    ListColour focusFillTop = listRgb(210, 240, 250);
    ListColour focusFillBottom = listRgb(185, 215, 250);
    ListColour blurFillTop = listRgb(250, 250, 250);
    ListColour blurFillBottom = listRgb(235, 235, 235);
    ListColour blurFrameOuter = listRgb(220, 220, 220);
    ListColour blurFrameInner = listRgb(245, 245, 245);
    ListColour cellFillTop = listRgb(235, 245, 245);
    ListColour cellFillBottom = listRgb(225, 235, 245);
    ListColour progressTop = listRgb(170, 240, 170);
    ListColour progressBottom = listRgb(45, 210, 50);
    ListColour cellFocusColour = listRgb(180, 190, 210);
    ListColour linkColour = listRgb(0, 0, 200);
    // The hot link in a row of the classic selection.
    ListColour selectedLinkColour = listRgb(0, 0, 200);
    // The title tip's classic look (its themed look is an unfocused selection's, with textColour).
    ListColour tipBackground = listRgb(255, 255, 225);
    ListColour tipTextColour = listRgb(0, 0, 0);
    // The arrows that mark where a dragged column would land.
    ListColour dropArrowColour = listRgb(255, 0, 0);
    // Check boxes and the built-in header pictures drawn in these colours (drawnPictures only).
    ListColour pictureFrameColour = listRgb(0, 0, 0);
    ListColour pictureMarkColour = listRgb(0, 0, 0);
    ListColour pictureFaceColour = listRgb(255, 255, 255);

    // How the list uses the palette. Theme parts (header items, progress bars) are drawn by the
    // system in its own colours, so a palette that must hold everywhere turns them off.
    bool themePictures = true;
    // The check boxes and the built-in pictures drawn from the three picture colours above instead
    // of the bitmap, whose colours are made for a light window.
    bool drawnPictures = false;
    // Nothing blended or shaded, and the focus rectangle always drawn: high contrast.
    bool plainMarks = false;
    friend bool operator==(const ListColours&, const ListColours&) = default;
};

// A dark palette: light text on a dark ground, every text at least 4.5:1 against what lies under
// it (white on the selection 7:1, text on the window 13:1, links 6.8:1, and white links on the
// selection).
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
