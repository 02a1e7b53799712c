// The column drag's logic without a window: when a header press becomes a drag, the drop position
// and its arrows, the effect the modifier keys choose, and the move itself. The drag is played by
// the host: while "it runs" the test calls what the drop target would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "listctrl/ListCtrlData.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ListStatePeer.h"

using namespace listctrl;

namespace {

class DragHost : public FakeHost {
public:
    bool dragStarts = true;
    std::function<void()> duringDrag;
    std::vector<int32_t> drags;
    std::vector<ListPoint> arrowsShown;
    int arrowHides = 0;

    bool startColumnDrag(int32_t position) override
    {
        drags.push_back(position);
        if (!dragStarts)
            return false;
        if (duringDrag)
            duringDrag();
        return true;
    }
    std::vector<ListChange> changes;

    void listChanged(ListChange change, int32_t, int32_t) override { changes.push_back(change); }
    void showDropArrows(ListPoint boundary) override { arrowsShown.push_back(boundary); }
    void hideDropArrows() override { ++arrowHides; }
};

using TestList = CListCtrlData<int>;

// Five columns of 100 pixels under a 20-pixel header: position p spans x = 100 p .. 100 p + 100.
// Each row's cell of column index i reads "r<row>c<i>".
class ColumnDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.host = &host;
        list.rowHeight = 20;
        list.headerHeight = 20;
        for (int i = 0; i < 5; ++i)
            list.addColumn(L"c" + std::to_wstring(i), 100, -1, false, CELL_TEXT, 0);
        for (int row = 0; row < 3; ++row) {
            list.addItem(L"r" + std::to_wstring(row) + L"c0", -1, 0, 0);
            for (int i = 1; i < 5; ++i)
                list.setItemText(row, i, L"r" + std::to_wstring(row) + L"c" + std::to_wstring(i));
        }
    }
    std::vector<int32_t> order() const
    {
        std::vector<int32_t> indexes;
        for (const CellColumn& column : list.columns)
            indexes.push_back(column.index);
        return indexes;
    }
    // A press on header position p, then a move by (dx, dy) with the button down.
    void pressAndMove(int32_t p, int32_t dx, int32_t dy)
    {
        const ListPoint press{100 * p + 30, 10};
        list.onLButtonDown(LMK_LBUTTON, press);
        list.onMouseMove(LMK_LBUTTON, ListPoint{press.x + dx, press.y + dy});
    }
    void release() { list.onLButtonUp(0, ListPoint{0, 10}); }

    DragHost host;
    TestList list;
};

struct DropCase {
    const char* what;
    int32_t dragged;
    ListPoint pointer;
    int32_t dropPosition;  // -1: refused
    int32_t hot;
    int32_t arrowX;  // where the arrows point, at y = 10 (unused when refused)
    std::vector<int32_t> orderAfterDrop;
};

TEST_F(ColumnDrag, DropPositionArrowsAndTheMove)
{
    const std::vector<int32_t> unchanged{0, 1, 2, 3, 4};
    const DropCase cases[] = {
        {"third on the right half of the first", 2, {75, 10}, 1, 0, 100, {0, 2, 1, 3, 4}},
        {"third on the left half of the first", 2, {10, 10}, 0, 0, 0, {2, 0, 1, 3, 4}},
        {"on its own item's left half", 2, {210, 10}, -1, 2, 0, unchanged},
        {"on its own item's right half", 2, {290, 10}, -1, 2, 0, unchanged},
        {"on the left neighbour's right half", 2, {175, 10}, -1, 1, 0, unchanged},
        {"on the right neighbour's left half", 2, {310, 10}, -1, 3, 0, unchanged},
        {"behind the last column", 2, {490, 10}, 5, 4, 500, {0, 1, 3, 4, 2}},
        {"first on the left half of the fourth", 0, {310, 10}, 3, 3, 300, {1, 2, 0, 3, 4}},
        {"first on the right half of the fourth", 0, {390, 10}, 4, 3, 400, {1, 2, 3, 0, 4}},
        {"last to the front", 4, {10, 10}, 0, 0, 0, {4, 0, 1, 2, 3}},
        {"in a divider zone", 2, {102, 10}, 1, 0, 100, {0, 2, 1, 3, 4}},
        {"below the header", 0, {350, 30}, -1, -1, 0, unchanged},
        {"right of every column", 0, {550, 10}, -1, -1, 0, unchanged},
    };
    const std::vector<CellColumn> initial = list.columns;
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        list.columns = initial;
        host.arrowsShown.clear();
        host.arrowHides = 0;
        ListStatePeer::columnDrag(list).draggedColumn = c.dragged;

        const bool moves = list.updateDropPosition(c.pointer.x, c.pointer.y);
        EXPECT_EQ(moves, c.dropPosition != -1);
        EXPECT_EQ(list.columnDragState().dropPosition, c.dropPosition);
        EXPECT_EQ(list.headerState().hotHeaderColumn, c.hot);
        if (moves) {
            EXPECT_EQ(host.arrowsShown, (std::vector<ListPoint>{{c.arrowX, 10}}));
            EXPECT_EQ(host.arrowHides, 0);
        } else {
            EXPECT_TRUE(host.arrowsShown.empty());
            EXPECT_EQ(host.arrowHides, 1);
        }
        const int before = host.invalidations;
        host.changes.clear();
        EXPECT_TRUE(list.dropColumn());
        EXPECT_EQ(order(), c.orderAfterDrop);
        EXPECT_EQ(host.invalidations > before, moves);
        EXPECT_EQ(host.changes, moves ? std::vector<ListChange>{ListChange::columnOrder}
                                      : std::vector<ListChange>{});
    }
}

// Scrolled right by 100 pixels, position p spans client x = 100 p - 100 .. 100 p: positions, the
// halves and the arrows follow the scrolled header.
TEST_F(ColumnDrag, ScrolledHeaderKeepsItsDropPositions)
{
    list.hpos = 100;
    ListStatePeer::columnDrag(list).draggedColumn = 4;
    ASSERT_TRUE(list.updateDropPosition(110, 10));
    EXPECT_EQ(list.headerState().hotHeaderColumn, 2);
    EXPECT_EQ(list.columnDragState().dropPosition, 2);
    EXPECT_EQ(host.arrowsShown, (std::vector<ListPoint>{{100, 10}}));
    EXPECT_TRUE(list.dropColumn());
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 4, 2, 3}));
}

// Leaving the list takes the arrows away, and a drop can no longer move anything.
TEST_F(ColumnDrag, LeavingTheListHidesTheArrows)
{
    ListStatePeer::columnDrag(list).draggedColumn = 2;
    ASSERT_TRUE(list.updateDropPosition(75, 10));
    list.leaveDropTarget();
    EXPECT_EQ(host.arrowHides, 1);
    EXPECT_TRUE(list.dropColumn());
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(ColumnDrag, NoHeaderNoDropPosition)
{
    list.headerHeight = 0;
    ListStatePeer::columnDrag(list).draggedColumn = 0;
    EXPECT_FALSE(list.updateDropPosition(350, 0));
    EXPECT_TRUE(list.dropColumn());
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// A moved column keeps its index: the same cells, widths and total width, and the sort column.
TEST_F(ColumnDrag, MovedColumnKeepsItsIndexCellsAndSort)
{
    list.columns[2].width = 60;
    list.recomputeTotalWidth();
    list.sortIndex = 2;
    host.duringDrag = [&] {
        EXPECT_EQ(list.columnDragState().draggedColumn, 2);
        EXPECT_TRUE(list.updateDropPosition(75, 10));
        EXPECT_TRUE(list.dropColumn());
    };
    pressAndMove(2, 5, 0);
    ASSERT_EQ(host.drags, (std::vector<int32_t>{2}));
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 2, 1, 3, 4}));
    EXPECT_EQ(list.columns[1].width, 60);
    EXPECT_EQ(list.totalWidth, 460);
    EXPECT_EQ(list.sortIndex, 2);
    EXPECT_EQ(list.getItemText(1, list.columnIndexAt(1)), L"r1c2");
    EXPECT_EQ(list.columnPositionOf(1), 2);
}

TEST_F(ColumnDrag, TheDragEndsThePressAndHidesTheArrows)
{
    host.duringDrag = [&] { list.updateDropPosition(75, 10); };
    pressAndMove(2, 0, -5);
    EXPECT_EQ(host.drags, (std::vector<int32_t>{2}));
    EXPECT_EQ(list.headerState().pressedColumn, -1);
    EXPECT_EQ(list.columnDragState().draggedColumn, -1);
    EXPECT_FALSE(list.pressState().mouseCaptured);
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(host.arrowHides, 1) << "hidden once the drag is over";
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3, 4})) << "a drag without a drop";
    // A further move with the button still down (a drag cancelled by Esc) starts nothing.
    list.onMouseMove(LMK_LBUTTON, ListPoint{250, 80});
    EXPECT_FALSE(list.pressState().rubberBand);
    EXPECT_EQ(host.drags.size(), 1u);
    release();
    EXPECT_EQ(list.sortIndex, -1);
}

struct ThresholdCase {
    int32_t dx, dy;
    bool drags;
};

// A press moved 4 pixels is still a click and sorts on release; 5 pixels start the drag instead.
TEST_F(ColumnDrag, FourPixelsClickFivePixelsDrag)
{
    const ThresholdCase cases[] = {{4, 0, false}, {0, 4, false}, {-4, -4, false},
                                   {5, 0, true},  {-5, 0, true}, {0, 5, true}};
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        list.sortIndex = -1;
        host.drags.clear();
        pressAndMove(1, c.dx, c.dy);
        release();
        EXPECT_EQ(host.drags.size(), c.drags ? 1u : 0u);
        EXPECT_EQ(list.sortIndex, c.drags ? -1 : 1);
    }
}

// Without drag and drop the gesture ends at once: the press is over, nothing moves or sorts.
TEST_F(ColumnDrag, DragThatCannotStartEndsThePress)
{
    host.dragStarts = false;
    pressAndMove(3, 6, 0);
    EXPECT_EQ(host.drags, (std::vector<int32_t>{3}));
    EXPECT_EQ(list.headerState().pressedColumn, -1);
    EXPECT_EQ(list.columnDragState().draggedColumn, -1);
    release();
    EXPECT_EQ(list.sortIndex, -1);
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(ColumnDrag, AfterAMoveAHeaderClickSortsByTheSameColumn)
{
    host.duringDrag = [&] {
        list.updateDropPosition(490, 10);
        list.dropColumn();
    };
    pressAndMove(0, 5, 0);
    ASSERT_EQ(order(), (std::vector<int32_t>{1, 2, 3, 4, 0}));
    list.onLButtonDown(LMK_LBUTTON, ListPoint{450, 10});
    list.onLButtonUp(0, ListPoint{450, 10});
    EXPECT_EQ(list.sortIndex, 0);
}

struct EffectCase {
    bool accepted;
    int32_t keys;
    DropEffect allowed;
    DropEffect chosen;
    bool result;
};

TEST(ChooseDropEffect, ModifierKeysAgainstTheAllowedEffects)
{
    constexpr DropEffect copy = LDROPEFFECT_COPY, move = LDROPEFFECT_MOVE, link = LDROPEFFECT_LINK;
    constexpr int32_t shift = LMK_SHIFT, ctrl = LMK_CONTROL;
    const EffectCase cases[] = {
        {false, 0, move, 0, false},
        {true, 0, move, move, true},
        {true, shift, move, move, true},
        {true, ctrl, move, 0, false},
        {true, ctrl | shift, move, 0, false},
        {true, ctrl | shift, move | link, link, true},
        {true, ctrl, copy | move, copy, true},
        {true, 0, copy | move | link, copy, true},
        {true, 0, link | move, move, true},
        {true, 0, link, link, true},
        {true, 0, 0, 0, false},
        {true, LMK_LBUTTON, move, move, true},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.accepted << " keys " << c.keys << " allowed " << c.allowed);
        DropEffect effect = c.allowed;
        EXPECT_EQ(chooseDropEffect(c.accepted, c.keys, effect), c.result);
        EXPECT_EQ(effect, c.chosen);
    }
}

}  // namespace
