// Sorting by a header click: ascending sort, reversal, what moves with a row, the order of texts
// by UTF-16 code units in both builds, and the orders by value a column can be given.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/SelectHost.h"

using namespace listctrl;

namespace {

// Columns: 0 check box, 1 "Used Tags" (names), 2 "Values". Each row's data is its number when
// added, so the tests see which row went where.
class Sorting : public ::testing::Test {
protected:
    void SetUp() override
    {
        attachHost(list, host);
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Used Tags", 150, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Values", 150, -1, false, CELL_TEXT, 0);
    }
    void add(const wchar_t* check, const wchar_t* name, const wchar_t* value)
    {
        int32_t item = list.addItem(check, -1, 0, 0);
        list.setItemText(item, 1, name);
        list.setItemText(item, 2, value);
        list.setItemData(item, item);
    }
    std::vector<int> order() const
    {
        std::vector<int> result;
        for (int32_t i = 0; i < list.getItemCount(); ++i)
            result.push_back(list.getItemData(i));
        return result;
    }
    std::vector<std::wstring> column(int32_t index) const
    {
        std::vector<std::wstring> result;
        for (int32_t i = 0; i < list.getItemCount(); ++i)
            result.push_back(list.getItemText(i, index));
        return result;
    }
    void fillTags()
    {
        add(L"1", L"urgent", L"");          // 0
        add(L"-1", L"Project", L"apollo");  // 1
        add(L"0", L"due", L"friday");       // 2
        add(L"1", L"due", L"10");           // 3
        add(L"-1", L"2024", L"9");          // 4
        add(L"0", L"", L"x");               // 5
    }
    SelectHost host;
    TestList list;
};

TEST_F(Sorting, ClicksOnOneColumnThenAnother)
{
    fillTags();
    list.selection = {1, 2};
    list.anchorItem = 1;
    list.focusItem = 2;
    list.focusSubItem = 1;

    EXPECT_TRUE(list.sortColumn(1));
    EXPECT_EQ(column(1),
              (std::vector<std::wstring>{L"", L"2024", L"Project", L"due", L"due", L"urgent"}));
    std::vector<int> first = order();
    EXPECT_EQ(list.sortIndex, 1);
    EXPECT_TRUE(list.sortAscending);
    EXPECT_TRUE(list.selection.empty());
    EXPECT_EQ(list.focusItem, -1);
    EXPECT_EQ(list.focusSubItem, -1);
    EXPECT_EQ(list.anchorItem, -1);
    EXPECT_EQ(host.waitBegins, 1);
    EXPECT_EQ(host.waitEnds, 1);

    list.sortColumn(1);  // exact reverse, equal names included
    std::vector<int> reversed(first.rbegin(), first.rend());
    EXPECT_EQ(order(), reversed);
    EXPECT_FALSE(list.sortAscending);

    list.sortColumn(1);  // back to the first order without a new sort
    EXPECT_EQ(order(), first);
    EXPECT_TRUE(list.sortAscending);

    list.sortColumn(1);
    list.sortColumn(2);  // another column: ascending afresh, whatever the direction was
    EXPECT_EQ(column(2), (std::vector<std::wstring>{L"", L"10", L"9", L"apollo", L"friday", L"x"}));
    EXPECT_EQ(list.sortIndex, 2);
    EXPECT_TRUE(list.sortAscending);

    list.sortColumn(0);  // check texts: indeterminate, clear, ticked
    EXPECT_EQ(column(0), (std::vector<std::wstring>{L"-1", L"-1", L"0", L"0", L"1", L"1"}));
}

TEST_F(Sorting, CellsAndDataMoveWithTheirRow)
{
    fillTags();
    list.sortColumn(2);
    for (int32_t i = 0; i < list.getItemCount(); ++i) {
        int original = list.getItemData(i);
        SCOPED_TRACE(original);
        const wchar_t* names[] = {L"urgent", L"Project", L"due", L"due", L"2024", L""};
        EXPECT_EQ(list.getItemText(i, 1), names[original]);
    }
}

TEST_F(Sorting, EmptyAndSingleRowLists)
{
    EXPECT_TRUE(list.sortColumn(1));
    EXPECT_EQ(list.sortIndex, 1);
    EXPECT_TRUE(list.sortAscending);
    list.sortColumn(1);
    EXPECT_FALSE(list.sortAscending);

    add(L"1", L"only", L"");
    list.selection = {0};
    list.focusItem = 0;
    list.sortColumn(2);
    EXPECT_EQ(list.sortIndex, 2);
    EXPECT_TRUE(list.sortAscending);
    EXPECT_EQ(order(), std::vector<int>{0});
    EXPECT_TRUE(list.selection.empty());
    EXPECT_EQ(list.focusItem, -1);
}

TEST_F(Sorting, RowsAppendedAfterASort)
{
    add(L"0", L"b", L"");
    add(L"0", L"d", L"");
    list.sortColumn(1);  // b d
    add(L"0", L"c", L"");
    add(L"0", L"a", L"");  // b d c a: adding does not resort
    EXPECT_EQ(column(1), (std::vector<std::wstring>{L"b", L"d", L"c", L"a"}));
    list.sortColumn(1);  // a reversal only: the new rows come first
    EXPECT_EQ(column(1), (std::vector<std::wstring>{L"a", L"c", L"d", L"b"}));
    list.sortColumn(2);
    list.sortColumn(1);  // another column sorted them in
    EXPECT_EQ(column(1), (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
}

TEST_F(Sorting, AfterAColumnMoveTheClickedColumnIndexSorts)
{
    fillTags();
    std::swap(list.columns[1], list.columns[2]);  // "Values" now at position 1, "Used Tags" at 2
    list.sortColumn(2);
    EXPECT_EQ(list.sortIndex, 1);
    EXPECT_EQ(column(1),
              (std::vector<std::wstring>{L"", L"2024", L"Project", L"due", L"due", L"urgent"}));
    list.sortColumn(1);
    EXPECT_EQ(list.sortIndex, 2);
    EXPECT_EQ(column(2), (std::vector<std::wstring>{L"", L"10", L"9", L"apollo", L"friday", L"x"}));
}

TEST_F(Sorting, HeaderClickThroughTheMouse)
{
    fillTags();
    ListPoint header{list.columnLeft(2) + 50, 8};
    list.onLButtonDown(LMK_LBUTTON, header);
    list.onMouseMove(LMK_LBUTTON, ListPoint{header.x + 4, header.y + 4});  // within the click
    list.onLButtonUp(0, ListPoint{header.x + 4, header.y + 4});
    EXPECT_EQ(list.sortIndex, 2);
    EXPECT_EQ(list.getItemText(0, 2), L"");
}

// Texts as wcscmp orders them with 16-bit wchar_t: written as UTF-16 code units here, so the same
// table checks the 32-bit build, which must compare the units of the UTF-16 encoding too.
std::wstring fromUnits(std::initializer_list<char16_t> units)
{
    std::u16string utf16(units);
    std::wstring text;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (sizeof(wchar_t) == 4 && c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() &&
            utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        text.push_back(static_cast<wchar_t>(c));
    }
    return text;
}

TEST(Utf16Order, CompareTable)
{
    struct Case {
        std::wstring a, b;
        int sign;
    } cases[] = {
        {L"", L"", 0},
        {L"", L"a", -1},
        {L"a", L"ab", -1},
        {L"B", L"a", -1},   // no case folding
        {L"9", L"A", -1},   // digits before letters
        {L"10", L"9", -1},  // no numbers
        {L"-1", L"0", -1},
        {L"\u00e9", L"z", 1},                                    // no locale
        {fromUnits({0xD83D, 0xDE00}), fromUnits({0xFF5E}), -1},  // U+1F600 by its lead surrogate
        {fromUnits({0xD83D, 0xDE00}), fromUnits({0xE000}), -1},
        {fromUnits({0xD7FF}), fromUnits({0xD800, 0xDC00}), -1},
        {fromUnits({0xD800, 0xDC00}), fromUnits({0xD83D, 0xDE00}), -1},  // U+10000 before U+1F600
        {fromUnits({0xD83D, 0xDE00}), fromUnits({0xD83D, 0xDE01}),
         -1},  // same lead: the trail decides
        {fromUnits({0x61, 0xD83D, 0xDE00}), fromUnits({0x61}), 1},
        {fromUnits({0x61, 0xD83D, 0xDE00, 0x62}), fromUnits({0x61, 0xD83D, 0xDE00, 0x62}), 0},
    };
    for (const Case& c : cases) {
        int forward = compareUtf16(c.a, c.b);
        int backward = compareUtf16(c.b, c.a);
        EXPECT_EQ((forward > 0) - (forward < 0), c.sign)
            << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.sign);
    }
}

TEST_F(Sorting, CharactersAboveTheBmpSortByTheirSurrogates)
{
    add(L"0", fromUnits({0xFF5E}).c_str(), L"");          // fullwidth tilde
    add(L"0", fromUnits({0xD83D, 0xDE00}).c_str(), L"");  // U+1F600
    add(L"0", fromUnits({0xE000}).c_str(), L"");          // private use
    add(L"0", fromUnits({0xD800, 0xDC00}).c_str(), L"");  // U+10000
    add(L"0", fromUnits({0xD7FF}).c_str(), L"");
    list.sortColumn(1);
    EXPECT_EQ(order(), (std::vector<int>{4, 3, 1, 2, 0}));
}

// One column per case, texts in the order added; each case says the order a click gives.
TEST(SortingByValue, OrdersTable)
{
    struct Case {
        const char* name;
        ColumnSort sort;
        std::vector<std::wstring> texts, sorted;
    } cases[] = {
        {"text, the default",
         ColumnSort::text,
         {L"10", L"9", L"-2", L"", L"1.5"},
         {L"", L"-2", L"1.5", L"10", L"9"}},
        {"whole numbers",
         ColumnSort::wholeNumber,
         {L"10", L"9", L"-2", L" 7 pieces", L"+3", L"x", L"", L"012", L"-0"},
         {L"", L"x", L"-2", L"-0", L"+3", L" 7 pieces", L"9", L"10", L"012"}},
        {"whole numbers beyond 64 bits saturate",
         ColumnSort::wholeNumber,
         {L"99999999999999999999", L"9223372036854775806", L"-99999999999999999999", L"1"},
         {L"-99999999999999999999", L"1", L"9223372036854775806", L"99999999999999999999"}},
        {"decimal numbers",
         ColumnSort::decimalNumber,
         {L"2.5", L"10", L"-0.75", L"1e3", L".5", L"abc", L"3.14 kg", L"1e999", L"nan"},
         {L"1e999", L"abc", L"nan", L"-0.75", L".5", L"2.5", L"3.14 kg", L"10", L"1e3"}},
        {"dates as stored",
         ColumnSort::date,
         {L"20240105120000", L"2023", L"", L"20231231235959", L"202401"},
         {L"", L"2023", L"20231231235959", L"202401", L"20240105120000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectHost host;
        TestList list;
        attachHost(list, host);
        list.addColumn(L"Value", 100, -1, false, CELL_TEXT, 0);
        ASSERT_TRUE(list.setColumnSort(0, c.sort));
        for (const std::wstring& text : c.texts)
            list.addItem(text, -1, 0, 0);
        list.sortColumn(0);
        std::vector<std::wstring> shown;
        for (int32_t i = 0; i < list.getItemCount(); ++i)
            shown.push_back(list.getItemText(i, 0));
        EXPECT_EQ(shown, c.sorted);
    }
}

// Many values over wide and narrow ranges, negative and positive, whole and decimal, and now and
// then a text without one (read in batches of rows, so these fall in many): the list's order of
// values is that of a comparison sort.
TEST(SortingByValue, ManyValuesInTheOrderOfAComparisonSort)
{
    uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state;
    };
    const int64_t ranges[] = {100, 70000, 5000000000LL, INT64_MAX};
    for (ColumnSort sort : {ColumnSort::wholeNumber, ColumnSort::decimalNumber}) {
        for (int64_t range : ranges) {
            SCOPED_TRACE(range);
            TestList list;
            list.addColumn(L"Value", 100, -1, false, CELL_TEXT, 0);
            list.setColumnSort(0, sort);
            std::vector<double> values;
            for (int i = 0; i < 3000; ++i) {
                const int64_t whole =
                    static_cast<int64_t>(next() % static_cast<uint64_t>(range)) - range / 2;
                std::wstring text = std::to_wstring(whole);
                if (sort == ColumnSort::decimalNumber)
                    text += L"." + std::to_wstring(next() % 1000);
                if (i % 97 == 0)
                    text = L"n/a";
                list.addItem(text, -1, 0, 0);
            }
            list.sortColumn(0);
            std::vector<std::wstring> shown, expected;
            for (int32_t i = 0; i < list.getItemCount(); ++i)
                shown.push_back(list.getItemText(i, 0));
            expected = shown;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const std::wstring& a, const std::wstring& b) {
                                 auto value = [](const std::wstring& text) {
                                     return text == L"n/a" ? -HUGE_VALL : std::stold(text);
                                 };
                                 return value(a) < value(b);
                             });
            EXPECT_EQ(shown, expected);  // stable: where the list has an order, it stays
        }
    }
}

TEST_F(Sorting, ByValueKeepsRowsWholeAndReverses)
{
    list.setColumnSort(2, ColumnSort::wholeNumber);
    fillTags();  // values "", "apollo", "friday", "10", "9", "x"
    list.sortColumn(2);
    EXPECT_EQ(column(2), (std::vector<std::wstring>{L"", L"apollo", L"friday", L"x", L"9", L"10"}));
    EXPECT_EQ(column(1),
              (std::vector<std::wstring>{L"urgent", L"Project", L"due", L"", L"2024", L"due"}));
    std::vector<int> first = order();
    list.sortColumn(2);
    EXPECT_EQ(order(), std::vector<int>(first.rbegin(), first.rend()));
}

TEST_F(Sorting, ProgramsOwnComparisonAndBadCalls)
{
    fillTags();
    int calls = 0;
    // By length, then by text: the program's order, not the list's.
    EXPECT_TRUE(list.setColumnSortLess(1, [&calls](std::wstring_view a, std::wstring_view b) {
        ++calls;
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }));
    list.sortColumn(1);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(column(1),
              (std::vector<std::wstring>{L"", L"due", L"due", L"2024", L"urgent", L"Project"}));

    EXPECT_FALSE(list.setColumnSort(1, ColumnSort::custom));  // the function says how
    EXPECT_FALSE(list.setColumnSortLess(1, nullptr));
    EXPECT_FALSE(list.setColumnSort(3, ColumnSort::wholeNumber));
    EXPECT_FALSE(list.setColumnSort(-1, ColumnSort::wholeNumber));
    EXPECT_FALSE(
        list.setColumnSortLess(7, [](std::wstring_view, std::wstring_view) { return false; }));
    EXPECT_TRUE(list.setColumnSort(1, ColumnSort::text));  // back to texts: the function goes
    CellColumn back;
    ASSERT_TRUE(list.getColumn(1, back));
    EXPECT_EQ(back.sort, ColumnSort::text);
    EXPECT_FALSE(back.sortLess);
    list.sortColumn(2);
    list.sortColumn(1);
    EXPECT_EQ(column(1),
              (std::vector<std::wstring>{L"", L"2024", L"Project", L"due", L"due", L"urgent"}));
}

}  // namespace
