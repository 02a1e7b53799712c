// Keyboard navigation in both focus modes, Space on check boxes, Ctrl+A and type-to-find.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/SelectHost.h"

using namespace listctrl;

namespace {

// Windows virtual-key codes, the form onKeyDown takes. The letter keys have the same codes as
// upper-case ASCII, so 0x41 and 0x42 further down are A and B.
constexpr uint32_t kTab = 0x09, kSpace = 0x20, kPrior = 0x21, kNext = 0x22, kEnd = 0x23,
                   kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;

// Four 150-pixel columns (600 pixels in a 400-pixel window): three-state box, name, two-state
// box, value. 30 rows; 14 fit in the window.
class Keys : public ::testing::Test {
protected:
    // Both box columns start at "0", so a toggled cell reads "1". The two text columns stay empty,
    // as these tests look only at positions and boxes. With 600 pixels of columns in a 400-pixel
    // window, hpos runs from 0 to 200.
    void SetUp() override
    {
        attachHost(list, host);
        list.addColumn(L"Box", 150, -1, false, CELL_CHECKBOX3, 0);
        list.addColumn(L"Name", 150, -1, false, CELL_TEXT, 0);
        list.addColumn(L"On", 150, -1, false, CELL_CHECKBOX, 0);
        list.addColumn(L"Value", 150, -1, false, CELL_TEXT, 0);
        for (int i = 0; i < 30; ++i) {
            list.addItem(L"0", -1, 0, 0);
            list.setItemText(i, 2, L"0");
        }
    }
    // Writes the selection state straight into the list instead of clicking, so no earlier press
    // or mouse state plays a part. The position is where the column stands on screen, not its
    // column index; -1 means a row without a focused cell. Notifications are cleared last, so a
    // test sees just those its own key presses cause.
    void focusOn(int32_t item, int32_t position)
    {
        list.selection = {item};
        list.anchorItem = item;
        list.focusItem = item;
        list.focusSubItem = position;
        host.notifications.clear();
    }
    // The list gets no modifiers with the key but asks the host for them, so they must be set
    // before onKeyDown. They are released afterwards, or the next press would still count as Ctrl
    // or Shift.
    void press(uint32_t key, bool ctrl = false, bool shift = false)
    {
        host.ctrl = ctrl;
        host.shift = shift;
        list.onKeyDown(key);
        host.ctrl = false;
        host.shift = false;
    }
    SelectHost host;
    TestList list;
};

// One key press per case, in cell focus or row focus. A page is 13 rows, one less than the 14 that
// fit: 5 goes to 18, 20 to 7, and 25 + 13 stops at the last row, 29. With cell focus, Left, Right
// and Tab move between cells and scroll just far enough: position 2 ends at 450, so hpos becomes
// 450 - 400 = 50. With row focus the arrows scroll 5 pixels, or 50 with Ctrl, kept within 0 and
// 200.
TEST_F(Keys, NavigationTable)
{
    struct Case {
        const char* name;
        bool cellFocus;
        uint32_t key;
        bool ctrl, shift;
        int32_t item, position, hpos;  // before: the single selected item with the focus; -1: none
        std::vector<int32_t> after;
        // A focusSub of -1 means the move dropped the focused cell: vertical moves do so with row
        // focus, and so does extending with Shift even with cell focus. Scrolling sideways with
        // row focus leaves the position as it was.
        int32_t focus, focusSub, hposAfter;
    } cases[] = {
        {"down", true, kDown, false, false, 5, 1, 0, {6}, 6, 1, 0},
        {"down, rows", false, kDown, false, false, 5, 1, 0, {6}, 6, -1, 0},
        {"up", true, kUp, false, false, 5, 1, 0, {4}, 4, 1, 0},
        {"up at the top", true, kUp, false, false, 0, 1, 0, {0}, 0, 1, 0},
        {"down at the bottom", false, kDown, false, false, 29, 1, 0, {29}, 29, -1, 0},
        {"down from nothing", true, kDown, false, false, -1, -1, 0, {0}, 0, -1, 0},
        {"up from nothing, rows", false, kUp, false, false, -1, -1, 0, {0}, 0, -1, 0},
        {"page down", true, kNext, false, false, 5, 1, 0, {18}, 18, 1, 0},
        {"page down near the end", false, kNext, false, false, 25, 1, 0, {29}, 29, -1, 0},
        {"page up", true, kPrior, false, false, 20, 1, 0, {7}, 7, 1, 0},
        {"page up near the top", false, kPrior, false, false, 5, 1, 0, {0}, 0, -1, 0},
        {"end", true, kEnd, false, false, 5, 1, 0, {29}, 29, 1, 0},
        {"home, rows", false, kHome, false, false, 20, 2, 0, {0}, 0, -1, 0},
        {"shift+down extends", true, kDown, false, true, 5, 1, 0, {5, 6}, 6, -1, 0},
        {"shift+end extends, rows",
         false,
         kEnd,
         false,
         true,
         25,
         1,
         0,
         {25, 26, 27, 28, 29},
         29,
         -1,
         0},
        {"ctrl+down moves the focus only", true, kDown, true, false, 5, 1, 0, {5}, 6, 1, 0},
        {"ctrl+home moves the focus only, rows", false, kHome, true, false, 5, 1, 0, {5}, 0, -1, 0},
        {"left", true, kLeft, false, false, 5, 1, 0, {5}, 5, 0, 0},
        {"left at the first column", true, kLeft, false, false, 5, 0, 0, {5}, 5, 0, 0},
        {"right, scrolling the cell into view", true, kRight, false, false, 5, 1, 0, {5}, 5, 2, 50},
        {"right into a column cut off", true, kRight, false, false, 5, 2, 0, {5}, 5, 3, 200},
        {"right at the last column", true, kRight, false, false, 5, 3, 200, {5}, 5, 3, 200},
        {"right scrolls, rows", false, kRight, false, false, 5, 1, 0, {5}, 5, 1, 5},
        {"ctrl+right scrolls more, rows", false, kRight, true, false, 5, 1, 0, {5}, 5, 1, 50},
        {"right at the end, rows", false, kRight, false, false, 5, 1, 200, {5}, 5, 1, 200},
        {"left scrolls, rows", false, kLeft, false, false, 5, 1, 120, {5}, 5, 1, 115},
        {"ctrl+left scrolls more, rows", false, kLeft, true, false, 5, 1, 120, {5}, 5, 1, 70},
        {"left at the start, rows", false, kLeft, false, false, 5, 1, 3, {5}, 5, 1, 0},
        {"tab", true, kTab, false, false, 5, 1, 0, {5}, 5, 2, 50},
        {"shift+tab", true, kTab, false, true, 5, 1, 0, {5}, 5, 0, 0},
        {"tab in the last column", true, kTab, false, false, 5, 3, 200, {5}, 5, 3, 200},
        {"ctrl+tab does nothing", true, kTab, true, false, 5, 1, 0, {5}, 5, 1, 0},
        {"tab re-selects, rows", false, kTab, false, false, 5, 1, 0, {5}, 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all cases, so focus mode and both scroll positions are set afresh
        // before each one. The assertion on hpos makes sure the case really starts where its row
        // says, as the expected scrolling is counted from there.
        list.setCellFocus(c.cellFocus);
        list.updateScrollBars(LSB_BOTH, -1, false);
        list.updateScrollBars(LSB_VERT, 0, false);
        list.updateScrollBars(LSB_HORZ, c.hpos, false);
        ASSERT_EQ(list.hpos, c.hpos);
        // Nothing selected needs its own branch, since focusOn(-1, ...) would put -1 into the
        // selection as if it were an item.
        if (c.item == -1) {
            list.selection.clear();
            list.anchorItem = list.focusItem = list.focusSubItem = -1;
        } else {
            focusOn(c.item, c.position);
        }
        press(c.key, c.ctrl, c.shift);
        EXPECT_EQ(selected(list), c.after);
        EXPECT_EQ(list.focusItem, c.focus);
        EXPECT_EQ(list.focusSubItem, c.focusSub);
        EXPECT_EQ(list.hpos, c.hposAfter);
    }
}

// Two pages from row 5 give 18 and then 31, held at 29. With 14 rows fitting, the last row is in
// view once row 30 - 14 = 16 is at the top.
TEST_F(Keys, MovesScrollTheFocusIntoView)
{
    focusOn(5, -1);
    press(kNext);
    press(kNext);
    EXPECT_EQ(list.focusItem, 29);
    EXPECT_EQ(list.firstVisibleRow(), 16);
    EXPECT_TRUE(list.isItemVisible(list.focusItem, -1, false));
    press(kHome);
    EXPECT_EQ(list.vpos, 0);
}

// The focus goes from 5 to 6 and then to 29 while the selection stays on 5. Since the selection
// does not change, the owner hears nothing.
TEST_F(Keys, CtrlMovesSendNothing)
{
    focusOn(5, 1);
    press(kDown, true);
    press(kEnd, true);
    EXPECT_TRUE(host.notifications.empty());
    EXPECT_EQ(list.focusItem, 29);
    EXPECT_EQ(selected(list), std::vector<int32_t>{5});
}

// Only the selection grows; anchor and focus stay, so a later Shift move still extends from row 5.
// An owner that follows notifications does not learn of this change.
TEST_F(Keys, CtrlASelectsEverythingSilently)
{
    focusOn(5, 1);
    press(0x41, true);
    EXPECT_EQ(list.selection.size(), 30u);
    EXPECT_EQ(list.anchorItem, 5);
    EXPECT_EQ(list.focusItem, 5);
    EXPECT_EQ(list.focusSubItem, 1);
    EXPECT_TRUE(host.notifications.empty());
}

// Every key goes through with no row to land on, in both modes, including plain letters, which
// take the type-to-find path. None may select a row or notify.
TEST_F(Keys, NoItemsNothingSelected)
{
    TestList empty;
    SelectHost emptyHost;
    attachHost(empty, emptyHost);
    empty.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
    for (bool cellFocus : {false, true}) {
        empty.setCellFocus(cellFocus);
        for (uint32_t key :
             {kDown, kUp, kNext, kPrior, kHome, kEnd, kTab, kLeft, kRight, kSpace, 0x41u, 0x42u})
            empty.onKeyDown(key);
    }
    EXPECT_TRUE(empty.selection.empty());
    EXPECT_TRUE(emptyHost.notifications.empty());
}

// With row focus the remembered cell position, here 2, has no say: the box toggled is the one in
// column index 0. The notification names the item and that column index.
TEST_F(Keys, SpaceWithRowFocusTogglesColumnIndexZero)
{
    list.setCellFocus(false);
    focusOn(7, 2);  // the two-state box was clicked last
    press(kSpace);
    EXPECT_EQ(list.getItemText(7, 0), L"1");
    EXPECT_EQ(list.getItemText(7, 2), L"0");
    EXPECT_EQ(host.notifications, (std::vector<NotifyCall>{{7, 0, LN_MODIFIED}}));
}

// With cell focus the focused cell decides. On the name cell Space does not fall back to the box
// in column 0. The second focusOn clears the notifications, so the closing check covers the second
// press alone.
TEST_F(Keys, SpaceWithCellFocusTogglesOnlyABoxCell)
{
    list.setCellFocus(true);
    focusOn(7, 2);
    press(kSpace);
    EXPECT_EQ(list.getItemText(7, 2), L"1");
    EXPECT_EQ(list.getItemText(7, 0), L"0");
    EXPECT_EQ(host.notifications, (std::vector<NotifyCall>{{7, 2, LN_MODIFIED}}));
    focusOn(7, 1);  // the name: no box, so Space is an ordinary key
    press(kSpace);
    EXPECT_EQ(list.getItemText(7, 0), L"0");
    EXPECT_TRUE(host.notifications.empty());
}

// The order of list.columns is the order on screen, while cell texts are kept by column index.
// After the swap the focus is at position 0, yet the text changed and the index notified are both
// 2; using the position directly would toggle the wrong box.
TEST_F(Keys, SpaceFollowsTheColumnIndexOfAMovedColumn)
{
    list.setCellFocus(true);
    std::swap(list.columns[0], list.columns[2]);  // position 0 shows the two-state box (index 2)
    focusOn(3, 0);
    press(kSpace);
    EXPECT_EQ(list.getItemText(3, 2), L"1");
    EXPECT_EQ(host.notifications, (std::vector<NotifyCall>{{3, 2, LN_MODIFIED}}));
}

// Type-to-find. Names by row: the search compares the sort column, else column index 0.
class TypeToFind : public ::testing::Test {
protected:
    // The box column comes first, so column index 0 holds "0" in every row and no letter matches
    // there. The names mix upper and lower case because sorting puts capitals first, while the
    // search ignores case.
    void SetUp() override
    {
        attachHost(list, host);
        host.now = 100000;
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX, 0);
        list.addColumn(L"Free Tags", 150, -1, false, CELL_TEXT, 0);
        for (const wchar_t* name : {L"apple", L"Banana", L"blue", L"cherry", L"bravo", L"Cider"}) {
            int32_t item = list.addItem(L"0", -1, 0, 0);
            list.setItemText(item, 1, name);
        }
    }
    // The clock moves before the key, so afterMs is the pause leading up to this letter. The
    // default of 100 continues a running search; 801 already counts as a pause, 512 does not.
    void type(wchar_t letter, uint32_t afterMs = 100)
    {
        host.now += afterMs;
        list.onKeyDown(static_cast<uint32_t>(letter));
    }
    // Sorting moves items to other rows, so the tests compare the name at the focus rather than a
    // row number. A row must have the focus.
    std::wstring focusName() const { return list.getItemText(list.focusItem, 1); }
    SelectHost host;
    TestList list;
};

// A letter without a match still records its text and time: 100000 + 100. After the sort the same
// letter searches the names instead, and the first match is row 0.
TEST_F(TypeToFind, ComparesColumnZeroUntilASort)
{
    type(L'B');
    EXPECT_TRUE(list.selection.empty());  // the box texts "0" begin with no letter
    EXPECT_EQ(list.keyboardState().searchText, L"B");
    EXPECT_EQ(list.keyboardState().searchTime, 100100u);
    list.sortColumn(1);  // "Banana", "Cider", "apple", "blue", "bravo", "cherry"
    type(L'B', 900);
    EXPECT_EQ(selected(list), std::vector<int32_t>{0});
    EXPECT_EQ(focusName(), L"Banana");
}

// Typing the same letter again steps on instead of building "BB". The matches are rows 0, 3 and 4,
// and after row 4 the search goes on from the top.
TEST_F(TypeToFind, RepeatedLetterStepsAndWraps)
{
    list.sortColumn(1);
    std::vector<std::wstring> found;
    for (int i = 0; i < 4; ++i) {
        type(L'B');
        found.push_back(focusName());
    }
    EXPECT_EQ(found, (std::vector<std::wstring>{L"Banana", L"blue", L"bravo", L"Banana"}));
    EXPECT_EQ(list.keyboardState().searchText, L"B");
}

// Where a search begins after a pause depends on the letter. From "blue" in row 3, a new letter C
// starts at the top and finds row 1; starting below the focus would have given "cherry" in row 5.
TEST_F(TypeToFind, PauseStartsANewSearch)
{
    list.sortColumn(1);
    type(L'B');
    type(L'B');  // "blue", item 3
    type(L'C', 900);
    EXPECT_EQ(focusName(), L"Cider");  // from item 0, not below the focus
    type(L'C', 900);
    EXPECT_EQ(focusName(), L"cherry");  // same first letter after a pause: below the focus
    type(L'C', 801);
    EXPECT_EQ(focusName(), L"Cider");  // wrapped
}

// A longer text is tried on the focused row first, and the focus moves only if that row no longer
// fits. "Banana" fails "BR", so row 4 is taken; "bravo" fits "BRA" and stays without a
// notification. The failing X is kept in the text too.
TEST_F(TypeToFind, TypingQuicklyNarrows)
{
    list.sortColumn(1);
    type(L'B');
    EXPECT_EQ(focusName(), L"Banana");
    type(L'R');
    EXPECT_EQ(list.keyboardState().searchText, L"BR");
    EXPECT_EQ(focusName(), L"bravo");
    host.notifications.clear();
    type(L'A');  // "bravo" still matches "BRA": nothing moves
    EXPECT_EQ(list.keyboardState().searchText, L"BRA");
    EXPECT_EQ(focusName(), L"bravo");
    EXPECT_TRUE(host.notifications.empty());
    EXPECT_EQ(list.keyboardState().searchTime, host.now);
    type(L'X');  // no match: nothing changes but the search state
    EXPECT_EQ(list.keyboardState().searchText, L"BRAX");
    EXPECT_EQ(focusName(), L"bravo");
}

// Sorting the same column again reverses it, so "bravo" is row 1 and "blue" row 2. The search goes
// by row order and cannot count on ascending names.
TEST_F(TypeToFind, WorksAfterAReversal)
{
    list.sortColumn(1);
    list.sortColumn(1);  // "cherry", "bravo", "blue", "apple", "Cider", "Banana"
    type(L'B');
    EXPECT_EQ(focusName(), L"bravo");
    type(L'B');
    EXPECT_EQ(focusName(), L"blue");
}

TEST_F(TypeToFind, OnlyUpperCaseLettersSearch)
{
    list.sortColumn(1);
    for (uint32_t key : {0x31u /* 1 */, 0x70u /* F1, read as 'p' */, 0x20u, 0x0Du, 0xBAu})
        list.onKeyDown(key);
    EXPECT_TRUE(list.selection.empty());
    // No name begins with "1" or "p", so an empty selection alone would not show that these keys
    // were ignored; the empty search text does.
    EXPECT_EQ(list.keyboardState().searchText, L"");
    host.ctrl = true;  // Ctrl with a letter is no search either
    list.onKeyDown(0x42);
    // "Banana" would match a plain B, so the selection staying empty shows that Ctrl kept the
    // search from running.
    EXPECT_TRUE(list.selection.empty());
}

// Text and time are recorded even with no rows to compare.
TEST_F(TypeToFind, EmptyListKeepsOnlyTheSearchState)
{
    TestList empty;
    SelectHost emptyHost;
    attachHost(empty, emptyHost);
    emptyHost.now = 5000;
    empty.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
    empty.onKeyDown(0x42);
    EXPECT_EQ(empty.keyboardState().searchText, L"B");
    EXPECT_EQ(empty.keyboardState().searchTime, 5000u);
    EXPECT_TRUE(empty.selection.empty());
    EXPECT_TRUE(emptyHost.notifications.empty());
}

// 0xFFFFFF00 + 0x200 wraps to 0x100 in 32 bits. Unsigned subtraction still gives the true
// distance, 0x100 - 0xFFFFFF00 = 0x200, whereas comparing the two times directly would put the
// second letter before the first.
TEST_F(TypeToFind, ClockWrapAroundCountsAsElapsed)
{
    list.sortColumn(1);
    host.now = 0xFFFFFF00u;
    type(L'B', 0);
    type(L'B', 0x200);  // the tick count wrapped, 512 ms later: still the same search
    EXPECT_EQ(focusName(), L"blue");
}

}  // namespace
