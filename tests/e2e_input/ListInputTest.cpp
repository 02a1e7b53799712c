// A list of this process under real input (SendInput through the X server): its parent records
// every notification, so the order in which a click reports its effects is seen as a parent sees
// it, together with the cell texts and the selection after each gesture.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "RealInput.h"
#include "listctrl/win/ListCtrl.h"

using namespace winlayer;
using namespace listctrl;

namespace {

constexpr int kListId = 1000;

struct Seen {
    int code, item, subItem;
    friend bool operator==(const Seen&, const Seen&) = default;
};
std::vector<Seen> seen;

LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* cell = reinterpret_cast<const NMLISTCELL*>(lParam);
        seen.push_back({static_cast<int>(cell->hdr.code), cell->item, cell->subItem});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window at a fixed place with one list over its client area, laid out as the tag
// editor's used tags: a 21-pixel three-state box column, names, values.
class ListUnderInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = parentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"InputTestParent";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
        parent = CreateWindowExW(0, L"InputTestParent", L"input", WS_POPUP | WS_VISIBLE, 100, 100,
                                 420, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(list.create(parent, RECT{0, 0, 420, 300}, kListId), nullptr);
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Used Tags", 150, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Values", 100, -1, false, CELL_TEXT, 0);
        const wchar_t* rows[][2] = {
            {L"-1", L"x"}, {L"1", L"m"}, {L"-1", L"z"}, {L"0", L"b"}, {L"0", L"k"}};
        for (const auto& row : rows) {
            int item = list.addItem(row[0], -1, 0, 0);
            list.setItemText(item, 1, row[1]);
        }
        list.cellFocus = true;
        SetForegroundWindow(parent);
        realinput::settle(300);
        rowHeight = list.rowHeight;
        ASSERT_GT(rowHeight, 0);
        seen.clear();
    }
    void TearDown() override
    {
        if (parent)
            DestroyWindow(parent);
        UnregisterClassW(L"InputTestParent", GetModuleHandleW(nullptr));
    }
    HWND listWindow() const { return GetDlgItem(parent, kListId); }
    realinput::ListOnScreen screen() const { return {listWindow(), rowHeight}; }
    std::vector<int> selected() const
    {
        return std::vector<int>(list.selection.begin(), list.selection.end());
    }
    // The inside of a row's 16 x 16 check-box glyph (x 3 .. 19 of the first column) as painted.
    std::vector<COLORREF> boxPixels(int row) const
    {
        WindowDC dc(listWindow());
        std::vector<COLORREF> pixels;
        const int glyphTop = rowHeight * (row + 1) + rowHeight / 2 - 8;
        for (int y = glyphTop + 3; y < glyphTop + 13; ++y)
            for (int x = 6; x < 16; ++x)
                pixels.push_back(GetPixel(dc.get(), x, y));
        return pixels;
    }

    HWND parent = nullptr;
    CListCtrl<int> list;
    int rowHeight = 0;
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
    list.cellFocus = false;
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
