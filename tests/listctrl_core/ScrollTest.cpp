// Scroll ranges and clamps, scroll requests, the wheel, ensureVisible, smooth scrolling and the
// rubber band's automatic scrolling.
#include <gtest/gtest.h>

#include "tests/support/FakeHost.h"
#include "listctrl/ListCtrlData.h"
#include "tests/support/ListStatePeer.h"

using namespace listctrl;

namespace {

using List = CListCtrlData<int>;

// A 400 x 300 client area, rows and header 20 pixels high (14 full rows below the header).
class Scrolling : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.host = &host;
        list.rowHeight = list.headerHeight = 20;
    }
    void fill(std::initializer_list<int32_t> widths, int rows)
    {
        for (int32_t width : widths)
            list.addColumn(L"c", width, -1, false, CELL_TEXT, 0);
        for (int i = 0; i < rows; ++i)
            list.addItem(L"row", -1, 0, 0);
    }
    int smoothStarts() const { return static_cast<int>(host.imageSizes.size()); }
    FakeHost host;
    List list;
};

}  // namespace

TEST_F(Scrolling, ContentThatFitsNeverScrolls)
{
    fill({100, 100}, 5);
    EXPECT_FALSE(list.scrollState().hScrollShown);
    EXPECT_FALSE(list.scrollState().vScrollShown);
    for (int32_t request : {LSB_LINEDOWN, LSB_PAGEDOWN, LSB_BOTTOM})
        list.onVScroll(request);
    for (int32_t request : {LSB_LINERIGHT, LSB_PAGERIGHT, LSB_RIGHT})
        list.onHScroll(request);
    list.onMouseWheel(-360);
    EXPECT_EQ(list.vpos, 0);
    EXPECT_EQ(list.hpos, 0);
    EXPECT_EQ(host.scrollBarCalls.back().max, 0);
    EXPECT_EQ(smoothStarts(), 0);
}

TEST_F(Scrolling, RangesPagesAndClamps)
{
    fill({300, 300}, 100);
    // Vertical: maximum = H + n x rowHeight, page = client height - H.
    EXPECT_TRUE(list.scrollState().vScrollShown);
    list.onVScroll(LSB_BOTTOM);
    EXPECT_EQ(list.vpos, 2020 - 280 + 1);
    EXPECT_EQ(host.scrollBarCalls.back(), (ScrollBarCall{LSB_VERT, 2020, 280, 1741}));
    // Horizontal: maximum = totalWidth - 1, page = client width.
    EXPECT_TRUE(list.scrollState().hScrollShown);
    list.onHScroll(LSB_RIGHT);
    EXPECT_EQ(list.hpos, 599 - 400 + 1);
    EXPECT_EQ(host.scrollBarCalls.back(), (ScrollBarCall{LSB_HORZ, 599, 400, 200}));
    // A growing client area shrinks the range and moves the positions back.
    host.size = {700, 600};
    list.onSize();
    EXPECT_EQ(list.vpos, 2020 - 580 + 1);
    EXPECT_EQ(list.hpos, 0);
    EXPECT_FALSE(list.scrollState().hScrollShown);
}

TEST_F(Scrolling, HorizontalBarShowsOnlyWhenTheMaximumExceedsThePage)
{
    struct Case {
        int32_t totalWidth;
        bool shown;
        int32_t lastPos;
    } cases[] = {{400, false, 0}, {401, false, 0}, {402, true, 2}, {450, true, 50}};
    for (const Case& c : cases) {
        List one;
        FakeHost window;
        one.host = &window;
        one.rowHeight = one.headerHeight = 20;
        one.addColumn(L"c", c.totalWidth, -1, false, CELL_TEXT, 0);
        EXPECT_EQ(one.scrollState().hScrollShown != 0, c.shown) << c.totalWidth;
        one.onHScroll(LSB_RIGHT);
        EXPECT_EQ(one.hpos, c.lastPos) << c.totalWidth;
    }
}

TEST_F(Scrolling, ContentJustTallerThanTheClientShowsABlankOfUpToHPlusOne)
{
    fill({100}, 14);  // H + 14 x 20 = 300: fits exactly
    EXPECT_FALSE(list.scrollState().vScrollShown);
    list.addItem(L"row", -1, 0, 0);  // 320 > 300
    EXPECT_TRUE(list.scrollState().vScrollShown);
    list.onVScroll(LSB_BOTTOM);
    EXPECT_EQ(list.vpos, 41);
    // Rows 2 .. 14 are drawn from y = 20 to 280: 20 pixels of the 300 stay blank.
    EXPECT_EQ(list.firstVisibleRow(), 2);
}

TEST_F(Scrolling, OnlyChangedValuesReachTheHost)
{
    fill({300, 300}, 0);
    size_t before = host.scrollBarCalls.size();
    for (int i = 0; i < 50; ++i)
        list.addItem(L"row", -1, 0, 0);
    int horizontal = 0, vertical = 0;
    for (size_t i = before; i < host.scrollBarCalls.size(); ++i)
        (host.scrollBarCalls[i].bar == LSB_HORZ ? horizontal : vertical)++;
    EXPECT_EQ(horizontal, 0);
    EXPECT_EQ(vertical, 50 - 14);  // from the 15th row on, the maximum grows with every row
    before = host.scrollBarCalls.size();
    list.updateScrollBars(LSB_BOTH, -1, true);
    list.onSize();
    EXPECT_EQ(host.scrollBarCalls.size(), before);
}

TEST_F(Scrolling, AFailedScrollBarUpdateIsRetriedAndCountsAsHidden)
{
    host.scrollBarOk = false;
    fill({600}, 100);
    EXPECT_FALSE(list.scrollState().hScrollShown);
    EXPECT_FALSE(list.scrollState().vScrollShown);
    host.scrollBarOk = true;
    size_t before = host.scrollBarCalls.size();
    list.updateScrollBars(LSB_BOTH, -1, false);
    EXPECT_EQ(host.scrollBarCalls.size(), before + 2);
    EXPECT_TRUE(list.scrollState().hScrollShown);
    EXPECT_TRUE(list.scrollState().vScrollShown);
}

TEST_F(Scrolling, HorizontalRequests)
{
    fill({300, 300}, 3);
    host.trackPos[LSB_HORZ] = 150;
    struct Case {
        int32_t request, expected;
    } cases[] = {{LSB_LINELEFT, 95},   {LSB_LINERIGHT, 105},  {LSB_PAGELEFT, 0},
                 {LSB_PAGERIGHT, 200}, {LSB_THUMBTRACK, 150}, {LSB_THUMBPOSITION, 150},
                 {LSB_LEFT, 0},        {LSB_RIGHT, 200},      {LSB_ENDSCROLL, 100}};
    for (const Case& c : cases) {
        list.updateScrollBars(LSB_HORZ, 100, false);
        host.timersKilled.clear();
        list.onHScroll(c.request);
        EXPECT_EQ(list.hpos, c.expected) << c.request;
        EXPECT_EQ(host.timersKilled, std::vector<uint32_t>{TIMER_SMOOTH_SCROLL}) << c.request;
    }
    list.updateScrollBars(LSB_HORZ, 150, false);
    int invalidations = host.invalidations;
    list.onHScroll(LSB_THUMBTRACK);                    // the thumb where it is: nothing happens
    EXPECT_EQ(host.invalidations, invalidations + 1);  // only stopping the animation repaints
}

TEST_F(Scrolling, VerticalRequests)
{
    fill({300}, 100);
    host.trackPos[LSB_VERT] = 333;
    struct Case {
        int32_t request, expected;
        bool animated;
    } cases[] = {{LSB_LINEUP, 180, true},      {LSB_LINEDOWN, 220, true},
                 {LSB_PAGEUP, 0, true},        {LSB_PAGEDOWN, 480, true},
                 {LSB_TOP, 0, false},          {LSB_BOTTOM, 1741, false},
                 {LSB_THUMBTRACK, 333, false}, {LSB_THUMBPOSITION, 333, false}};
    for (const Case& c : cases) {
        list.updateScrollBars(LSB_VERT, 200, false);
        ListStatePeer::smoothScroll(list).gestureAnimated = false;
        int starts = smoothStarts();
        list.onVScroll(c.request);
        EXPECT_EQ(list.vpos, c.expected) << c.request;
        EXPECT_EQ(smoothStarts() - starts, c.animated ? 1 : 0) << c.request;
        EXPECT_EQ(list.smoothScrollState().gestureAnimated, c.animated) << c.request;
        list.stopSmoothScroll();
    }
}

TEST_F(Scrolling, OnlyTheFirstRequestOfAGestureAnimates)
{
    fill({300}, 100);
    list.onVScroll(LSB_LINEDOWN);
    EXPECT_TRUE(list.smoothScrollState().gestureAnimated);
    EXPECT_EQ(smoothStarts(), 1);
    list.onVScroll(LSB_LINEDOWN);  // arrow held: jumps
    list.onVScroll(LSB_PAGEDOWN);
    EXPECT_EQ(smoothStarts(), 1);
    EXPECT_EQ(list.vpos, 40 + 280);
    EXPECT_FALSE(list.smoothScrollState().scrollImage);
    list.onVScroll(LSB_ENDSCROLL);
    EXPECT_FALSE(list.smoothScrollState().gestureAnimated);
    list.onVScroll(LSB_LINEDOWN);
    EXPECT_EQ(smoothStarts(), 2);
}

TEST_F(Scrolling, LineDownOnTheLastPageDoesNotAnimate)
{
    fill({300}, 100);
    list.onVScroll(LSB_BOTTOM);
    list.onVScroll(LSB_LINEDOWN);
    EXPECT_EQ(list.vpos, 1741);
    EXPECT_EQ(smoothStarts(), 0);
    EXPECT_FALSE(list.smoothScrollState().gestureAnimated);
}

TEST_F(Scrolling, RequestsCloseTheEditorAndTheTitleTip)
{
    fill({300}, 100);
    ListStatePeer::edit(list).editing = true;
    ListStatePeer::hover(list).titleTipItem = 3;
    list.onVScroll(LSB_LINEDOWN);
    list.onHScroll(LSB_LINERIGHT);
    list.onMouseWheel(120);
    EXPECT_EQ(host.focusCalls, 3);
    EXPECT_EQ(host.titleTipHides, 3);
    EXPECT_EQ(list.hoverState().titleTipItem, -1);
}

TEST_F(Scrolling, Wheel)
{
    fill({300}, 100);
    struct Case {
        int32_t start, delta, lines, expected;
    } cases[] = {
        {100, 120, 3, 40}, {40, 120, 3, 0},   {0, -240, 3, 120},     {100, 60, 3, 100 - 20},
        {100, -1, 3, 100}, {100, 120, 1, 80}, {1741, -120, 3, 1741},
    };
    for (const Case& c : cases) {
        list.updateScrollBars(LSB_VERT, c.start, false);
        list.setWheelLines(c.lines);
        EXPECT_TRUE(list.onMouseWheel(c.delta));
        EXPECT_EQ(list.vpos, c.expected) << c.start << " " << c.delta;
    }
    EXPECT_EQ(smoothStarts(), 0);  // the wheel never animates
}

TEST_F(Scrolling, EnsureVisibleRows)
{
    fill({300}, 100);
    struct Case {
        int32_t clientHeight, vpos, item, expected;
    } cases[] = {
        {300, 0, 13, 0},   // fully visible: nothing
        {300, 0, 14, 20},  // just below: becomes the last fully visible row
        {310, 0, 14, 20},  // partly visible counts as not visible
        {300, 0, 50, 740},     {300, 200, 9, 180},   // above: becomes the first row
        {300, 200, 0, 0},      {30, 200, 50, 1000},  // not one row fits: the row goes to the top
        {300, 1741, 99, 1741},
    };
    for (const Case& c : cases) {
        host.size.y = c.clientHeight;
        list.updateScrollBars(LSB_VERT, c.vpos, false);
        EXPECT_TRUE(list.ensureVisible(c.item, -1));
        EXPECT_EQ(list.vpos, c.expected) << c.item;
        EXPECT_TRUE(list.isItemVisible(c.item, -1, c.clientHeight == 30)) << c.item;
    }
}

TEST_F(Scrolling, EnsureVisibleCellsInCellFocusMode)
{
    fill({150, 300, 500}, 100);  // total 950, client 400 wide: hpos up to 550
    list.setCellFocus(true);
    struct Case {
        int32_t hpos, position, expected;
    } cases[] = {
        {0, 0, 0},     {0, 1, 50},  // partly right of the view: just enough for its right edge
        {50, 2, 450},               // wider than the view: its left edge to the view's left
        {450, 0, 0},                // left of the view
        {120, 1, 120}, {100, 1, 100},
    };
    for (const Case& c : cases) {
        list.updateScrollBars(LSB_HORZ, c.hpos, false);
        EXPECT_TRUE(list.ensureVisible(3, c.position));
        EXPECT_EQ(list.hpos, c.expected) << c.hpos << " " << c.position;
    }
    EXPECT_FALSE(list.ensureVisible(3, 7));  // no such column
    list.setCellFocus(false);
    list.updateScrollBars(LSB_HORZ, 0, false);
    EXPECT_TRUE(list.ensureVisible(3, 2));  // rows only: the column does not matter
    EXPECT_EQ(list.hpos, 0);
}

TEST_F(Scrolling, SmoothScrollTailCounts)
{
    fill({300}, 100);
    struct Case {
        int32_t from, to, tail, step;
        bool down;
    } cases[] = {{0, 1, 4, 4, true},  {0, 3, 4, 14, true},   {0, 4, 4, 19, true},
                 {0, 5, 5, 19, true}, {10, 4, 6, 19, false}, {0, 7, 7, 19, true},
                 {0, 8, 8, 19, true}, {30, 10, 8, 49, false}};
    for (const Case& c : cases) {
        host.imageSizes.clear();
        EXPECT_TRUE(list.startSmoothScroll(c.from, c.to));
        EXPECT_EQ(list.smoothScrollState().smoothTail, c.tail) << c.from << "->" << c.to;
        EXPECT_EQ(list.smoothScrollState().smoothStep, c.step) << c.from << "->" << c.to;
        EXPECT_EQ(list.smoothScrollState().smoothDown, c.down);
        int32_t rows = std::abs(c.to - c.from);
        ASSERT_EQ(host.imageSizes.size(), 1u);
        EXPECT_EQ(host.imageSizes[0], (ListPoint{400, (14 + rows) * 20}));
        list.stopSmoothScroll();
    }
    EXPECT_FALSE(list.startSmoothScroll(5, 5));
}

TEST_F(Scrolling, OneRowEasesOutThroughTheGivenOffsets)
{
    fill({300}, 100);
    for (bool down : {true, false}) {
        host.blits.clear();
        host.timersKilled.clear();
        int releases = host.imageReleases;
        ASSERT_TRUE(down ? list.startSmoothScroll(3, 4) : list.startSmoothScroll(4, 3));
        EXPECT_EQ(host.timersSet.back(), TIMER_SMOOTH_SCROLL);
        std::vector<int32_t> offsets{list.smoothScrollState().smoothRemaining};
        while (list.smoothScrollState().scrollImage) {
            EXPECT_TRUE(list.onTimer(TIMER_SMOOTH_SCROLL));
            if (list.smoothScrollState().scrollImage)
                offsets.push_back(list.smoothScrollState().smoothRemaining);
        }
        EXPECT_EQ(offsets, (std::vector<int32_t>{16, 12, 8, 4, 3, 2, 1, 0}));
        ASSERT_EQ(host.blits.size(), 8u);
        for (size_t i = 0; i < offsets.size(); ++i) {
            // The picture holds rows from the lower number on; down, the view slides towards its end.
            EXPECT_EQ(host.blits[i].sourceY, down ? 20 - offsets[i] : offsets[i]);
            EXPECT_EQ(host.blits[i].destination, (ListRect{0, 20, 400, 300}));
        }
        EXPECT_EQ(host.timersKilled, std::vector<uint32_t>{TIMER_SMOOTH_SCROLL});
        EXPECT_EQ(host.imageReleases, releases + 1);
    }
}

TEST_F(Scrolling, ThePictureHoldsTheRowsFromTheLowerNumberOn)
{
    fill({300, 200}, 20);
    list.updateScrollBars(LSB_HORZ, 7, false);
    ASSERT_TRUE(list.startSmoothScroll(10, 2));  // 8 rows up; the picture is 22 rows tall
    ASSERT_EQ(host.imageRows.size(), 18u);       // rows 2 .. 19: the list ends first
    EXPECT_EQ(host.imageRows.front().first, 2);
    EXPECT_EQ(host.imageRows.front().second, (ListRect{-7, 0, 499, 20}));
    EXPECT_EQ(host.imageRows.back().second.top, 17 * 20);
    host.imageRows.clear();
    fill({}, 100);
    ASSERT_TRUE(list.startSmoothScroll(0, 1));  // 15 rows tall, 120 rows to draw from
    EXPECT_EQ(host.imageRows.size(), 15u);
}

TEST_F(Scrolling, NoPictureMeansNoAnimation)
{
    fill({300}, 100);
    host.scrollImageOk = false;
    list.onVScroll(LSB_LINEDOWN);
    EXPECT_EQ(list.vpos, 20);
    EXPECT_FALSE(list.smoothScrollState().gestureAnimated);
    EXPECT_FALSE(list.smoothScrollState().scrollImage);

    List windowless;  // no window at all: scrolling still keeps its state
    windowless.rowHeight = windowless.headerHeight = 20;
    windowless.addColumn(L"c", 100, -1, false, CELL_TEXT, 0);
    for (int i = 0; i < 50; ++i)
        windowless.addItem(L"r", -1, 0, 0);
    windowless.onVScroll(LSB_PAGEDOWN);
    windowless.onMouseWheel(-120);
    EXPECT_TRUE(windowless.ensureVisible(30, -1));
    EXPECT_FALSE(windowless.startSmoothScroll(0, 3));
    EXPECT_TRUE(windowless.onTimer(TIMER_RUBBER_BAND));
}

TEST_F(Scrolling, TinyRowsStillFinishTheAnimation)
{
    list.rowHeight = list.headerHeight = 5;
    fill({300}, 100);
    ASSERT_TRUE(list.startSmoothScroll(0, 1));
    int ticks = 0;
    while (list.smoothScrollState().scrollImage && ticks < 100) {
        list.onTimer(TIMER_SMOOTH_SCROLL);
        ++ticks;
    }
    EXPECT_FALSE(list.smoothScrollState().scrollImage);
}

TEST_F(Scrolling, SizeChangeStopsTheAnimationAndClosesTheEditor)
{
    fill({300}, 100);
    list.onVScroll(LSB_LINEDOWN);
    ASSERT_TRUE(list.smoothScrollState().scrollImage);
    ListStatePeer::edit(list).editing = true;
    list.onSize();
    EXPECT_FALSE(list.smoothScrollState().scrollImage);
    EXPECT_EQ(host.focusCalls, 1);
}

TEST_F(Scrolling, RubberBandAutoScrollStep)
{
    fill({300, 300}, 100);
    ListStatePeer::press(list).bandAnchor = {50, 300};
    struct Case {
        int32_t hpos, vpos, x, y;
        bool scrolled;
        ListRect band;
    } cases[] = {
        {100, 200, 60, 10, true, {0, 199, 0, 300}},   // above the rows: top = H + vpos - 1
        {100, 200, 60, 310, true, {0, 300, 0, 521}},  // below the window
        {100, 200, -5, 100, true, {50, 0, 94, 0}},    // left of the window, anchor further left
        {100, 200, 410, 100, true, {50, 0, 506, 0}},  // right of the window
        {100, 0, 60, 10, false, {0, 0, 0, 0}},        // at the top already
        {200, 200, 410, 100, false, {0, 0, 0, 0}},    // at the right end already
        {100, 200, 60, 100, false, {0, 0, 0, 0}},     // inside: nothing
    };
    for (const Case& c : cases) {
        list.updateScrollBars(LSB_HORZ, c.hpos, false);
        list.updateScrollBars(LSB_VERT, c.vpos, false);
        ListStatePeer::smoothScroll(list).gestureAnimated =
            true;  // as while the band scrolls: jumps
        ListStatePeer::press(list).bandRect = {};
        EXPECT_EQ(list.autoScrollStep(c.x, c.y), c.scrolled) << c.x << "," << c.y;
        EXPECT_EQ(list.pressState().bandRect, c.band) << c.x << "," << c.y;
    }
    // The anchor above the view while the band scrolls up (it was first dragged down past the
    // bottom): the band runs from the anchor down to the new top, not inside out.
    ListStatePeer::press(list).bandAnchor = {50, 100};
    list.updateScrollBars(LSB_VERT, 500, false);
    ListStatePeer::press(list).bandRect = {};
    EXPECT_TRUE(list.autoScrollStep(60, 10));
    EXPECT_EQ(list.pressState().bandRect, (ListRect{0, 100, 0, 20 + 480 - 1}));
}

TEST_F(Scrolling, RubberBandStepsAtMostEveryTenMilliseconds)
{
    fill({300}, 100);
    list.updateScrollBars(LSB_VERT, 400, false);
    ListStatePeer::smoothScroll(list).gestureAnimated = true;
    host.now = 10;
    EXPECT_FALSE(list.autoScrollIfDue(50, 5));
    host.now = 11;
    EXPECT_TRUE(list.autoScrollIfDue(50, 5));
    EXPECT_EQ(list.vpos, 380);
    host.now = 21;
    EXPECT_FALSE(list.autoScrollIfDue(50, 5));
    host.now = 30;
    EXPECT_FALSE(list.autoScrollIfDue(50, 100));  // did not scroll: the time stays
    EXPECT_EQ(list.pressState().lastAutoScrollTime, 11u);
    EXPECT_TRUE(list.autoScrollIfDue(50, 5));
}

TEST_F(Scrolling, RubberBandTimer)
{
    fill({300}, 100);
    list.updateScrollBars(LSB_VERT, 400, false);
    ListStatePeer::smoothScroll(list).gestureAnimated = true;
    ListStatePeer::press(list).rubberBand = true;
    host.mouse = {50, 350};
    EXPECT_TRUE(list.onTimer(TIMER_RUBBER_BAND));
    EXPECT_EQ(list.vpos, 420);
    ListStatePeer::press(list).rubberBand = false;
    EXPECT_TRUE(list.onTimer(TIMER_RUBBER_BAND));
    EXPECT_EQ(host.timersKilled.back(), TIMER_RUBBER_BAND);
    EXPECT_FALSE(list.onTimer(1000));
    EXPECT_FALSE(list.onTimer(1005));
}

// A jump without animation moves the rows the window shows, so only the new ones are painted;
// whatever the window shows that a move would carry wrongly (a running animation's picture, a
// rubber band) or that the move cannot reach (a jump of a whole view or more) repaints instead.
TEST_F(Scrolling, JumpsMoveTheShownRowsWhereTheyCan)
{
    fill({300}, 100);
    host.movesRows = true;
    struct Case {
        const char* name;
        int32_t request;
        bool band;
        bool midAnimation;
        int32_t moved;  // pixels, 0 for a repaint of the whole window
    } cases[] = {
        {"held line down", LSB_LINEDOWN, false, false, 20},
        {"held line up", LSB_LINEUP, false, false, -20},
        {"held page down", LSB_PAGEDOWN, false, false, 0},  // 280 pixels: a whole view
        {"thumb drag", LSB_THUMBTRACK, false, false, 40},
        {"rubber band", LSB_LINEDOWN, true, false, 0},
        {"during the animation", LSB_LINEDOWN, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.updateScrollBars(LSB_VERT, 400, false);
        ListStatePeer::smoothScroll(list).gestureAnimated = false;
        list.onVScroll(LSB_LINEDOWN);  // the gesture's first request animates
        if (!c.midAnimation)
            list.stopSmoothScroll();
        ListStatePeer::press(list).rubberBand = c.band;
        host.rowMoves.clear();
        host.trackPos[LSB_VERT] = list.vpos + 40;
        const int32_t before = list.vpos;
        const int invalidations = host.invalidations;
        list.onVScroll(c.request);
        EXPECT_NE(list.vpos, before);
        EXPECT_FALSE(list.smoothScrollState().scrollImage);
        if (c.moved == 0) {
            EXPECT_TRUE(host.rowMoves.empty());
            EXPECT_EQ(host.invalidations, invalidations + 1);
        } else {
            ASSERT_EQ(host.rowMoves.size(), 1u);
            EXPECT_EQ(host.rowMoves[0].first, (ListRect{0, 20, 400, 300}));
            EXPECT_EQ(host.rowMoves[0].second, c.moved);
            EXPECT_EQ(host.invalidations, invalidations);
        }
        ListStatePeer::press(list).rubberBand = false;
    }
    host.movesRows = false;  // a window that cannot move them repaints
    const int invalidations = host.invalidations;
    list.onVScroll(LSB_LINEDOWN);
    EXPECT_EQ(host.invalidations, invalidations + 1);
}

// The rows fully shown before an animation (14 of them, rows 20 .. 33 here) go from the window to
// the picture and only the others are rendered; a window showing a running animation's frame or a
// rubber band gives nothing, and neither does one that cannot vouch for what it shows.
TEST_F(Scrolling, ThePictureTakesTheShownRowsFromTheWindow)
{
    fill({300}, 100);
    host.copiesRows = true;
    struct Case {
        const char* name;
        int32_t from, to;
        bool band, running, refused;
        ListRect source;  // client coordinates; empty when nothing is copied
        int32_t destinationY;
    } cases[] = {
        {"one row down", 20, 21, false, false, false, {0, 20, 400, 300}, 0},
        {"three rows up", 20, 17, false, false, false, {0, 20, 400, 300}, 60},
        {"a jump past the view", 20, 40, false, false, false, {0, 20, 400, 300}, 0},
        {"rubber band", 20, 21, true, false, false, {}, 0},
        {"another animation on the screen", 20, 21, false, true, false, {}, 0},
        {"the window refuses", 20, 21, false, false, true, {0, 20, 400, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.stopSmoothScroll();
        list.updateScrollBars(LSB_VERT, c.from * 20, false);
        if (c.running) {
            ASSERT_TRUE(list.startSmoothScroll(c.from + 1, c.from));
        }
        ListStatePeer::press(list).rubberBand = c.band;
        host.copiesRows = !c.refused;
        host.rowCopies.clear();
        host.imageRows.clear();
        ASSERT_TRUE(list.startSmoothScroll(c.from, c.to));
        const int32_t rendered = 14 + std::abs(c.to - c.from);  // 14 rows in view, none partial
        if (c.source.isEmpty()) {
            EXPECT_TRUE(host.rowCopies.empty());
        } else {
            ASSERT_EQ(host.rowCopies.size(), 1u);
            EXPECT_EQ(host.rowCopies[0].first, c.source);
            EXPECT_EQ(host.rowCopies[0].second, c.destinationY);
        }
        const bool copied = !c.source.isEmpty() && !c.refused;
        EXPECT_EQ(list.smoothScrollState().smoothRowsCopied, copied ? 14 : 0);
        EXPECT_EQ(static_cast<int32_t>(host.imageRows.size()),
                  rendered - list.smoothScrollState().smoothRowsCopied);
        for (const auto& [item, row] : host.imageRows)
            EXPECT_TRUE(!copied || item < c.from || item >= c.from + 14) << item;
        ListStatePeer::press(list).rubberBand = false;
    }
}
