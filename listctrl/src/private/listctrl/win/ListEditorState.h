#pragma once
// What the list's in-place editors share: the edit in progress and its report (CListEditorState),
// the keys that end an edit, and the date editors' pictures, values and calendar colours.
#include <windows.h>

#include <commctrl.h>

#include <array>
#include <string>

#include "listctrl/ListEditing.h"
#include "listctrl/ListHost.h"
#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"
#include "listctrl/win/ListWindowBase.h"

namespace listctrl {

constexpr wchar_t kTab = 9, kEnter = 13, kEscape = 27;

// A cell's rectangle moved in at each edge.
RECT inset(const ListRect& r, int left, int top, int right, int bottom) noexcept;

// A colour part of the way from `from` to `to`, in 256ths.
ListColour partWay(ListColour from, ListColour to, uint32_t part) noexcept;

// The calendar's colour parts, and their colours from a palette.
struct CalendarColour {
    int part;
    ListColour colour;
};
using CalendarColours = std::array<CalendarColour, 6>;
constexpr std::array<int, 6> kCalendarParts = {MCSC_BACKGROUND, MCSC_MONTHBK,   MCSC_TEXT,
                                               MCSC_TITLEBK,    MCSC_TITLETEXT, MCSC_TRAILINGTEXT};
CalendarColours calendarColours(const ListColours& c) noexcept;

// Whether a palette is the light system one, where the date editor is the system's picker.
bool isLightSystemPalette(const ListColours& palette);

// The user's short date, time, or both, as a date cell shows them.
std::wstring datePicture(CellFlags flags);

// What an edit of a date cell reports: all zeros without a date, the time at zero for a
// date-only cell, the date at zero for a time-only one.
SYSTEMTIME cellDateValue(CellFlags flags, SYSTEMTIME value, bool valid) noexcept;

// What the three editors share: the edit in progress, its font and palette (the list's), the
// keys that end it and the report at its end.
class CListEditorState {
public:
    int32_t item = -1;
    int32_t position = -1;
    CellFlags flags = 0;
    uint16_t exitKey = 0;
    HFONT font = nullptr;
    ListColours colours;
    ListMetrics metrics;
    bool quiet = false;  // the window goes with its list: no report

    // A new font for an open editor (the old one is gone).
    void changeFont(HWND window, HFONT newFont) noexcept
    {
        font = newFont;
        if (window != nullptr)
            SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }

protected:
    void begin(const ListEditorRequest& request, HFONT listFont, const ListColours& palette,
               const ListMetrics& sizes) noexcept
    {
        metrics = sizes;
        item = request.item;
        position = request.position;
        flags = request.flags;
        exitKey = 0;
        quiet = false;
        font = listFont;
        colours = palette;
    }

    // Tab, Enter and Escape end the edit by handing the focus to the list; true when `ch` was one.
    bool takeExitKey(HWND window, WPARAM ch) noexcept
    {
        if (ch != kTab && ch != kEnter && ch != kEscape)
            return false;
        exitKey = static_cast<uint16_t>(ch);
        HWND list = GetParent(window);
        if (IsWindow(list))
            SetFocus(list);
        return true;
    }

    // Ctrl+Tab, which makes no character, ends the edit as Tab does; the list then sees Ctrl
    // still down and hands the focus on. True when `key` was that.
    bool takeCtrlTab(HWND window, WPARAM key) noexcept
    {
        return key == VK_TAB && GetKeyState(VK_CONTROL) < 0 && takeExitKey(window, kTab);
    }

    // A number cell's filter over the field's text and selection; false when the character is
    // swallowed. A sign flip puts the new text and selection into the field through `apply`.
    template <class Apply>
    bool passNumberChar(WPARAM ch, const std::wstring& text, DWORD start, DWORD end,
                        Apply&& apply) const
    {
        NumberField field{text, static_cast<int32_t>(start), static_cast<int32_t>(end)};
        if (filterNumberChar(flags, static_cast<uint16_t>(ch), field))
            return true;
        if (field.text != text || field.start != static_cast<int32_t>(start) ||
            field.end != static_cast<int32_t>(end))
            apply(field);
        return false;
    }

    // LN_ENDEDIT to the list, when there still is one; the editor hides in any case.
    void report(HWND window, const wchar_t* text, SYSTEMTIME* date) noexcept
    {
        HWND list = GetParent(window);
        if (!quiet && IsWindow(list)) {
            NMLISTCELL cell{};
            cell.hdr.hwndFrom = window;
            cell.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
            cell.hdr.code = static_cast<UINT>(LN_ENDEDIT);
            cell.item = item;
            cell.subItem = position;
            cell.exitKey = exitKey;
            cell.text = text;
            cell.dateTime = date;
            SendMessageW(list, WM_NOTIFY, cell.hdr.idFrom, reinterpret_cast<LPARAM>(&cell));
        }
        ShowWindow(window, SW_HIDE);
    }
};

}  // namespace listctrl
