#pragma once
// Conversions between the list core's records (ListTypes.h) and Win32's, which share their layouts.
#include <windows.h>

#include "listctrl/ListTypes.h"

namespace listctrl {

static_assert(sizeof(ListRect) == sizeof(RECT));
static_assert(sizeof(ListDateTime) == sizeof(SYSTEMTIME));

/// The Win32 rectangle of a list rectangle.
inline RECT toRect(const ListRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
/// The list rectangle of a Win32 rectangle.
inline ListRect toListRect(const RECT& r) { return ListRect{r.left, r.top, r.right, r.bottom}; }
/// The COLORREF of a list colour (the same layout).
inline COLORREF toColorRef(ListColour c) { return static_cast<COLORREF>(c); }
/// The SYSTEMTIME of a list date (the same fields).
inline SYSTEMTIME toSystemTime(const ListDateTime& t) noexcept
{
    return SYSTEMTIME{t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
                      t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
}
/// The list date of a SYSTEMTIME (the same fields).
inline ListDateTime toListDateTime(const SYSTEMTIME& t) noexcept
{
    return ListDateTime{t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
                        t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
}

}  // namespace listctrl
