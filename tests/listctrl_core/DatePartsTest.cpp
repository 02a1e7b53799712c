// The date field's parts as pictures name them, and the stepping and typing of one part: the
// ranges a part wraps in, the day brought back into a shorter month, the day of the week kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listctrl/ListDateParts.h"

using namespace listctrl;

namespace {

using K = DatePartKind;

// Works the weekday out from the year, month and day, so the tables below need not spell one out
// for any value. The parts are narrowed to 16 bits without a range check, so callers pass numbers
// that fit.
ListDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    ListDateTime t;
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    t.wDayOfWeek = dayOfWeek(year, month, day);
    return t;
}

}  // namespace

// The whole vector is compared, so the order of the parts and the place where a literal ends count
// as much as the kinds. Literal text that touches becomes one part, quoted or not: in d'th' gg the
// quoted th and the blank after it give the single literal "th ". A quote left open runs to the
// end of the picture.
TEST(DateParts, PicturesSplitIntoPartsAndLiterals)
{
    const struct {
        const wchar_t* picture;
        std::vector<DatePart> parts;
    } cases[] = {
        {L"dd.MM.yyyy HH:mm:ss",
         {{K::day, L"dd"},
          {K::literal, L"."},
          {K::month, L"MM"},
          {K::literal, L"."},
          {K::year, L"yyyy"},
          {K::literal, L" "},
          {K::hour24, L"HH"},
          {K::literal, L":"},
          {K::minute, L"mm"},
          {K::literal, L":"},
          {K::second, L"ss"}}},
        {L"M/d/yy h:mm tt",
         {{K::month, L"M"},
          {K::literal, L"/"},
          {K::day, L"d"},
          {K::literal, L"/"},
          {K::year, L"yy"},
          {K::literal, L" "},
          {K::hour12, L"h"},
          {K::literal, L":"},
          {K::minute, L"mm"},
          {K::literal, L" "},
          {K::ampm, L"tt"}}},
        // Quoted letters are text, '' is one quote, names and eras follow the date.
        {L"dddd', 'MMMM d'th' gg''yy",
         {{K::weekday, L"dddd"},
          {K::literal, L", "},
          {K::month, L"MMMM"},
          {K::literal, L" "},
          {K::day, L"d"},
          {K::literal, L"th "},
          {K::era, L"gg"},
          {K::literal, L"'"},
          {K::year, L"yy"}}},
        {L"'it''s' d", {{K::literal, L"it's "}, {K::day, L"d"}}},
        {L"d 'open", {{K::day, L"d"}, {K::literal, L" open"}}},
        {L"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.picture)));
        EXPECT_EQ(parseDatePicture(c.picture), c.parts);
    }
}

// A step carries nothing into the next larger part: 9:00 less one minute is 9:59, still in hour 9.
// A month or year step may lower the day as well, as 31 January becomes 28 February. The year
// stops at 9999, where the other edited parts wrap.
TEST(DateParts, StepsWrapWithinTheirRangeAndKeepTheDayInItsMonth)
{
    const struct {
        const char* name;
        ListDateTime from;
        DatePartKind kind;
        int delta;
        ListDateTime to;
    } cases[] = {
        {"day past the month's end", at(2023, 4, 30), K::day, 1, at(2023, 4, 1)},
        {"day below one", at(2024, 2, 1), K::day, -1, at(2024, 2, 29)},
        {"month past December", at(2023, 12, 5), K::month, 1, at(2023, 1, 5)},
        {"month into a shorter one", at(2023, 1, 31), K::month, 1, at(2023, 2, 28)},
        {"year off a leap day", at(2024, 2, 29), K::year, 1, at(2025, 2, 28)},
        {"year at its end", at(9999, 1, 1), K::year, 1, at(9999, 1, 1)},
        {"hour past midnight", at(2023, 1, 1, 23), K::hour24, 1, at(2023, 1, 1, 0)},
        {"12-hour clock keeps the afternoon", at(2023, 1, 1, 23), K::hour12, 1, at(2023, 1, 1, 12)},
        {"12-hour clock from 12 in the morning", at(2023, 1, 1, 0), K::hour12, -1,
         at(2023, 1, 1, 11)},
        {"morning to afternoon", at(2023, 1, 1, 9, 30), K::ampm, 1, at(2023, 1, 1, 21, 30)},
        {"minute below zero", at(2023, 1, 1, 9, 0), K::minute, -1, at(2023, 1, 1, 9, 59)},
        {"second past 59", at(2023, 1, 1, 9, 0, 59), K::second, 1, at(2023, 1, 1, 9, 0, 0)},
        {"weekday is not edited", at(2023, 1, 1), K::weekday, 1, at(2023, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListDateTime value = c.from;
        stepDatePart(value, c.kind, c.delta);
        EXPECT_EQ(value, c.to);
    }
    // The table's values take their weekday from dayOfWeek itself, so an error there could cancel
    // out on both sides. These two fixed dates hold it to the calendar, counted from Sunday as 0.
    EXPECT_EQ(dayOfWeek(2024, 2, 29), 4);  // a Thursday
    EXPECT_EQ(dayOfWeek(2000, 1, 1), 6);   // a Saturday
}

// Whether a part is full depends on what one more digit could still give. After a 1 the months 10
// to 12 remain, so the part waits; a 3 is full at once, since 30 is past 12. Of the minutes 75,
// the 7 is full, the 5 replaces it, and 50 to 59 keep the part open.
TEST(DateParts, TypedDigitsFillAPartOrStartItAfresh)
{
    const struct {
        const char* name;
        DatePart part;
        const char* digits;
        ListDateTime to;
        bool full;  // after the last digit
    } cases[] = {
        {"two-digit day", {K::day, L"dd"}, "25", at(2023, 1, 25), true},
        {"a day that cannot take a second digit", {K::day, L"d"}, "4", at(2023, 1, 4), true},
        {"month 1 waits for a second digit", {K::month, L"MM"}, "1", at(2023, 1, 10), false},
        {"month 12", {K::month, L"MM"}, "12", at(2023, 12, 10), true},
        {"month 13 does not fit: 3", {K::month, L"MM"}, "13", at(2023, 3, 10), true},
        {"leading zero", {K::month, L"MM"}, "07", at(2023, 7, 10), true},
        {"day 31 of January", {K::day, L"dd"}, "31", at(2023, 1, 31), true},
        {"four-digit year", {K::year, L"yyyy"}, "1998", at(1998, 1, 10), true},
        {"a year waits for four digits", {K::year, L"yyyy"}, "199", at(2023, 1, 10), false},
        {"two-digit year", {K::year, L"yy"}, "49", at(2049, 1, 10), true},
        {"two-digit year before 2000", {K::year, L"yy"}, "50", at(1950, 1, 10), true},
        {"hour on the 12-hour clock", {K::hour12, L"hh"}, "12", at(2023, 1, 10, 0), true},
        {"minute 7 is full, 5 starts afresh",
         {K::minute, L"mm"},
         "75",
         at(2023, 1, 10, 0, 5),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListDateTime value = at(2023, 1, 10);
        // This case expects hour 0, which is also the hour at() starts with; beginning at 3 shows
        // that the digits made the change.
        if (c.part.kind == K::hour12)
            value.wHour = 3;
        // Carries the typing from one digit to the next, so it lives as long as the case and
        // starts new for the next one.
        DateTyping typing;
        bool full = false;
        // The result is overwritten in every turn, so full ends as the answer to the last digit.
        for (const char* d = c.digits; *d != 0; ++d)
            full = typeDatePart(value, c.part, typing, *d - '0');
        EXPECT_EQ(value, c.to);
        EXPECT_EQ(full, c.full);
    }
    // February takes no second digit after a 3.
    ListDateTime feb = at(2023, 2, 10);
    // Both calls share this state, so the 1 is judged against the 3 before it. The 1 may still
    // grow into 10 to 19, hence the false answer.
    DateTyping typing;
    EXPECT_TRUE(typeDatePart(feb, {K::day, L"dd"}, typing, 3));
    EXPECT_FALSE(typeDatePart(feb, {K::day, L"dd"}, typing, 1));
    EXPECT_EQ(feb, at(2023, 2, 1)) << "31 does not fit February: the 1 starts afresh";
}
