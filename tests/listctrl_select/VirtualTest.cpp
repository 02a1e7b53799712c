// The list over rows that stay with their owner: what reads, clicks, keys and sorting ask of the
// owner, and that the rules behave as they do over stored rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/SelectHost.h"
#include "listctrl/ListVirtualData.h"

using namespace listctrl;

namespace {

// The owner: rows of three texts (check box, name, value) and a number that follows each row.
struct Source {
    struct Row {
        std::vector<std::wstring> texts;
        int id;
    };
    std::vector<Row> rows;
    int fills = 0;

    void fillRow(int32_t item, std::vector<CellData>& cells)
    {
        ++fills;
        const Row& row = rows[static_cast<size_t>(item)];
        for (size_t i = 0; i < cells.size() && i < row.texts.size(); ++i)
            cells[i].text = row.texts[i];
        if (row.id == 1)
            cells[2].background = listRgb(1, 2, 3);
    }
    bool setCellText(int32_t item, int32_t index, std::wstring_view text)
    {
        rows[static_cast<size_t>(item)].texts[static_cast<size_t>(index)] = text;
        return true;
    }
    template <class Less>
    void sortRows(int32_t index, Less less)
    {
        std::sort(rows.begin(), rows.end(), [index, &less](const Row& a, const Row& b) {
            return less(a.texts[static_cast<size_t>(index)], b.texts[static_cast<size_t>(index)]);
        });
    }
    void reverseRows() { std::reverse(rows.begin(), rows.end()); }
    std::vector<int> order() const
    {
        std::vector<int> ids;
        for (const Row& row : rows)
            ids.push_back(row.id);
        return ids;
    }
};

using VirtualList = CListVirtualData<Source>;

class Virtual : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.focused = true;
        list.host = &host;
        list.rowHeight = list.headerHeight = 20;
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Name", 150, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Value", 150, -1, false, CELL_EDIT, CELLF_RIGHT);
        source.rows = {{{L"1", L"urgent", L""}, 0},       {{L"-1", L"Project", L"apollo"}, 1},
                       {{L"0", L"due", L"friday"}, 2},    {{L"1", L"due", L"10"}, 3},
                       {{L"-1", L"\U0001F600", L"9"}, 4}, {{L"0", L"\uFF21", L"x"}, 5}};
        list.setSource(&source);
        list.setItemCount(static_cast<int32_t>(source.rows.size()));
    }
    SelectHost host;
    Source source;
    VirtualList list;
};

TEST_F(Virtual, ReadsComeFromTheOwnerOneRowAtATime)
{
    EXPECT_EQ(list.getItemCount(), 6);
    EXPECT_EQ(list.addItem(L"x", -1, 0, 0), -1);  // the rows are the owner's
    EXPECT_EQ(list.getItemCount(), 6);
    source.fills = 0;
    for (int32_t index = 0; index < 3; ++index)
        list.getItemText(1, index);
    EXPECT_EQ(source.fills, 1);
    EXPECT_EQ(list.getItemText(1, 1), L"Project");
    EXPECT_EQ(list.getItemFormat(1, 0), CELL_CHECKBOX3);  // the column's, as for stored rows
    EXPECT_EQ(list.getItemFlags(1, 2), CELLF_RIGHT);
    CellData cell;
    ASSERT_TRUE(list.getCell(1, 2, cell));
    EXPECT_EQ(cell.background, listRgb(1, 2, 3));
    EXPECT_EQ(cell.text, L"apollo");
    ASSERT_TRUE(list.getCell(2, 2, cell));
    EXPECT_EQ(cell.background, list.colours.windowColour);
    EXPECT_EQ(list.getItemText(6, 0), L"");
    EXPECT_EQ(list.getItemText(0, 3), L"");
    EXPECT_FALSE(list.setItemText(6, 0, L"1"));
    EXPECT_FALSE(list.setItemColours(0, 0, 0, 0));
}

TEST_F(Virtual, ClicksAndKeysChangeTheOwnersRows)
{
    int32_t item = -1, position = -1;
    ASSERT_TRUE(list.hitTestItem(10, 20 + 20 * 2 + 5, item, position));
    EXPECT_EQ(item, 2);
    list.onLButtonDown(0, ListPoint{10, 20 + 20 * 2 + 5});  // the check box of row 2: "0" -> "1"
    list.onLButtonUp(0, ListPoint{10, 20 + 20 * 2 + 5});
    EXPECT_EQ(source.rows[2].texts[0], L"1");
    EXPECT_EQ(list.getItemText(2, 0), L"1");
    list.onKeyDown(' ');  // Space on the focused row's column-0 box: "1" -> "-1"
    EXPECT_EQ(source.rows[2].texts[0], L"-1");
    EXPECT_FALSE(host.notifications.empty());
}

TEST_F(Virtual, SortingGoesThroughTheOwner)
{
    list.selection = {1, 2};
    list.focusItem = 2;
    ASSERT_TRUE(list.sortColumn(1));
    // Code-unit order: "Project", "due", "due", "urgent", the surrogate pair, then U+FF21.
    std::vector<int> order = source.order();
    EXPECT_EQ(order.front(), 1);
    EXPECT_EQ(std::vector<int>(order.begin() + 3, order.end()), (std::vector<int>{0, 4, 5}));
    EXPECT_TRUE(list.selection.empty());
    EXPECT_EQ(list.focusItem, -1);
    EXPECT_EQ(list.getItemText(0, 1), L"Project");  // nothing stale is shown
    list.onKeyDown('U');  // type-to-find reads the owner's texts of the sort column
    EXPECT_EQ(list.focusItem, 3);
    list.sortColumn(1);
    std::reverse(order.begin(), order.end());
    EXPECT_EQ(source.order(), order);
    list.sortColumn(0);
    EXPECT_EQ(list.getItemText(0, 0), L"-1");
    EXPECT_EQ(list.getItemText(5, 0), L"1");
}

TEST_F(Virtual, SortingByValueGoesThroughTheOwner)
{
    // Values "", "apollo", "friday", "10", "9", "x": no number first, by text, then by number.
    ASSERT_TRUE(list.setColumnSort(2, ColumnSort::wholeNumber));
    list.sortColumn(2);
    EXPECT_EQ(source.order(), (std::vector<int>{0, 1, 2, 5, 4, 3}));
}

TEST_F(Virtual, FewerRowsForgetTheSelectionBeyondThem)
{
    list.selection = {0, 3, 5};
    list.focusItem = 5;
    list.anchorItem = 3;
    source.rows.resize(3);
    list.setItemCount(3);
    EXPECT_EQ(std::vector<int32_t>(list.selection.begin(), list.selection.end()),
              std::vector<int32_t>{0});
    EXPECT_EQ(list.focusItem, -1);
    EXPECT_EQ(list.anchorItem, -1);
    EXPECT_EQ(list.getItemText(3, 1), L"");
    list.setItemCount(-4);
    EXPECT_EQ(list.getItemCount(), 0);
}

// The owner makes each row afresh for a read, so every text must be taken before the next row.
TEST_F(Virtual, AutoSizeMeasuresEveryOwnersRow)
{
    ASSERT_TRUE(list.autoSizeColumn(1));
    EXPECT_EQ(list.getColumnWidth(1), 7 * 7 + 20);  // "Project", 7 pixels a character
    ASSERT_TRUE(list.autoSizeColumn(2));
    EXPECT_EQ(list.getColumnWidth(2), 6 * 7 + 20);  // "apollo" and "friday"
}

}  // namespace
