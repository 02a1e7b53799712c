// Selection rules, check boxes and the mouse gestures of the list, driven by item numbers,
// positions, key states and client points.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/SelectHost.h"
#include "tests/support/ListStatePeer.h"

using namespace listctrl;

// Every member compiles for an instantiation of its own.
template class listctrl::CListImpl<listctrl::CListCtrlData<int>>;

namespace {

// Columns by position: 0 three-state box (21 px), 1 "Name" text (100 px), 2 two-state box (40 px),
// 3 "Value" edit (100 px). 30 rows named "item 0" .. "item 29", boxes "0".
class Selection : public ::testing::Test {
protected:
    // Each test starts from 30 rows with nothing recorded: the calls and timers that filling the
    // list may cause are cleared at the end, so a test can compare the host's whole record. Column
    // 3 gets no text, which is why an editor opened there is given an empty one.
    void SetUp() override
    {
        attachHost(list, host);
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
        list.addColumn(L"On", 40, -1, false, CELL_CHECKBOX, 0);
        list.addColumn(L"Value", 100, -1, false, CELL_EDIT, 0);
        for (int i = 0; i < 30; ++i) {
            list.addItem(L"0", -1, 0, 0);
            list.setItemText(i, 1, L"item " + std::to_wstring(i));
            list.setItemText(i, 2, L"0");
        }
        host.notifications.clear();
        host.timersSet.clear();
    }
    // Presses and releases at one point, so no drag can start. The button's own bit is set for the
    // press and absent from the release, since the button is already up by then; keyState carries
    // just the modifiers.
    void click(int32_t item, int32_t position, int32_t keyState = 0)
    {
        ListPoint point = cellPoint(list, item, position);
        list.onLButtonDown(keyState | LMK_LBUTTON, point);
        list.onLButtonUp(keyState, point);
    }
    // Drops item and column from the record, for tests where the order of the notifications is
    // what matters.
    std::vector<int32_t> codes() const
    {
        std::vector<int32_t> result;
        for (const NotifyCall& call : host.notifications)
            result.push_back(call.code);
        return result;
    }
    // Declared before the list, so it is destroyed after it; the list is tied to this host by
    // attachHost in SetUp.
    SelectHost host;
    TestList list;
};

TEST_F(Selection, SelectItemTable)
{
    constexpr int32_t none = 0, shift = LMK_SHIFT, ctrl = LMK_CONTROL;
    // Two rules run through the rows. The anchor moves to the clicked item, except that shift
    // keeps an existing one. The focus cell keeps its position while at most one item ends up
    // selected and becomes -1 with several: ctrl on 5 in {2, 5} leaves {2} and position 1, but in
    // {2, 5, 8} it leaves two items and -1. Removing an item, or choosing the one already selected
    // alone, sends no LN_SELCHANGED.
    struct Case {
        const char* name;
        std::set<int32_t> before;
        int32_t anchorBefore;
        int32_t keyState, item, position;
        std::vector<int32_t> after;
        int32_t anchor, focus, focusSub;
        bool notified;  // LN_SELCHANGED for the item with the focus cell's column index
    } cases[] = {
        {"plain on an unselected item", {4}, 4, none, 9, 1, {9}, 9, 9, 1, true},
        {"plain on the only selected item", {9}, 2, none, 9, 3, {9}, 9, 9, 3, false},
        {"plain on one of several", {2, 3, 4}, 2, none, 3, 1, {3}, 3, 3, 1, true},
        {"shift down from the anchor", {3}, 3, shift, 7, 1, {3, 4, 5, 6, 7}, 3, 7, -1, true},
        {"shift up from the anchor", {7}, 7, shift, 3, 1, {3, 4, 5, 6, 7}, 7, 3, -1, true},
        {"shift without an anchor", {}, -1, shift, 7, 1, {7}, 7, 7, 1, true},
        {"shift replaces other items", {12, 20}, 3, shift, 5, 1, {3, 4, 5}, 3, 5, -1, true},
        {"ctrl removes, one remains", {2, 5}, 2, ctrl, 5, 1, {2}, 5, 5, 1, false},
        {"ctrl removes, two remain", {2, 5, 8}, 2, ctrl, 5, 1, {2, 8}, 5, 5, -1, false},
        {"ctrl removes the last one", {5}, 5, ctrl, 5, 2, {}, 5, 5, 2, false},
        {"ctrl adds", {2}, 2, ctrl, 5, 1, {2, 5}, 5, 5, -1, true},
        {"ctrl adds to nothing", {}, -1, ctrl, 5, 3, {5}, 5, 5, 3, true},
        {"ctrl+shift acts as shift", {12}, 3, ctrl | shift, 7, 1, {3, 4, 5, 6, 7}, 3, 7, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one list, so every piece of state the call reads is set again here.
        // Focus starts at -1 so that the checks below prove the call itself moved it.
        list.selection = c.before;
        list.anchorItem = c.anchorBefore;
        list.focusItem = -1;
        list.focusSubItem = -1;
        host.notifications.clear();
        // The result says that the item exists, not that the selection changed: it is true for the
        // cases without a notification too.
        EXPECT_TRUE(list.selectItem(c.item, c.position, c.keyState));
        EXPECT_EQ(selected(list), c.after);
        EXPECT_EQ(list.anchorItem, c.anchor);
        EXPECT_EQ(list.focusItem, c.focus);
        EXPECT_EQ(list.focusSubItem, c.focusSub);
        std::vector<NotifyCall> expected;
        // A focus position of -1 is reported as column 0. Otherwise the position can stand for the
        // column index, because this test leaves the columns in the order they were added.
        if (c.notified)
            expected.push_back({c.item, c.focusSub == -1 ? 0 : c.focusSub, LN_SELCHANGED});
        EXPECT_EQ(host.notifications, expected);
    }
}

TEST_F(Selection, ItemsOutsideTheListChangeNothing)
{
    list.selection = {4};
    list.anchorItem = 4;
    list.focusItem = 4;
    // 30 is the first number past the 30 rows. With shift and anchor 4 it must be refused
    // outright; a range cut off at the last row would select 4 to 29.
    for (int32_t item : {-1, 30, 1000}) {
        EXPECT_FALSE(list.selectItem(item, 1, 0));
        EXPECT_FALSE(list.selectItem(item, 1, LMK_SHIFT));
    }
    EXPECT_EQ(selected(list), std::vector<int32_t>{4});
    EXPECT_EQ(list.anchorItem, 4);
    EXPECT_EQ(list.focusItem, 4);
    EXPECT_TRUE(host.notifications.empty());
}

// Positions and column indexes are equal until columns are moved, so without the swap a mix-up of
// the two would go unnoticed.
TEST_F(Selection, SelChangedCarriesTheColumnIndexOfTheFocusCell)
{
    std::swap(list.columns[1], list.columns[3]);  // position 1 now shows column index 3
    list.selectItem(6, 1, 0);
    ASSERT_EQ(host.notifications.size(), 1u);
    EXPECT_EQ(host.notifications[0], (NotifyCall{6, 3, LN_SELCHANGED}));
    EXPECT_EQ(list.focusSubItem, 1);  // the focus cell stays a position
}

TEST(CheckBoxes, ToggleCycles)
{
    // The start text is read as a number, up to the first character that does not fit. In a
    // three-state box a negative number counts as mixed, zero as clear and a positive one as
    // ticked, so "-7x" goes to "0" and "5" to "-1". In a two-state box a positive number goes to
    // "0" and anything else to "1", which covers "-1", "yes" and the empty text.
    struct Case {
        CellFormat format;
        const wchar_t* start;
        std::vector<std::wstring> clicks;
    } cases[] = {
        {CELL_CHECKBOX3, L"-1", {L"0", L"1", L"-1", L"0"}},
        {CELL_CHECKBOX3, L"0", {L"1", L"-1", L"0"}},
        {CELL_CHECKBOX3, L"5", {L"-1", L"0"}},
        {CELL_CHECKBOX3, L"-7x", {L"0"}},
        {CELL_CHECKBOX, L"1", {L"0", L"1", L"0"}},
        {CELL_CHECKBOX, L"-1", {L"1", L"0"}},
        {CELL_CHECKBOX, L"12", {L"0"}},
        {CELL_CHECKBOX, L"yes", {L"1"}},
        {CELL_CHECKBOX, L"", {L"1"}},
    };
    for (const Case& c : cases) {
        // The start texts are plain ASCII, so copying each wchar_t into a char keeps them readable
        // in the failure message.
        SCOPED_TRACE(testing::Message()
                     << "format " << c.format << " from \""
                     << std::string(c.start, c.start + std::wcslen(c.start)) << "\"");
        // No host is attached: toggling changes the cell text even without one.
        TestList list;
        list.addColumn(L"Box", 30, -1, true, c.format, 0);
        list.addItem(c.start, -1, 0, 0);
        // Each toggle starts from the text the previous one wrote, so an oddly written start value
        // is normalised by the first step and the cycle is regular from there.
        for (const std::wstring& next : c.clicks) {
            EXPECT_TRUE(list.toggleCheck(0, 0));
            EXPECT_EQ(list.getItemText(0, 0), next);
        }
    }
}

// Both cells hold "1", a valid box text, so the refusal must come from the column's format.
// Position 5 and item 3 lie outside the two columns and the one row.
TEST(CheckBoxes, OnlyCheckBoxCellsToggle)
{
    TestList list;
    list.addColumn(L"Name", 30, -1, false, CELL_TEXT, 0);
    list.addColumn(L"Link", 30, -1, false, CELL_LINK, 0);
    list.addItem(L"1", -1, 0, 0);
    list.setItemText(0, 1, L"1");
    EXPECT_FALSE(list.toggleCheck(0, 0));
    EXPECT_FALSE(list.toggleCheck(0, 1));
    EXPECT_FALSE(list.toggleCheck(0, 5));
    EXPECT_FALSE(list.toggleCheck(3, 0));
    EXPECT_EQ(list.getItemText(0, 0), L"1");
    EXPECT_EQ(list.getItemText(0, 1), L"1");
}

TEST_F(Selection, ClickOnACheckBoxOfAnUnselectedRow)
{
    list.setItemText(4, 0, L"-1");
    // One click does both jobs: it selects the row and toggles the box. The order is fixed as
    // selection, modification, click, so a handler of LN_MODIFIED already finds the row selected.
    click(4, 0);
    EXPECT_EQ(selected(list), std::vector<int32_t>{4});
    EXPECT_EQ(list.getItemText(4, 0), L"0");
    EXPECT_EQ(
        host.notifications,
        (std::vector<NotifyCall>{{4, 0, LN_SELCHANGED}, {4, 0, LN_MODIFIED}, {4, 0, LN_CLICK}}));
    // The row is repainted; then two more clicks finish the three-state cycle.
    EXPECT_FALSE(host.invalidatedRects.empty());
    click(4, 0);
    click(4, 0);
    EXPECT_EQ(list.getItemText(4, 0), L"-1");
    // LN_SELCHANGED appears once, since the second and third click hit the row that is already
    // selected alone.
    EXPECT_EQ(codes(), (std::vector<int32_t>{LN_SELCHANGED, LN_MODIFIED, LN_CLICK, LN_MODIFIED,
                                             LN_CLICK, LN_MODIFIED, LN_CLICK}));
}

TEST_F(Selection, AClickAnywhereInTheCellToggles)
{
    // Far right of the 40-pixel two-state cell, nowhere near the centred glyph.
    ListPoint point{list.columnLeft(2) + 38, 20 + 20 * 3 + 2};
    // x is 121 + 38 = 159, still left of the cell's edge at 161. y is 20 for the header plus three
    // rows of 20 plus 2, which gives 82, two pixels into row 3.
    list.onLButtonDown(LMK_LBUTTON, point);
    list.onLButtonUp(0, point);
    EXPECT_EQ(list.getItemText(3, 2), L"1");
}

TEST_F(Selection, DoubleClickOnATwoStateBoxLeavesItAsItWas)
{
    ListPoint point = cellPoint(list, 2, 2);
    list.onLButtonDown(LMK_LBUTTON, point);
    list.onLButtonUp(0, point);
    // The second press of a double click arrives as this call in place of onLButtonDown. It has to
    // toggle as well, taking the box from "0" to "1" and back, or quick clicking would lose every
    // other change.
    list.onLButtonDblClk(point);
    list.onLButtonUp(0, point);
    EXPECT_EQ(list.getItemText(2, 2), L"0");
    EXPECT_EQ(codes(), (std::vector<int32_t>{LN_SELCHANGED, LN_MODIFIED, LN_CLICK, LN_MODIFIED,
                                             LN_DBLCLICK, LN_CLICK}));
}

// A box set to a state (a context menu's tick, clear, mixed) changes as clicks would: the text a
// click gives, LN_MODIFIED and a repaint, and nothing at all when it already shows the state.
TEST_F(Selection, SetCheckAsClickedTellsWhatAClickTells)
{
    // The value is first fitted to the column: a two-state box has no mixed state, so -1 means "0"
    // there. That changes a "1" but leaves a "0" alone. Setting 1 on the text "5" counts as a
    // change because the stored text becomes "1". Position 1 is a text column and refuses.
    struct Case {
        int32_t position;
        const wchar_t* start;
        int32_t value;
        const wchar_t* after;
        bool changed;
    } cases[] = {
        {0, L"0", 1, L"1", true},
        {0, L"1", -1, L"-1", true},
        {0, L"-1", 0, L"0", true},
        {0, L"-1", -1, L"-1", false},
        {0, L"5", 1, L"1", true},
        {2, L"0", 1, L"1", true},
        {2, L"1", -1, L"0", true},
        {2, L"0", -1, L"0", false},
        {1, L"item 3", 1, L"item 3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " to " << c.value);
        list.setItemText(3, c.position, c.start);
        // Cleared after the start text is written, so that what is recorded from here on comes
        // from the call under test.
        host.notifications.clear();
        host.invalidatedRects.clear();
        EXPECT_EQ(list.setCheckAsClicked(3, c.position, c.value), c.changed);
        EXPECT_EQ(list.getItemText(3, c.position), c.after);
        const std::vector<NotifyCall> told{{3, c.position, LN_MODIFIED}};
        EXPECT_EQ(host.notifications, c.changed ? told : std::vector<NotifyCall>{});
        EXPECT_EQ(host.invalidatedRects.empty(), !c.changed);
    }
}

TEST(CheckBoxesReadOnly, NeverToggleByMouseOrSpace)
{
    // A list of its own, because no column of the fixture has CELLF_READONLY.
    TestList locked;
    SelectHost lockedHost;
    attachHost(locked, lockedHost);
    locked.addColumn(L"Locked", 40, -1, false, CELL_CHECKBOX, CELLF_READONLY);
    locked.addItem(L"1", -1, 0, 0);
    ListPoint point = cellPoint(locked, 0, 0);
    locked.onLButtonDown(LMK_LBUTTON, point);
    locked.onLButtonUp(0, point);
    // The click before it has selected and focused the row, so the space key has a cell to act on
    // and its refusal means something.
    locked.onKeyDown(0x20);
    // 0 differs from the stored "1", so a call that ignored the flag would show up in the text.
    EXPECT_FALSE(locked.setCheckAsClicked(0, 0, 0));
    EXPECT_EQ(locked.getItemText(0, 0), L"1");
    // Selecting the row may still notify; what must not appear is a modification.
    for (const NotifyCall& call : lockedHost.notifications)
        EXPECT_NE(call.code, LN_MODIFIED);
}

TEST_F(Selection, ReleaseOnOneOfSeveralSelectedItems)
{
    list.selection = {2, 3, 4};
    list.anchorItem = 2;
    ListPoint point = cellPoint(list, 3, 1);
    list.onLButtonDown(LMK_LBUTTON, point);
    EXPECT_EQ(selected(list), (std::vector<int32_t>{2, 3, 4}));  // the press waits
    EXPECT_TRUE(host.notifications.empty());
    // Until now the press could still have become a band. Released in place it counts as a plain
    // click, which reduces the selection to item 3 and reports that before LN_CLICK.
    list.onLButtonUp(0, point);
    EXPECT_EQ(selected(list), std::vector<int32_t>{3});
    EXPECT_EQ(host.notifications,
              (std::vector<NotifyCall>{{3, 1, LN_SELCHANGED}, {3, 1, LN_CLICK}}));
}

TEST_F(Selection, ReleaseWithCtrlKeepsTheOthers)
{
    list.selection = {2, 3, 4};
    list.anchorItem = 2;
    ListPoint point = cellPoint(list, 3, 1);
    // With ctrl the press acts immediately, so the release must not apply the rule for one of
    // several selected items, which would leave 3 selected alone. Taking an item out sends no
    // LN_SELCHANGED, hence the single LN_CLICK.
    list.onLButtonDown(LMK_LBUTTON | LMK_CONTROL, point);  // removes 3 at once
    list.onLButtonUp(LMK_CONTROL, point);
    EXPECT_EQ(selected(list), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(codes(), std::vector<int32_t>{LN_CLICK});
}

TEST_F(Selection, DragFromASelectedItemBecomesABandWithoutClick)
{
    // Item 2 is here to show that the band replaces the old selection: it lies outside rows 3 to 5
    // and is gone as soon as the band starts.
    list.selection = {2, 3, 4};
    ListPoint press = cellPoint(list, 3, 1);
    list.onLButtonDown(LMK_LBUTTON, press);
    list.onMouseMove(LMK_LBUTTON, ListPoint{press.x + 3, press.y + 3});  // 3 pixels: not yet
    EXPECT_FALSE(list.pressState().rubberBand);
    ListPoint end{press.x + 10, press.y + 40};  // into row 5
    list.onMouseMove(LMK_LBUTTON, end);
    EXPECT_TRUE(list.pressState().rubberBand);
    EXPECT_EQ(selected(list), (std::vector<int32_t>{3, 4, 5}));
    list.onLButtonUp(0, end);
    EXPECT_FALSE(list.pressState().rubberBand);
    EXPECT_EQ(selected(list), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(list.anchorItem, 3);
    EXPECT_EQ(list.focusItem, 5);
    EXPECT_EQ(list.focusSubItem, -1);
    // A band tells the host nothing, neither while it selects nor at the release, so a program
    // relying on LN_SELCHANGED does not hear of it.
    EXPECT_TRUE(host.notifications.empty());
}

TEST_F(Selection, NoBandWhileEditing)
{
    ListPoint press = cellPoint(list, 3, 1);
    list.onLButtonDown(LMK_LBUTTON, press);
    // Set through the peer, since the host opens no editor by default. The move that follows is
    // far beyond the click distance, so the editing flag is what holds the band back.
    ListStatePeer::edit(list).editing = true;
    list.onMouseMove(LMK_LBUTTON, ListPoint{press.x + 30, press.y + 30});
    EXPECT_FALSE(list.pressState().rubberBand);
}

// Band rectangles (content coordinates) and the rows they select.
TEST_F(Selection, BandSelectionTable)
{
    // A client y maps to row (y - 20) / 20, so 65 is row 2 and 105 is row 4. Rows past the last
    // are cut off: with 5 rows, y = 280 ends at row 4. The anchor is the topmost row and the focus
    // the lowest whichever way the mouse went. A band that touches no cell empties the selection.
    struct Case {
        const char* name;
        int32_t rows;
        ListPoint press, end;  // client points
        std::vector<int32_t> after;
        int32_t anchor, focus;
    } cases[] = {
        {"down over three rows", 30, {50, 65}, {120, 105}, {2, 3, 4}, 2, 4},
        {"up over three rows", 30, {50, 105}, {120, 65}, {2, 3, 4}, 2, 4},
        {"below the last item", 5, {50, 65}, {120, 280}, {2, 3, 4}, 2, 4},
        {"started below the last item", 5, {50, 250}, {120, 90}, {3, 4}, 3, 4},
        {"right of all columns", 30, {300, 50}, {280, 120}, {}, -1, -1},
        {"below the last item only", 5, {50, 200}, {120, 280}, {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList band;
        SelectHost bandHost;
        attachHost(band, bandHost);
        band.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
        band.addColumn(L"Value", 100, -1, false, CELL_TEXT, 0);
        for (int i = 0; i < c.rows; ++i)
            band.addItem(L"x", -1, 0, 0);
        // Rows 0 and 1 are in none of the expected results, so every case also proves that the old
        // selection is dropped.
        band.selection = {0, 1};
        band.anchorItem = 0;
        band.onLButtonDown(LMK_LBUTTON, c.press);
        // The press may already have selected a row and said so; what is checked is that the band
        // adds nothing to that.
        bandHost.notifications.clear();
        band.onMouseMove(LMK_LBUTTON, c.end);
        EXPECT_TRUE(band.pressState().rubberBand);
        EXPECT_EQ(selected(band), c.after);
        EXPECT_EQ(band.anchorItem, c.anchor);
        // With no row covered, the focus is left unchecked; the table's -1 then means "not
        // tested".
        if (c.focus != -1) {
            EXPECT_EQ(band.focusItem, c.focus);
        }
        EXPECT_EQ(bandHost.timersSet, std::vector<uint32_t>{TIMER_RUBBER_BAND});
        band.onLButtonUp(0, c.end);
        EXPECT_EQ(selected(band), c.after);
        EXPECT_TRUE(bandHost.notifications.empty());
    }
}

TEST_F(Selection, BandBelowTheWindowScrollsAndGrowsOnTheBandTimer)
{
    list.onLButtonDown(LMK_LBUTTON, ListPoint{50, 65});  // row 2
    host.now = 1000;
    // At scroll position 0 the pointer is over row (310 - 20) / 20 = 14, which is selected before
    // the view moves by one row.
    list.onMouseMove(LMK_LBUTTON, ListPoint{60, 310});  // below the 300-pixel client area
    EXPECT_EQ(list.vpos, 20);                           // one auto-scroll step at once
    EXPECT_EQ(selected(list).front(), 2);
    EXPECT_EQ(selected(list).back(), 14);  // selected before that step scrolled
    // A timer call brings no point, so the handler has to ask the host where the mouse is.
    host.mouse = ListPoint{60, 310};
    host.now = 1005;
    EXPECT_TRUE(list.onTimer(TIMER_RUBBER_BAND));
    EXPECT_EQ(list.vpos, 40);
    EXPECT_EQ(selected(list).front(), 2);
    // Here the scroll comes first: with vpos at 40 the pointer is over row (310 - 20 + 40) / 20 =
    // 16. Row 2 stays the first, because the pressed corner is kept in content coordinates and
    // scrolls along with the rows.
    EXPECT_EQ(selected(list).back(), 16);
    EXPECT_EQ(list.anchorItem, 2);
    list.onLButtonUp(0, ListPoint{60, 310});
    // A tick that arrives after the release must not extend the band: the timer ends up killed and
    // the 15 rows 2 to 16 stay selected.
    list.onTimer(TIMER_RUBBER_BAND);
    EXPECT_EQ(host.timersKilled.back(), TIMER_RUBBER_BAND);
    EXPECT_EQ(selected(list).size(), 15u);
}

TEST_F(Selection, BandRowsFollowTheScrollPosition)
{
    list.vpos = 200;  // row 10 at the top
    // Content coordinates include the 20-pixel header, which has to be taken off: (225 - 20) / 20
    // is row 10 and (265 - 20) / 20 is row 12. Without that the result would be 11 to 13.
    list.updateBandSelection(ListRect{10, 200 + 25, 60, 200 + 65});
    EXPECT_EQ(selected(list), (std::vector<int32_t>{10, 11, 12}));
}

TEST_F(Selection, PressOnEmptySpaceKeepsTheSelectionAndClicksWithNoItem)
{
    list.selection = {5, 6};
    list.anchorItem = 5;
    ListPoint point{350, 100};  // right of the columns (261 pixels wide)
    list.onLButtonDown(LMK_LBUTTON, point);
    // The selection survives but its anchor does not, so a following shift click selects just the
    // clicked item, as in the "shift without an anchor" case.
    EXPECT_EQ(list.anchorItem, -1);
    list.onLButtonUp(0, point);
    EXPECT_EQ(selected(list), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(host.notifications, (std::vector<NotifyCall>{{-1, 0, LN_CLICK}}));
    EXPECT_TRUE(host.focused);
    EXPECT_FALSE(host.captured);
}

TEST_F(Selection, HeaderPressSortsOnRelease)
{
    ListPoint point{list.columnLeft(1) + 40, 10};
    list.onLButtonDown(LMK_LBUTTON, point);
    // The press merely remembers the column and captures the mouse. Sorting waits for the release,
    // which also gives the capture back and still reports a click with item -1.
    EXPECT_EQ(list.headerState().pressedColumn, 1);
    EXPECT_TRUE(host.captured);
    EXPECT_EQ(list.sortIndex, -1);
    list.onLButtonUp(0, point);
    EXPECT_EQ(list.headerState().pressedColumn, -1);
    EXPECT_EQ(list.sortIndex, 1);
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(host.notifications, (std::vector<NotifyCall>{{-1, 0, LN_CLICK}}));
}

TEST_F(Selection, HeaderPressNeverStartsABand)
{
    ListPoint point{list.columnLeft(1) + 40, 10};
    list.onLButtonDown(LMK_LBUTTON, point);
    list.onMouseMove(LMK_LBUTTON, ListPoint{point.x + 4, point.y + 4});
    // This point lies over the rows and well beyond the click distance, so the remembered header
    // press is what prevents a band.
    list.onMouseMove(LMK_LBUTTON, ListPoint{point.x + 30, point.y + 90});
    EXPECT_FALSE(list.pressState().rubberBand);
    EXPECT_TRUE(list.selection.empty());
}

TEST_F(Selection, DividerPressStartsResizingNotSorting)
{
    int32_t divider = list.columnLeft(2) - 1;   // right edge of the "Name" column
    // Resizing measures in screen coordinates taken from the host, not in the client point of the
    // press. The offset of 500 keeps the two apart, so startX shows which one was used.
    host.mouse = ListPoint{divider + 500, 10};  // screen x
    list.onLButtonDown(LMK_LBUTTON, ListPoint{divider, 10});
    EXPECT_EQ(list.headerState().resizing, 1);
    EXPECT_EQ(list.headerState().resizeColumn, 1);
    EXPECT_EQ(list.headerState().startWidth, 100);
    EXPECT_EQ(list.headerState().startX, divider + 500);
    EXPECT_EQ(list.headerState().pressedColumn, -1);
    EXPECT_EQ(host.cursors, std::vector<ListCursor>{ListCursor::resize});
    // The pointer may leave the header during a resize; over the rows it must still not start a
    // band.
    list.onMouseMove(LMK_LBUTTON, ListPoint{divider - 30, 60});
    EXPECT_FALSE(list.pressState().rubberBand);
    // The release has to reset the whole resize state and must not fall through to sorting,
    // although it happens over a header cell.
    list.onLButtonUp(0, ListPoint{divider - 30, 10});
    EXPECT_EQ(list.headerState().resizing, 0);
    EXPECT_EQ(list.headerState().resizeColumn, -1);
    EXPECT_EQ(list.headerState().startWidth, 0);
    EXPECT_EQ(list.sortIndex, -1);
}

TEST_F(Selection, DividerOfAFixedColumnIsAHeaderPress)
{
    // x = 19 is two pixels from the column's right edge, close enough to count as the divider if
    // the column could be resized.
    list.onLButtonDown(LMK_LBUTTON, ListPoint{19, 10});  // inside the 21-pixel box column's zone
    EXPECT_EQ(list.headerState().resizing, 0);
    EXPECT_EQ(list.headerState().pressedColumn, 0);
}

TEST_F(Selection, RightButton)
{
    list.selection = {3, 4};
    list.anchorItem = 3;
    list.onRButtonDown(0, cellPoint(list, 4, 1));  // selected: the selection stays
    EXPECT_EQ(selected(list), (std::vector<int32_t>{3, 4}));
    list.onRButtonUp(cellPoint(list, 4, 1));
    list.onRButtonDown(0, cellPoint(list, 8, 1));  // unselected: selects it alone
    EXPECT_EQ(selected(list), std::vector<int32_t>{8});
    // The clearing happens on the release, with no press before it here. It sends LN_RCLICK with
    // item -1 but no LN_SELCHANGED.
    list.onRButtonUp(ListPoint{350, 100});  // empty space clears everything
    EXPECT_TRUE(list.selection.empty());
    EXPECT_EQ(list.focusItem, -1);
    EXPECT_EQ(list.focusSubItem, -1);
    EXPECT_EQ(list.anchorItem, -1);
    EXPECT_EQ(
        host.notifications,
        (std::vector<NotifyCall>{{4, 1, LN_RCLICK}, {8, 1, LN_SELCHANGED}, {-1, 0, LN_RCLICK}}));
}

TEST_F(Selection, LinkPress)
{
    TestList links;
    SelectHost linkHost;
    attachHost(links, linkHost);
    links.addColumn(L"Link", 100, -1, false, CELL_LINK, 0);
    links.addItem(L"https://example.org", -1, 0, 0);
    // A press is enough: the link is reported without waiting for the release, after the selection
    // it causes.
    links.onLButtonDown(LMK_LBUTTON, cellPoint(links, 0, 0));
    EXPECT_EQ(linkHost.cursors, std::vector<ListCursor>{ListCursor::link});
    EXPECT_EQ(linkHost.notifications,
              (std::vector<NotifyCall>{{0, 0, LN_SELCHANGED}, {0, 0, LN_LINKCLICK}}));
}

// The edit-start step after a selection.
TEST_F(Selection, VisibleEditableCellOpensItsEditorAtOnce)
{
    list.selectItem(5, 3, 0);
    ASSERT_EQ(host.editors.size(), 1u);
    const ListEditorRequest& request = host.editors[0];
    EXPECT_EQ(request.kind, ListEditorKind::edit);
    EXPECT_EQ(request.item, 5);
    EXPECT_EQ(request.position, 3);
    EXPECT_EQ(request.text, L"");
    // The rectangle is the cell in client coordinates: left 21 + 100 + 40 = 161, top 20 + 5 * 20 =
    // 120.
    EXPECT_EQ(request.rect, (ListRect{161, 120, 261, 140}));
    EXPECT_FALSE(list.editState().editing);  // the host opened nothing
    EXPECT_TRUE(host.timersSet.empty());
}

TEST_F(Selection, EditorOpensOnlyWithTheFocusAndForEditableCells)
{
    list.selectItem(5, 1, 0);  // a plain text cell
    list.selectItem(6, 0, 0);  // a check box
    EXPECT_TRUE(host.editors.empty());
    // Item 7 has an editable cell in view, so the missing keyboard focus is the one thing that
    // stops the request.
    host.focused = false;
    list.selectItem(7, 3, 0);
    EXPECT_TRUE(host.editors.empty());
    host.focused = true;
    host.editorOpens = true;
    list.selectItem(8, 3, 0);
    EXPECT_EQ(host.editors.size(), 1u);
    // The list counts as editing once the host has really opened an editor; the previous test
    // makes the same request and stays out of that state.
    EXPECT_TRUE(list.editState().editing);
}

TEST_F(Selection, HiddenCellWaitsForTheEditDelayTimer)
{
    // The client area holds (300 - 20) / 20 = 14 rows, 0 to 13. For a cell outside them the
    // request is put off to the timer.
    list.selectItem(20, 3, 0);  // below the 14 visible rows
    EXPECT_TRUE(host.editors.empty());
    EXPECT_EQ(host.timersSet, std::vector<uint32_t>{TIMER_EDIT_DELAY});
    list.setCellFocus(true);  // the timer opens the focus cell, which only cellFocus reports
    EXPECT_TRUE(list.onTimer(TIMER_EDIT_DELAY));
    EXPECT_EQ(host.timersKilled.back(), TIMER_EDIT_DELAY);
    ASSERT_EQ(host.editors.size(), 1u);
    EXPECT_EQ(host.editors[0].item, 20);
    // Rows 7 to 20 are exactly 14, so the list scrolls no further than it must to show the whole
    // cell.
    EXPECT_EQ(list.firstVisibleRow(), 7);  // scrolled so that item 20 is the last full row
}

}  // namespace
