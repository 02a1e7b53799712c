// Rectangles, visible rows and the two hit tests.
#include <gtest/gtest.h>

#include "tests/support/FakeHost.h"
#include "listctrl/ListCtrlData.h"

using namespace listctrl;

namespace {

using List = CListCtrlData<int>;

// Rows and header 20 pixels high; columns of widths 21, 100, 0 (hidden) and 80: the left edges
// are 0, 21, 121, 121 and the total width is 201.
class Geometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.host = &host;
        list.rowHeight = list.headerHeight = 20;
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Hidden", 0, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Values", 80, -1, false, CELL_TEXT, 0);
        for (int i = 0; i < 10; ++i)
            list.addItem(L"row", -1, 0, 0);
    }
    void setWidths(std::initializer_list<int32_t> widths)
    {
        list.columns.clear();
        for (int32_t width : widths)
            list.addColumn(L"c", width, -1, false, CELL_TEXT, 0);
    }
    FakeHost host;  // 400 x 300
    List list;
};

struct ItemHit {
    int32_t x, y;
    bool hit;
    int32_t item, position;
};

void expectItemHits(const List& list, std::initializer_list<ItemHit> cases)
{
    for (const ItemHit& c : cases) {
        int32_t item = 99, position = 99;
        EXPECT_EQ(list.hitTestItem(c.x, c.y, item, position), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(item, c.item) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(position, c.position) << c.x << "," << c.y;
        }
    }
}

struct HeaderHit {
    int32_t x, y;
    bool hit;
    int32_t position;
    HeaderHitZone zone;
};

void expectHeaderHits(const List& list, std::initializer_list<HeaderHit> cases)
{
    for (const HeaderHit& c : cases) {
        int32_t position = 99;
        HeaderHitZone zone = 99;
        EXPECT_EQ(list.hitTestHeader(c.x, c.y, position, zone), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(position, c.position) << c.x << "," << c.y;
        }
        EXPECT_EQ(zone, c.zone) << c.x << "," << c.y;
    }
}

}  // namespace

TEST_F(Geometry, HitTestItem)
{
    expectItemHits(list, {
                             {5, 20, true, 0, 0},    // the line y = H belongs to the rows as well
                             {5, 19, false, -1, 0},  // header
                             {0, 25, false, 0, 0},   // a column's left edge is in no column
                             {20, 25, true, 0, 0},
                             {21, 25, false, 0, 0},
                             {22, 25, true, 0, 1},
                             {121, 25, false, 0, 0},  // behind the hidden column: the edge of both
                             {122, 25, true, 0, 3},
                             {200, 25, true, 0, 3},
                             {201, 25, false, 0, 0},  // right of every column
                             {50, 219, true, 9, 1},
                             {50, 220, false, 10, 0},  // below the last item: n is reported
                             {50, 299, false, 13, 0},
                         });
}

TEST_F(Geometry, HitTestItemScrolled)
{
    list.vpos = 25;  // first visible item 1; the 5 pixels of remainder shift nothing
    list.hpos = 10;
    expectItemHits(list, {
                             {5, 20, true, 1, 0},
                             {5, 39, true, 1, 0},
                             {5, 40, true, 2, 0},
                             {10, 25, true, 1, 0},
                             {11, 25, false, 1, 0},  // left edge of position 1 at 21 - 10
                             {-10, 25, false, 1, 0},
                             {50, 200, false, 10, 0},
                         });
}

TEST_F(Geometry, HitTestItemEmptyOrUninitialised)
{
    List empty;
    empty.rowHeight = empty.headerHeight = 20;
    empty.addColumn(L"A", 100, -1, false, CELL_TEXT, 0);
    expectItemHits(empty, {{5, 25, false, 0, 0}, {5, 20, false, 0, 0}});
    int32_t position = 0;
    HeaderHitZone zone = 0;
    EXPECT_TRUE(empty.hitTestHeader(5, 10, position, zone));  // the header still hits

    List uninitialised;  // no refreshMetrics yet: rowHeight 0
    uninitialised.addColumn(L"A", 100, -1, false, CELL_TEXT, 0);
    uninitialised.addItem(L"x", -1, 0, 0);
    expectItemHits(uninitialised, {{5, 25, false, -1, 0}});
}

TEST_F(Geometry, HitTestHeaderZones)
{
    const HeaderHitZone left = HHZ_DIVIDER | HHZ_LEFT_PART, right = HHZ_DIVIDER | HHZ_RIGHT_PART;
    expectHeaderHits(list, {
                               {10, 0, true, 0, 0},
                               {10, 20, true, 0, 0},  // y = H still counts as header
                               {10, 21, false, 0, 0},
                               {10, -1, false, 0, 0},
                               {15, 5, true, 0, 0},
                               {16, 5, true, 0, left},  // divider of position 0: 16 .. 25
                               {20, 5, true, 0, left},
                               {21, 5, true, 0, right},  // right half, next column is visible
                               {25, 5, true, 0, right},
                               {26, 5, true, 1, 0},
                               {116, 5, true, 1, left},
                               {121, 5, true, 2, right},  // right half reaches the hidden column
                               {125, 5, true, 2, right},
                               {126, 5, true, 3, 0},
                               {200, 5, true, 3, left},
                               {203, 5, true, 3, left},  // no column right of it
                               {205, 5, true, 3, left},
                               {206, 5, false, 0, 0},
                           });
}

TEST_F(Geometry, HitTestHeaderReachesTheLastOfSeveralHiddenColumns)
{
    setWidths({50, 0, 0, 60, 40});
    expectHeaderHits(list, {{50, 5, true, 2, HHZ_DIVIDER | HHZ_RIGHT_PART},
                            {49, 5, true, 0, HHZ_DIVIDER | HHZ_LEFT_PART}});
    setWidths({50, 0});  // the hidden column is the last one: the left part is reported
    expectHeaderHits(list, {{52, 5, true, 0, HHZ_DIVIDER | HHZ_LEFT_PART}});
    setWidths({});
    expectHeaderHits(list, {{5, 5, false, 0, 0}});
}

TEST_F(Geometry, HitTestHeaderScrolled)
{
    list.hpos = 15;  // position 0 now ends at 6
    expectHeaderHits(
        list,
        {{1, 5, true, 0, HHZ_DIVIDER | HHZ_LEFT_PART}, {-5, 5, true, 0, 0}, {12, 5, true, 1, 0}});
}

TEST_F(Geometry, VisibleRows)
{
    struct Case {
        int32_t clientHeight, vpos;
        int32_t first, full, partial;
    } cases[] = {
        {300, 0, 0, 14, 14}, {310, 0, 0, 14, 15}, {301, 25, 1, 14, 15},
        {45, 0, 0, 1, 2},    {25, 0, 0, 1, 1},    {10, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        host.size.y = c.clientHeight;
        list.vpos = c.vpos;
        EXPECT_EQ(list.firstVisibleRow(), c.first) << c.clientHeight;
        EXPECT_EQ(list.visibleRowCount(false), c.full) << c.clientHeight;
        EXPECT_EQ(list.visibleRowCount(true), c.partial) << c.clientHeight;
    }
    list.host = nullListHost();  // no window: a zero client area still shows one row
    EXPECT_EQ(list.visibleRowCount(true), 1);
}

TEST_F(Geometry, RowsAreQuantised)
{
    list.vpos = 25;
    EXPECT_EQ(list.rowRect(1), (ListRect{0, 20, 200, 40}));
    EXPECT_EQ(list.rowRect(3), (ListRect{0, 60, 200, 80}));
    ListRect rect;
    EXPECT_FALSE(list.getCellRect(0, 0, rect));
    ASSERT_TRUE(list.getCellRect(1, 1, rect));
    EXPECT_EQ(rect, (ListRect{21, 20, 121, 40}));
}

TEST_F(Geometry, PaintingCellsLeaveTheLastPixelColumnToTheRow)
{
    list.hpos = 4;
    ListRect row = list.rowRect(0);
    EXPECT_EQ(row, (ListRect{-4, 20, 200, 40}));  // right is not shifted by hpos
    EXPECT_EQ(list.paintCellRect(row, 0), (ListRect{-4, 20, 16, 40}));
    EXPECT_EQ(list.paintCellRect(row, 1), (ListRect{17, 20, 116, 40}));
    EXPECT_EQ(list.paintCellRect(row, 2), (ListRect{117, 20, 116, 40}));
    EXPECT_EQ(list.paintCellRect(row, 3), (ListRect{117, 20, 196, 40}));
}

TEST_F(Geometry, HeaderItemAndCellRectangles)
{
    list.hpos = 30;
    ListRect rect;
    ASSERT_TRUE(list.getHeaderItemRect(3, rect));
    EXPECT_EQ(rect, (ListRect{91, 0, 171, 20}));
    EXPECT_FALSE(list.getHeaderItemRect(4, rect));
    EXPECT_FALSE(list.getHeaderItemRect(-1, rect));
    EXPECT_EQ(list.headerRect(), (ListRect{0, 0, 400, 20}));

    ASSERT_TRUE(list.getCellRect(2, -1, rect));
    EXPECT_EQ(rect, (ListRect{0, 60, 200, 80}));  // the row: up to totalWidth - 1
    host.size.x = 150;
    ASSERT_TRUE(list.getCellRect(2, -1, rect));
    EXPECT_EQ(rect.right, 150);  // or the client's right edge
    EXPECT_FALSE(list.getCellRect(2, 4, rect));
    EXPECT_FALSE(list.getCellRect(10, -1, rect));
    EXPECT_FALSE(list.getCellRect(-1, -1, rect));

    host.size.y = 20 + 3 * 20 + 5;  // rows 0, 1, 2 and a part of 3
    EXPECT_TRUE(list.getCellRect(3, 0, rect));
    EXPECT_FALSE(list.getCellRect(4, 0, rect));
}

TEST_F(Geometry, PartsInsideACell)
{
    // The 21-pixel check-box column in position 0: the painted cell spans 0 .. 20, the text box
    // 8 .. 16 and the glyph 3 .. 19.
    ListRect cell = list.paintCellRect(list.rowRect(0), 0);
    EXPECT_EQ(cell, (ListRect{0, 20, 20, 40}));
    EXPECT_EQ(list.cellTextBox(cell, 0), (ListRect{8, 20, 16, 40}));
    EXPECT_EQ(list.checkBoxGlyphRect(cell, 0), (ListRect{3, 22, 19, 38}));
    EXPECT_EQ(list.cellTextBox(cell, 1), (ListRect{7, 20, 16, 40}));

    ListRect narrow{100, 20, 110, 30};  // the glyph is cut at the cell's right and bottom
    EXPECT_EQ(list.checkBoxGlyphRect(narrow, 2), (ListRect{97, 17, 110, 30}));
    EXPECT_EQ(list.progressFrameRect(ListRect{10, 20, 90, 40}), (ListRect{13, 22, 87, 38}));
}

// A header item's title box has the cell text box's left inset, moves down by 1 and keeps 5 at the
// right, 15 more when the sort indicator has its place there.
TEST(HeaderTitleBox, InsetsFollowThePositionAndTheSortSpace)
{
    const ListRect item{40, 0, 140, 20};
    struct Case {
        int32_t position;
        bool sortSpace;
        ListRect box;
    } cases[] = {
        {0, false, {48, 1, 135, 21}},
        {1, false, {47, 1, 135, 21}},
        {0, true, {48, 1, 120, 21}},
        {3, true, {47, 1, 120, 21}},
    };
    const List list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(list.headerTitleBox(item, c.position, c.sortSpace), c.box);
    }
}

// The metrics are the written sizes at 96 DPI and scale, rounded, with the DPI; the boxes of a
// cell and a header item follow them, so a list at 192 DPI has every inset doubled.
TEST(Metrics, ScaleWithTheDpiAndDriveTheBoxes)
{
    struct Case {
        int32_t dpi;
        int32_t textInset, sortSpace, image, rowPadding;
        ListRect textBox, titleBox, progressFrame;
    } cases[] = {
        {96, 7, 15, 16, 6, {107, 0, 196, 40}, {107, 1, 180, 41}, {103, 2, 197, 38}},
        {0, 7, 15, 16, 6, {107, 0, 196, 40}, {107, 1, 180, 41}, {103, 2, 197, 38}},  // as 96
        {144, 11, 23, 24, 9, {111, 0, 194, 40}, {111, 2, 169, 42}, {105, 3, 195, 37}},
        {192, 14, 30, 32, 12, {114, 0, 192, 40}, {114, 2, 160, 42}, {106, 4, 194, 36}},
    };
    const ListRect cell{100, 0, 200, 40};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        List list;
        list.metrics = listMetricsFor(c.dpi);
        EXPECT_EQ(list.metrics.textInset, c.textInset);
        EXPECT_EQ(list.metrics.sortIndicatorSpace, c.sortSpace);
        EXPECT_EQ(list.metrics.imageWidth, c.image);
        EXPECT_EQ(list.metrics.imageHeight, c.image);
        EXPECT_EQ(list.metrics.rowPadding, c.rowPadding);
        EXPECT_EQ(list.cellTextBox(cell, 1), c.textBox);
        EXPECT_EQ(list.headerTitleBox(cell, 1, true), c.titleBox);
        EXPECT_EQ(list.progressFrameRect(cell), c.progressFrame);
    }
}

// The images exist at a few sizes only: a DPI takes the nearest, never a stretched one.
TEST(Metrics, ImagesTakeTheNearestDrawnSize)
{
    const struct {
        int32_t dpi, size;
    } cases[] = {{96, 16},  {0, 16},   {115, 20}, {120, 20}, {144, 24},
                 {168, 24}, {192, 32}, {240, 32}, {288, 48}, {480, 48}};
    for (const auto& c : cases)
        EXPECT_EQ(listImageSizeFor(c.dpi), c.size) << c.dpi;
}

// The cursors likewise: the sizes Windows asks for at 96, 120, 144 and 192 DPI exactly, any other
// the nearest (a cursor asked for at 256 or 24 pixels still gets a drawn one).
TEST(Metrics, CursorsTakeTheNearestDrawnSize)
{
    const struct {
        int32_t wanted, size;
    } cases[] = {{32, 32}, {40, 40}, {48, 48}, {64, 64},  {36, 32},
                 {44, 40}, {57, 64}, {24, 32}, {256, 64}, {0, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(listCursorSizeFor(c.wanted), c.size) << c.wanted;
}

TEST_F(Geometry, ItemVisibilityInBothFocusModes)
{
    host.size = {150, 20 + 4 * 20 + 10};
    list.vpos = 20;  // rows 1 .. 4 fully, 5 partly
    struct Case {
        int32_t item, position;
        bool partial, rows, cells;
    } cases[] = {
        {0, -1, false, false, false}, {1, -1, false, true, true},   {4, -1, false, true, true},
        {5, -1, false, false, false}, {5, -1, true, true, true},    {6, -1, true, false, false},
        {2, 1, false, true, true},    {2, 3, false, true, false},  // column 3 runs to 201 > 150
        {2, 9, false, true, false},   {10, -1, true, false, false},
    };
    for (const Case& c : cases) {
        list.setCellFocus(false);
        EXPECT_EQ(list.isItemVisible(c.item, c.position, c.partial), c.rows)
            << c.item << "," << c.position;
        list.setCellFocus(true);
        EXPECT_EQ(list.isItemVisible(c.item, c.position, c.partial), c.cells)
            << c.item << "," << c.position;
    }
    list.hpos = 10;  // column 0 starts left of the view
    EXPECT_FALSE(list.isItemVisible(2, 0, false));
}

TEST_F(Geometry, Invalidation)
{
    host.invalidatedRects.clear();
    list.invalidateHeader();
    list.invalidateCell(1, 1);
    list.invalidateCell(12, 1);  // not visible: nothing
    list.invalidateCell(1, -1);
    ASSERT_EQ(host.invalidatedRects.size(), 3u);
    EXPECT_EQ(host.invalidatedRects[0], (ListRect{0, 0, 400, 20}));
    EXPECT_EQ(host.invalidatedRects[1], (ListRect{21, 40, 121, 60}));
    EXPECT_EQ(host.invalidatedRects[2], (ListRect{0, 40, 200, 60}));
}
