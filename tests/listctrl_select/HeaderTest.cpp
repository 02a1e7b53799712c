// The header under the mouse: hover and the hot item, the divider drag with and without automatic
// shrinking, sizing a column to its texts, and the cursor the list asks for at each point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HoverHost.h"
#include "tests/support/ListStatePeer.h"

using namespace listctrl;

namespace {

// Columns by position: 0 three-state box (21 px, fixed), 1 "Name" (100), 2 "Count" (150),
// 3 "Date" (120, date cells), 4 "On" (60, two-state box): 451 pixels in all. 30 rows named
// "item 0" .. "item 29". The screen x of the mouse is host.mouse.x.
class Header : public ::testing::Test {
protected:
    void SetUp() override
    {
        attachHost(list, host);
        host.size = ListPoint{800, 300};
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Count", 150, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Date", 120, -1, false, CELL_DATETIME, 0);
        list.addColumn(L"On", 60, -1, false, CELL_CHECKBOX, 0);
        for (int i = 0; i < 30; ++i) {
            list.addItem(L"0", -1, 0, 0);
            list.setItemText(i, 1, L"item " + std::to_wstring(i));
        }
    }
    // Client x of the divider at the right edge of a position, as painted now.
    int32_t divider(int32_t position) const { return list.columnLeft(position + 1) - list.hpos; }
    // A press on that divider with the mouse at a screen x.
    void pressDivider(int32_t position, int32_t screenX)
    {
        host.mouse.x = screenX;
        list.onLButtonDown(LMK_LBUTTON, ListPoint{divider(position), 10});
        ASSERT_EQ(list.headerState().resizing, 1);
        ASSERT_EQ(list.headerState().resizeColumn, position);
        host.timersKilled.clear();  // the press stops smooth scrolling
    }
    void moveHeld(int32_t screenX)
    {
        host.mouse.x = screenX;
        list.onMouseMove(LMK_LBUTTON, ListPoint{0, 10});  // the client point plays no part
    }
    void tick(int32_t screenX)
    {
        host.mouse.x = screenX;
        list.onTimer(TIMER_COLUMN_RESIZE);
    }
    HoverHost host;
    TestList list;
};

TEST_F(Header, DividerDragFollowsTheScreenXFromTheStartWidth)
{
    struct Case {
        int32_t dx, width;
    } cases[] = {{30, 130}, {-40, 60}, {-100, 0}, {-150, 0}, {0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        list.columns[1].width = 100;
        pressDivider(1, 1000);
        host.titleTipHides = 0;
        moveHeld(1000 + c.dx);
        EXPECT_EQ(list.getColumnWidth(1), c.width);
        EXPECT_EQ(list.totalWidth, 351 + c.width);
        EXPECT_GT(host.titleTipHides, 0);
        list.onLButtonUp(0, ListPoint{0, 10});
        EXPECT_EQ(list.headerState().resizing, 0);
        EXPECT_EQ(list.sortIndex, -1);
    }
    EXPECT_TRUE(host.timersSet.empty());  // nothing to shrink without a horizontal scroll bar
}

TEST_F(Header, ShrinkingAtTheRightEndRunsOnTheTimerAndHandsBackToTheDrag)
{
    host.size = ListPoint{400, 300};
    list.updateScrollBars(LSB_BOTH, 1000, true);
    ASSERT_TRUE(list.scrollState().hScrollShown);
    ASSERT_EQ(list.hpos, 51);  // fully right: 451 - 400

    pressDivider(2, 1000);
    moveHeld(990);  // narrower: shrinking starts at 990, the width stays for now
    EXPECT_EQ(list.getColumnWidth(2), 150);
    EXPECT_EQ(list.headerState().autoShrinking, 1);
    EXPECT_EQ(list.headerState().autoShrinkX, 990);
    EXPECT_EQ(host.timersSet, std::vector<uint32_t>{TIMER_COLUMN_RESIZE});

    moveHeld(980);  // moves change nothing while shrinking
    EXPECT_EQ(list.getColumnWidth(2), 150);
    std::vector<int32_t> widths;
    for (int i = 0; i < 3; ++i) {
        tick(980);  // 10 pixels left of where shrinking began: 10 narrower per tick
        widths.push_back(list.getColumnWidth(2));
        EXPECT_EQ(list.hpos, list.totalWidth - 400);  // the view stays at its right end
    }
    EXPECT_EQ(widths, (std::vector<int32_t>{140, 130, 120}));
    tick(1000);  // right of where shrinking began: it ends
    EXPECT_EQ(list.headerState().autoShrinking, 0);
    EXPECT_EQ(host.timersKilled, std::vector<uint32_t>{TIMER_COLUMN_RESIZE});
    EXPECT_EQ(list.headerState().startX, 1000);
    EXPECT_EQ(list.getColumnWidth(2), 120);

    moveHeld(1030);  // the drag goes on from the width reached
    EXPECT_EQ(list.getColumnWidth(2), 150);
    list.onLButtonUp(0, ListPoint{0, 10});
}

TEST_F(Header, ShrinkTimerStopsOnceTheResizeHasEnded)
{
    host.size = ListPoint{400, 300};
    list.updateScrollBars(LSB_BOTH, 1000, true);
    pressDivider(2, 1000);
    moveHeld(900);
    ASSERT_EQ(list.headerState().autoShrinking, 1);
    list.onLButtonUp(0, ListPoint{0, 10});
    tick(900);
    EXPECT_EQ(host.timersKilled, std::vector<uint32_t>{TIMER_COLUMN_RESIZE});
    EXPECT_EQ(list.headerState().autoShrinking, 0);
    EXPECT_EQ(list.headerState().startX, 0);  // the header state stays reset
    EXPECT_EQ(list.getColumnWidth(2), 150);

    // The system taking the mouse away ends a drag the same way.
    pressDivider(1, 1000);
    list.cancelResize();
    EXPECT_EQ(list.headerState().resizing, 0);
    EXPECT_EQ(list.headerState().resizeColumn, -1);
}

TEST_F(Header, DoubleClickOnADividerSizesTheColumnAndTheDragGoesOnFromThere)
{
    host.mouse.x = 1000;
    const ListPoint point{divider(1), 10};
    list.onLButtonDown(LMK_LBUTTON, point);
    list.onLButtonUp(0, point);
    list.onLButtonDblClk(point);
    EXPECT_EQ(list.getColumnWidth(1), 7 * 7 + 20);  // "item 29"
    EXPECT_EQ(list.headerState().resizing, 1);
    moveHeld(1000);  // a move on the spot keeps the new width
    EXPECT_EQ(list.getColumnWidth(1), 69);
    moveHeld(1010);
    EXPECT_EQ(list.getColumnWidth(1), 79);
    list.onLButtonUp(0, point);
    EXPECT_EQ(list.headerState().resizing, 0);
    EXPECT_EQ(list.sortIndex, -1);
}

TEST_F(Header, AutoSizeTakesTheWidestTitleOrRawTextPlusTwenty)
{
    list.setItemText(4, 3, L"20240131235959");  // a date sizes by its stored digits
    list.setItemText(7, 4, L"1");
    struct Case {
        int32_t position;
        std::wstring title;
        bool sized;
        int32_t width;
    } cases[] = {
        {1, L"Name", true, 7 * 7 + 20},  // "item 29"
        {1, L"A title longer than the names", true, 29 * 7 + 20},
        {2, L"Count", true, 5 * 7 + 20},  // empty cells: the title decides
        {3, L"Date", true, 14 * 7 + 20},
        {4, L"", true, 1 * 7 + 20},
        {0, L"", false, 21},  // fixed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        list.columns[c.position].title = c.title;
        host.invalidations = 0;
        EXPECT_EQ(list.autoSizeColumn(c.position), c.sized);
        EXPECT_EQ(list.getColumnWidth(c.position), c.width);
        EXPECT_EQ(list.totalWidth, list.columnLeft(5));
        EXPECT_EQ(host.invalidations > 0, c.sized);
    }
    EXPECT_FALSE(list.autoSizeColumn(-1));
    EXPECT_FALSE(list.autoSizeColumn(5));
}

TEST_F(Header, AutoSizeMeasuresEachDistinctTextOnceAndFailsWithoutAChange)
{
    for (int i = 0; i < 30; ++i)
        list.setItemText(i, 2, i % 3 == 0 ? L"" : (i % 2 ? L"seven" : L"twelve chars"));
    ASSERT_TRUE(list.autoSizeColumn(2));
    ASSERT_EQ(host.measured.size(), 1u);
    std::vector<std::wstring> texts = host.measured[0];
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"seven", L"twelve chars"}));
    EXPECT_EQ(list.getColumnWidth(2), 12 * 7 + 20);

    host.measureFails = true;
    list.columns[1].width = 100;
    EXPECT_FALSE(list.autoSizeColumn(1));
    EXPECT_EQ(list.getColumnWidth(1), 100);
}

TEST_F(Header, AutoSizeShowsTheWaitCursorOnlyWhenItTakesLongerThanATenthOfASecond)
{
    for (int i = 30; i < 40000; ++i) {
        list.addItem(L"0", -1, 0, 0);
        list.setItemText(i, 1, L"row " + std::to_wstring(i));
    }
    host.msPerMeasure = 0;
    ASSERT_TRUE(list.autoSizeColumn(1));
    EXPECT_EQ(host.waitBegins, 0);
    // Texts this distinct are measured row by row rather than remembered: every row once.
    size_t texts = 0;
    for (const auto& call : host.measured)
        texts += call.size();
    EXPECT_EQ(texts, 40000u);
    host.msPerMeasure = 60;  // each batch of texts takes 60 ms
    ASSERT_TRUE(list.autoSizeColumn(1));
    EXPECT_GT(host.measured.size(), 2u);
    EXPECT_EQ(host.waitBegins, 1);
    EXPECT_EQ(host.waitEnds, 1);
    EXPECT_EQ(list.getColumnWidth(1), 9 * 7 + 20);  // "row 39999"
}

TEST_F(Header, HotItemFollowsTheMouseInTheThemedLookOnly)
{
    for (bool themed : {true, false}) {
        SCOPED_TRACE(themed);
        list.setThemedHeader(themed);
        ListStatePeer::header(list).hotHeaderColumn = -1;
        host.invalidatedRects.clear();
        list.onMouseMove(0, ListPoint{list.columnLeft(1) + 30, 10});
        EXPECT_EQ(list.headerState().hotHeaderColumn, themed ? 1 : -1);
        list.onMouseMove(0, ListPoint{list.columnLeft(1) + 31, 10});  // same item: no repaint
        list.onMouseMove(0, ListPoint{list.columnLeft(2) + 30, 10});
        EXPECT_EQ(list.headerState().hotHeaderColumn, themed ? 2 : -1);
        list.onMouseMove(0, ListPoint{list.columnLeft(2) + 30, 60});  // over the rows
        EXPECT_EQ(list.headerState().hotHeaderColumn, -1);
        const size_t repaints = std::count(host.invalidatedRects.begin(),
                                           host.invalidatedRects.end(), list.headerRect());
        EXPECT_EQ(repaints, themed ? 3u : 0u);
    }
}

TEST_F(Header, HoverOverTheHeaderHidesTheTipAndShowsTheResizeCursorOnAGrab)
{
    ListStatePeer::hover(list).titleTipItem = 3;
    ListStatePeer::hover(list).titleTipPosition = 1;
    list.onMouseMove(0, ListPoint{divider(1) - 2, 10});
    EXPECT_EQ(list.hoverState().titleTipItem, -1);
    EXPECT_EQ(host.cursors, std::vector<ListCursor>{ListCursor::resize});
    list.onMouseMove(0, ListPoint{20, 10});  // the fixed box column's grab
    list.onMouseMove(0, ListPoint{divider(1) - 40, 10});
    EXPECT_EQ(host.cursors, std::vector<ListCursor>{ListCursor::resize});
    EXPECT_TRUE(host.tips.empty());  // the cells' hover does not run
}

TEST_F(Header, CursorAtEachKindOfPoint)
{
    list.columns[2].format = CELL_LINK;  // "Count" and "On" become a link and a read-only link
    list.columns[4].format = CELL_LINK;
    list.columns[4].flags = CELLF_READONLY;
    list.setItemText(2, 2, L"open");
    list.setItemText(2, 4, L"open");
    const int32_t row2 = 20 + 2 * 20 + 10;
    struct Case {
        const char* name;
        ListPoint point;
        ListCursor cursor;
    } cases[] = {
        {"divider of Name", {divider(1) + 3, 10}, ListCursor::resize},
        {"divider of the fixed box column", {20, 10}, ListCursor::arrow},
        {"title of Count", {divider(1) + 40, 10}, ListCursor::arrow},
        {"a text cell", {list.columnLeft(1) + 40, row2}, ListCursor::arrow},
        {"a link", {list.columnLeft(2) + 30, row2}, ListCursor::link},
        {"a read-only link", {list.columnLeft(4) + 30, row2}, ListCursor::arrow},
        {"below the rows", {list.columnLeft(2) + 30, 290 + 800}, ListCursor::arrow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.cursorAt(c.point), c.cursor) << c.name;
    pressDivider(1, 1000);
    EXPECT_EQ(list.cursorAt(ListPoint{500, 100}), ListCursor::resize);  // wherever a drag takes it
}

}  // namespace
