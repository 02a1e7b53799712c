// A list of this process under real input (SendInput through the X server): its parent records
// every notification, so the order in which a click reports its effects is seen as a parent sees
// it, together with the cell texts and the selection after each gesture.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "tests/support/RealInput.h"
#include "listctrl/win/ListCtrl.h"
#include "tests/support/UsedTagsWindow.h"

using namespace listctrl;

namespace {

using Seen = support::Notified;
std::vector<Seen>& seen = support::UsedTagsWindow::notified();

// The used-tags list of support::UsedTagsWindow, in front, under the pointer and the keyboard.
class ListUnderInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(used.open());
        SetForegroundWindow(used.parent);
        realinput::settle(300);
        ASSERT_GT(list.rowHeight, 0);
        seen.clear();
    }
    void TearDown() override { used.close(); }
    realinput::ListOnScreen screen() const { return {used.window(), list.rowHeight}; }
    std::vector<int> selected() const
    {
        return std::vector<int>(list.selection.begin(), list.selection.end());
    }
    std::vector<COLORREF> boxPixels(int row) const { return used.boxPixels(row); }

    support::UsedTagsWindow used;
    CListCtrl<int>& list = used.list;
};

TEST_F(ListUnderInput, MixedBoxCyclesAndReportsSelectionBeforeChangeBeforeClick)
{
    // Rows 1, 2 and 3 show "1", "-1" and "0"; the clicked box must look like the row of its state.
    realinput::click(screen().box(0));
    EXPECT_EQ(list.getItemText(0, 0), L"0");
    EXPECT_EQ(boxPixels(0), boxPixels(3));
    EXPECT_NE(boxPixels(0), boxPixels(1));
    EXPECT_EQ(seen,
              (std::vector<Seen>{{LN_SELCHANGED, 0, 0}, {LN_MODIFIED, 0, 0}, {LN_CLICK, 0, 0}}));
    seen.clear();
    realinput::click(screen().box(0));
    EXPECT_EQ(list.getItemText(0, 0), L"1");
    EXPECT_EQ(boxPixels(0), boxPixels(1));
    realinput::click(screen().box(0));
    EXPECT_EQ(list.getItemText(0, 0), L"-1");
    EXPECT_EQ(boxPixels(0), boxPixels(2));
    EXPECT_NE(boxPixels(0), boxPixels(3));
    // The row was selected already: only the change and the click.
    EXPECT_EQ(seen,
              (std::vector<Seen>{
                  {LN_MODIFIED, 0, 0}, {LN_CLICK, 0, 0}, {LN_MODIFIED, 0, 0}, {LN_CLICK, 0, 0}}));
}

TEST_F(ListUnderInput, SpaceTogglesTheFocusedRowsBox)
{
    list.setCellFocus(false);
    realinput::click(screen().name(3));
    EXPECT_EQ(selected(), std::vector<int>{3});
    seen.clear();
    realinput::key(VK_SPACE);
    EXPECT_EQ(list.getItemText(3, 0), L"1");
    EXPECT_EQ(seen, (std::vector<Seen>{{LN_MODIFIED, 3, 0}}));
}

// The modifier goes down after the pointer has arrived: Wine takes the modifier state from the X
// pointer events, so a move after the key press would read it as released again.
void clickWith(WORD modifier, POINT screen)
{
    realinput::moveTo(screen);
    INPUT inputs[4]{};
    for (INPUT& input : inputs)
        input.type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = modifier;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].type = INPUT_MOUSE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    inputs[3].ki.wVk = modifier;
    inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, inputs, sizeof(INPUT));
    realinput::settle(GetDoubleClickTime() + 150);
}

TEST_F(ListUnderInput, ShiftAndCtrlClicks)
{
    realinput::click(screen().name(1));
    clickWith(VK_SHIFT, screen().name(3));
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.anchorItem, 1);
    clickWith(VK_CONTROL, screen().name(2));  // removes it without a notification
    clickWith(VK_CONTROL, screen().name(4));  // adds it
    EXPECT_EQ(selected(), (std::vector<int>{1, 3, 4}));
}

TEST_F(ListUnderInput, RubberBandSelectsWithoutAClick)
{
    POINT start = screen().cell(0, 200);
    POINT end = screen().cell(2, 230);
    realinput::moveTo(start);
    realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
    realinput::settle(60);
    for (int step = 1; step <= 4; ++step)
        realinput::moveTo(
            POINT{start.x + (end.x - start.x) * step / 4, start.y + (end.y - start.y) * step / 4});
    realinput::sendMouse(MOUSEEVENTF_LEFTUP);
    realinput::settle(200);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
    for (const Seen& s : seen)
        EXPECT_NE(s.code, LN_CLICK);
}

TEST_F(ListUnderInput, HeaderClickSortsAndClicksWithNoItem)
{
    list.selection = {0};
    realinput::click(screen().header(21 + 40));
    EXPECT_EQ(list.sortIndex, 1);
    EXPECT_EQ(list.getItemText(0, 1), L"b");
    EXPECT_TRUE(list.selection.empty());
    EXPECT_EQ(seen, (std::vector<Seen>{{LN_CLICK, -1, 0}}));
}

}  // namespace
