#pragma once
// The parts of a date and time field as a locale's picture string names them ("dd/MM/yyyy",
// "h:mm:ss tt"), and the editing of one part: stepping it up or down, typing digits into it.
//
// Conventions:
// - A picture is split into runs of one letter (d, M, y, g, h, H, m, s, t) and the literal text
//   between them; text in single quotes is literal, and two quotes make one.
// - Stepping wraps a part within its range (a day within its month, an hour within the day); a
//   change of month or year brings the day back into the new month. Years stay in 1601 .. 9999,
//   the range a system time holds.
// - The day of the week is worked out again after every change.
// - The window that shows the field asks the system for each part's text; nothing here depends on
//   the locale beyond the picture.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listctrl/ListTypes.h"

namespace listctrl {

/// What one part of a date and time picture stands for.
enum class DatePartKind : uint8_t {
    literal,  ///< text shown as it is
    day,      ///< d, dd: the day of the month
    weekday,  ///< ddd, dddd: the day's name, which follows the date
    era,      ///< g, gg: the era, which follows the date
    month,    ///< M .. MMMM: the month, as a number or a name
    year,     ///< y .. yyyyy
    hour12,   ///< h, hh
    hour24,   ///< H, HH
    minute,   ///< m, mm
    second,   ///< s, ss
    ampm,     ///< t, tt: the morning or afternoon marker
};

/// One part of a picture: its kind and its letters ("dd", "MMM"), or a literal's text.
struct DatePart {
    DatePartKind kind = DatePartKind::literal;  ///< what the part stands for
    std::wstring text;                          ///< its letters, or the literal's text
    /// Equal when kind and text are.
    friend bool operator==(const DatePart&, const DatePart&) = default;
};

/// Whether the user edits the part (the literal text, weekday and era follow the rest).
/// @param kind the part's kind
/// @return false for literal, weekday and era
constexpr bool isEditableDatePart(DatePartKind kind) noexcept
{
    return kind != DatePartKind::literal && kind != DatePartKind::weekday &&
           kind != DatePartKind::era;
}

namespace detail {

constexpr DatePartKind datePartKindOf(wchar_t letter, size_t count) noexcept
{
    switch (letter) {
        case L'd':
            return count >= 3 ? DatePartKind::weekday : DatePartKind::day;
        case L'g':
            return DatePartKind::era;
        case L'M':
            return DatePartKind::month;
        case L'y':
            return DatePartKind::year;
        case L'h':
            return DatePartKind::hour12;
        case L'H':
            return DatePartKind::hour24;
        case L'm':
            return DatePartKind::minute;
        case L's':
            return DatePartKind::second;
        case L't':
            return DatePartKind::ampm;
        default:
            return DatePartKind::literal;
    }
}

inline void appendLiteral(std::vector<DatePart>& parts, std::wstring_view text)
{
    if (text.empty())
        return;
    if (parts.empty() || parts.back().kind != DatePartKind::literal)
        parts.push_back({DatePartKind::literal, {}});
    parts.back().text.append(text);
}

}  // namespace detail

/// Splits a date and time picture into its parts, neighbouring literal text joined.
/// @param picture a picture in the system's letters, such as L"dd.MM.yyyy HH:mm:ss"
/// @return the parts in order; empty for an empty picture
inline std::vector<DatePart> parseDatePicture(std::wstring_view picture)
{
    std::vector<DatePart> parts;
    size_t i = 0;
    while (i < picture.size()) {
        const wchar_t c = picture[i];
        if (c == L'\'') {
            // Quoted text up to the closing quote; '' inside or outside stands for one quote.
            std::wstring quoted;
            size_t j = i + 1;
            if (j < picture.size() && picture[j] == L'\'') {
                quoted = L"'";
            } else {
                while (j < picture.size()) {
                    if (picture[j] == L'\'') {
                        if (j + 1 < picture.size() && picture[j + 1] == L'\'') {
                            quoted.push_back(L'\'');
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    quoted.push_back(picture[j++]);
                }
            }
            detail::appendLiteral(parts, quoted);
            i = std::min(j + 1, picture.size());  // past the closing quote
            continue;
        }
        size_t end = i + 1;
        while (end < picture.size() && picture[end] == c)
            ++end;
        const DatePartKind kind = detail::datePartKindOf(c, end - i);
        if (kind == DatePartKind::literal)
            detail::appendLiteral(parts, picture.substr(i, end - i));
        else
            parts.push_back({kind, std::wstring(picture.substr(i, end - i))});
        i = end;
    }
    return parts;
}

/// Whether a year is a leap year of the Gregorian calendar.
/// @param year the year
/// @return true for a leap year
constexpr bool isLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

/// The number of days in a month.
/// @param year the year (for February)
/// @param month 1 .. 12
/// @return 28 .. 31; 0 for a month out of range
constexpr int daysInMonth(int year, int month) noexcept
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

/// The day of the week of a date, 0 for Sunday as a system time counts.
/// @param year the year
/// @param month 1 .. 12
/// @param day the day of the month
/// @return 0 .. 6; 0 for a month out of range
constexpr uint16_t dayOfWeek(int year, int month, int day) noexcept
{
    if (month < 1 || month > 12)
        return 0;
    constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = month < 3 ? year - 1 : year;
    return static_cast<uint16_t>((y + y / 4 - y / 100 + y / 400 + offsets[month - 1] + day) % 7);
}

/// The lowest and highest value a part takes, as typed (an hour12 part 1 .. 12).
struct DatePartRange {
    int low = 0;   ///< the lowest value
    int high = 0;  ///< the highest value
};

/// The range of a part for the date in `value` (the day's range is its month's).
/// @param kind the part
/// @param value the date, for the day's range
/// @return {0, 0} for a part that is not edited
constexpr DatePartRange datePartRange(DatePartKind kind, const ListDateTime& value) noexcept
{
    switch (kind) {
        case DatePartKind::day:
            return {1, std::max(daysInMonth(value.wYear, value.wMonth), 1)};
        case DatePartKind::month:
            return {1, 12};
        case DatePartKind::year:
            return {1601, 9999};
        case DatePartKind::hour12:
            return {1, 12};
        case DatePartKind::hour24:
            return {0, 23};
        case DatePartKind::minute:
        case DatePartKind::second:
            return {0, 59};
        case DatePartKind::ampm:
            return {0, 1};
        default:
            return {0, 0};
    }
}

namespace detail {

// The day back into its month, and the day of the week worked out again.
constexpr void settleDate(ListDateTime& value) noexcept
{
    const int days = daysInMonth(value.wYear, value.wMonth);
    if (days > 0)
        value.wDay = static_cast<uint16_t>(std::clamp<int>(value.wDay, 1, days));
    value.wDayOfWeek = dayOfWeek(value.wYear, value.wMonth, value.wDay);
}

constexpr int wrap(int v, int low, int high) noexcept
{
    const int span = high - low + 1;
    return low + ((v - low) % span + span) % span;
}

}  // namespace detail

/// Sets one part of `value` (an hour12 part as 1 .. 12, keeping the half of the day; ampm as 0 for
/// the morning, 1 for the afternoon), then settles the day and the day of the week.
/// @param value the date and time to change
/// @param kind the part; a part that is not edited leaves `value` as it is
/// @param part the part's new value, clamped into its range
constexpr void setDatePart(ListDateTime& value, DatePartKind kind, int part) noexcept
{
    const DatePartRange range = datePartRange(kind, value);
    if (!isEditableDatePart(kind))
        return;
    const auto v = static_cast<uint16_t>(std::clamp(part, range.low, range.high));
    switch (kind) {
        case DatePartKind::day:
            value.wDay = v;
            break;
        case DatePartKind::month:
            value.wMonth = v;
            break;
        case DatePartKind::year:
            value.wYear = v;
            break;
        case DatePartKind::hour12:
            value.wHour = static_cast<uint16_t>(v % 12 + (value.wHour >= 12 ? 12 : 0));
            break;
        case DatePartKind::hour24:
            value.wHour = v;
            break;
        case DatePartKind::minute:
            value.wMinute = v;
            break;
        case DatePartKind::second:
            value.wSecond = v;
            break;
        case DatePartKind::ampm:
            value.wHour = static_cast<uint16_t>(value.wHour % 12 + (v != 0 ? 12 : 0));
            break;
        default:
            break;
    }
    detail::settleDate(value);
}

/// The value of one part as setDatePart takes it.
/// @param value the date and time
/// @param kind the part
/// @return 0 for a part that is not edited
constexpr int datePart(const ListDateTime& value, DatePartKind kind) noexcept
{
    switch (kind) {
        case DatePartKind::day:
            return value.wDay;
        case DatePartKind::month:
            return value.wMonth;
        case DatePartKind::year:
            return value.wYear;
        case DatePartKind::hour12:
            return value.wHour % 12 == 0 ? 12 : value.wHour % 12;
        case DatePartKind::hour24:
            return value.wHour;
        case DatePartKind::minute:
            return value.wMinute;
        case DatePartKind::second:
            return value.wSecond;
        case DatePartKind::ampm:
            return value.wHour >= 12 ? 1 : 0;
        default:
            return 0;
    }
}

/// Moves one part by `delta`, wrapping within its range; years stop at the ends of theirs.
/// @param value the date and time to change
/// @param kind the part; a part that is not edited leaves `value` as it is
/// @param delta how far, up (positive) or down
constexpr void stepDatePart(ListDateTime& value, DatePartKind kind, int delta) noexcept
{
    if (!isEditableDatePart(kind))
        return;
    const DatePartRange range = datePartRange(kind, value);
    const int now = datePart(value, kind);
    const int next =
        kind == DatePartKind::year ? now + delta : detail::wrap(now + delta, range.low, range.high);
    setDatePart(value, kind, next);
}

/// The digits typed into the current part so far; the field starts afresh for each part.
struct DateTyping {
    int digits = 0;  ///< the value of the digits typed so far
    int count = 0;   ///< how many were typed
};

/// Types one digit into a part. The digits so far make the part's value while they fit its range;
/// a digit that would not fit starts the part afresh. A two-letter year takes its two digits as
/// 1950 .. 2049; a longer one takes its value once four digits are in.
/// @param value the date and time to change
/// @param part the part typed into (its letters tell a two-digit year)
/// @param typing the digits typed into this part so far, kept for the next digit
/// @param digit 0 .. 9; any other leaves `value` and `typing` as they are
/// @return true when the part is full (no further digit would fit) and the next one's turn comes
constexpr bool typeDatePart(ListDateTime& value, const DatePart& part, DateTyping& typing,
                            int digit) noexcept
{
    if (digit < 0 || digit > 9 || !isEditableDatePart(part.kind) || part.kind == DatePartKind::ampm)
        return false;
    if (part.kind == DatePartKind::year) {
        const int wanted = part.text.size() <= 2 ? 2 : 4;
        if (typing.count >= wanted)
            typing = {};
        typing.digits = typing.digits * 10 + digit;
        ++typing.count;
        if (typing.count < wanted)
            return false;
        const int year =
            wanted == 2 ? (typing.digits < 50 ? 2000 : 1900) + typing.digits : typing.digits;
        setDatePart(value, DatePartKind::year, year);
        typing = {};
        return true;
    }
    const DatePartRange range = datePartRange(part.kind, value);
    int candidate = typing.digits * 10 + digit;
    if (typing.count >= 2 || candidate > range.high) {
        typing = {};
        candidate = digit;
    }
    typing.digits = candidate;
    ++typing.count;
    if (candidate >= range.low)
        setDatePart(value, part.kind, candidate);
    const bool full = typing.count >= 2 || candidate * 10 > range.high;
    if (full)
        typing = {};
    return full;
}

}  // namespace listctrl
