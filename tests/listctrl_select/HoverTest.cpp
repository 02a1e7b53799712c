// Hover over the cells: the hot cell and its link underline, the row tooltip, and which cell's text
// the title tip is asked to show, where and when.
#include <gtest/gtest.h>

#include <string>

#include "HoverHost.h"
#include "tests/support/ListStatePeer.h"

using namespace listctrl;

namespace {

// Columns by position: 0 "Name" (100), 1 "Link" (100, links), 2 "Locked" (100, read-only links),
// 3 "When" (100, dates), 4 "On" (40, two-state boxes), 5 "Done" (60, bars). 30 rows; row r spans
// y = 20 + 20 r .. 40 + 20 r. Row 3 has a tooltip text.
class Hover : public ::testing::Test {
protected:
    void SetUp() override
    {
        attachHost(list, host);
        list.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Link", 100, -1, false, CELL_LINK, 0);
        list.addColumn(L"Locked", 100, -1, false, CELL_LINK, CELLF_READONLY);
        list.addColumn(L"When", 100, -1, false, CELL_DATETIME, 0);
        list.addColumn(L"On", 40, -1, false, CELL_CHECKBOX, 0);
        list.addColumn(L"Done", 60, -1, false, CELL_PROGRESS, 0);
        for (int i = 0; i < 30; ++i) {
            list.addItem(L"name " + std::to_wstring(i), -1, 0, 0);
            list.setItemText(i, 1, L"open " + std::to_wstring(i));
            list.setItemText(i, 2, L"fixed");
            list.setItemText(i, 3, L"20240131235958");
            list.setItemText(i, 4, L"1");
            list.setItemText(i, 5, L"50");
        }
        list.setItemToolTip(3, L"about row 3");
        host.invalidatedRects.clear();
    }
    // A point inside the text box of a cell.
    ListPoint at(int32_t item, int32_t position, int32_t dx = 20) const
    {
        return ListPoint{list.columnLeft(position) + dx, 20 + 20 * item + 10};
    }
    void move(ListPoint point) { list.onMouseMove(0, point); }
    ListRect cell(int32_t item, int32_t position) const
    {
        ListRect rect;
        EXPECT_TRUE(list.getCellRect(item, position, rect));
        return rect;
    }
    HoverHost host;
    TestList list;
};

TEST_F(Hover, HotCellFollowsTheMouseAndOnlyLiveLinksRepaint)
{
    move(at(2, 0));
    EXPECT_EQ(list.hoverState().hotItem, 2);
    EXPECT_EQ(list.hoverState().hotSubItem, 0);
    EXPECT_TRUE(host.invalidatedRects.empty());
    EXPECT_TRUE(host.cursors.empty());

    move(at(2, 1));  // onto a link: it repaints underlined, with the link cursor
    EXPECT_EQ(list.hoverState().hotSubItem, 1);
    EXPECT_EQ(host.invalidatedRects, std::vector<ListRect>{cell(2, 1)});
    EXPECT_EQ(host.cursors, std::vector<ListCursor>{ListCursor::link});
    move(at(2, 1, 30));  // within the link: the cursor again, no repaint
    EXPECT_EQ(host.invalidatedRects.size(), 1u);
    EXPECT_EQ(host.cursors.size(), 2u);

    move(at(2, 2));  // off the link onto a read-only one: the old link repaints plain
    EXPECT_EQ(host.invalidatedRects, (std::vector<ListRect>{cell(2, 1), cell(2, 1)}));
    EXPECT_EQ(host.cursors.size(), 2u);

    move(at(3, 1));
    move(ListPoint{700, 100});  // right of every column: nothing is hot
    EXPECT_EQ(list.hoverState().hotItem, -1);
    EXPECT_EQ(list.hoverState().hotSubItem, -1);
    EXPECT_EQ(host.invalidatedRects.back(), cell(3, 1));
    EXPECT_EQ(list.hoverState().titleTipItem, -1);
}

TEST_F(Hover, LeavingTheWindowClearsTheHotCellAndHeaderItem)
{
    list.setThemedHeader(true);
    move(ListPoint{50, 10});
    move(at(2, 1));
    list.onMouseLeave();
    EXPECT_EQ(list.hoverState().hotItem, -1);
    EXPECT_EQ(list.hoverState().hotSubItem, -1);
    EXPECT_EQ(list.headerState().hotHeaderColumn, -1);
    EXPECT_GT(host.invalidations, 0);
}

TEST_F(Hover, RowToolTipCoversTheHotRowWhileItHasAText)
{
    move(at(3, 0));
    move(at(3, 2));  // the same row, the same tool
    move(at(4, 0));
    move(at(5, 0));
    ListRect row;
    ASSERT_TRUE(list.getCellRect(3, -1, row));
    EXPECT_EQ(row, (ListRect{0, 80, 400, 100}));  // the client's right edge, not the columns'
    ASSERT_EQ(host.rowToolTips.size(), 3u);
    EXPECT_EQ(host.rowToolTips[0].row, row);
    EXPECT_EQ(host.rowToolTips[0].text, L"about row 3");
    EXPECT_EQ(host.rowToolTips[1].row, row);
    EXPECT_TRUE(host.rowToolTips[2].text.empty());
}

TEST_F(Hover, TipIsAskedForOverTheTextBoxOfTheCell)
{
    list.setItemText(6, 0, L"a name far longer than its column");
    move(at(6, 0));
    move(at(6, 1));
    ASSERT_EQ(host.tips.size(), 2u);
    // The text box of the header-item rectangle: 8 in from the left in position 0, 7 elsewhere,
    // 4 in from the right. Painting's box ends one pixel further left.
    EXPECT_EQ(host.tips[0].box, (ListRect{8, 140, 96, 160}));
    EXPECT_EQ(host.tips[0].text, L"a name far longer than its column");
    EXPECT_EQ(host.tips[1].box, (ListRect{107, 140, 196, 160}));
    EXPECT_EQ(host.tips[1].text, L"open 6");
    EXPECT_EQ(list.cellTextBox(list.paintCellRect(list.rowRect(6), 1), 1).right,
              host.tips[1].box.right - 1);

    list.hpos = 30;  // scrolled: the box moves with the cells
    move(ListPoint{107 - 30 + 10, 170});
    ASSERT_EQ(host.tips.size(), 3u);
    EXPECT_EQ(host.tips[2].box, (ListRect{77, 160, 166, 180}));
}

TEST_F(Hover, TipTextByFormat)
{
    struct Case {
        int32_t position;
        const wchar_t* text;  // null: no tip asked for, and it is hidden
    } cases[] = {
        {0, L"name 4"},
        {2, L"fixed"},                // a read-only link still reads
        {3, L"31.01.2024 23:59:58"},  // the date as painted, not its digits
        {4, nullptr},
        {5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        host.tips.clear();
        host.titleTipHides = 0;
        move(at(4, c.position, 10));
        if (c.text) {
            ASSERT_EQ(host.tips.size(), 1u);
            EXPECT_EQ(host.tips[0].text, c.text);
        } else {
            EXPECT_TRUE(host.tips.empty());
            EXPECT_GT(host.titleTipHides, 0);
        }
    }
}

TEST_F(Hover, TipComesOnceForACellUntilTheMouseHasBeenElsewhere)
{
    move(at(3, 0));
    ASSERT_EQ(host.tips.size(), 1u);
    EXPECT_EQ(host.tips[0].toolTip, L"about row 3");
    EXPECT_EQ(list.hoverState().titleTipItem, 3);
    EXPECT_EQ(list.hoverState().titleTipPosition, 0);
    // The tip hid itself when the mouse left it; back over the same cell it stays away.
    move(at(3, 0, 30));
    EXPECT_EQ(host.tips.size(), 1u);
    move(at(3, 1));
    move(at(3, 0));
    EXPECT_EQ(host.tips.size(), 3u);

    // A text that fits: the window shows nothing, and the cell is not remembered.
    host.tipShows = false;
    move(at(5, 0));
    EXPECT_EQ(list.hoverState().titleTipItem, -1);
    move(at(5, 0, 30));
    EXPECT_EQ(host.tips.size(), 5u);
}

TEST_F(Hover, NoTipOutsideTheTextBoxWhileEditingOrForAnUnreachableRow)
{
    move(at(2, 1, 3));   // in the cell's left margin
    move(at(2, 1, 98));  // in its right margin
    EXPECT_TRUE(host.tips.empty());
    EXPECT_EQ(list.hoverState().hotSubItem, 1);

    ListStatePeer::edit(list).editing = true;
    move(at(2, 0));
    EXPECT_TRUE(host.tips.empty());
    ListStatePeer::edit(list).editing = false;

    // Row 15 lies below a 300-pixel client area (rows 0 .. 13 and part of 14 show).
    host.titleTipHides = 0;
    move(at(15, 0));
    EXPECT_TRUE(host.tips.empty());
    EXPECT_GT(host.titleTipHides, 0);
}

TEST_F(Hover, PressesAndHeldMovesDoNotHover)
{
    list.onLButtonDown(LMK_LBUTTON, at(2, 0));
    const size_t hides = static_cast<size_t>(host.titleTipHides);
    list.onMouseMove(LMK_LBUTTON, at(2, 1));
    EXPECT_TRUE(host.tips.empty());
    EXPECT_EQ(list.hoverState().hotItem, -1);
    list.onLButtonUp(0, at(2, 1));
    EXPECT_GE(static_cast<size_t>(host.titleTipHides), hides);

    // A right press hides the tip but keeps its cell, so it does not come back for it.
    move(at(7, 0));
    ASSERT_EQ(list.hoverState().titleTipItem, 7);
    list.onRButtonDown(0, at(7, 0));
    EXPECT_EQ(list.hoverState().titleTipItem, 7);
}

}  // namespace
