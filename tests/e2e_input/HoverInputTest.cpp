// The showcase's list under real input (SendInput through the X server): a divider dragged and
// double-clicked, the title tip over a cut-off name, a click through the tip, a link that
// underlines under the mouse, the row tooltip, and the cursors that stay while the mouse rests.
// Pixels are read from the screen, so they show what the user sees. With PAINT_TEST_SHOTS set the
// screen captures are kept for looking at.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "tests/support/RealInput.h"
#include "listctrl/win/ListWindowParts.h"
#include "Showcase.h"
#include "tests/support/Canvas.h"

using namespace listctrl;

namespace {

// A copy of a screen rectangle; its (0, 0) is the rectangle's top-left.
struct ScreenShot {
    explicit ScreenShot(const RECT& r) : area(r), canvas(r.right - r.left, r.bottom - r.top)
    {
        winlayer::WindowDC screen(nullptr);
        BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), screen.get(), r.left, r.top,
               SRCCOPY);
    }
    COLORREF at(POINT screen) const { return canvas.at(screen.x - area.left, screen.y - area.top); }
    RECT area;
    Canvas canvas;
};

bool isDark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110; }

HCURSOR shownCursor()
{
    CURSORINFO info{};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);
    return info.hCursor;
}

POINT cursorNow()
{
    POINT p{};
    GetCursorPos(&p);
    return p;
}

class HoverInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        ShowcaseOptions options;
        options.rows = 200;
        ASSERT_NE(window.createShowcase(options), nullptr);
        ShowWindow(window.hwnd(), SW_SHOW);
        SetForegroundWindow(window.hwnd());
        SetFocus(list().hwnd());
        list().selection.clear();
        realinput::settle(400);
        ASSERT_GT(list().rowHeight, 0);
    }
    void TearDown() override
    {
        realinput::moveTo(POINT{1010, 760});
        if (window.hwnd())
            DestroyWindow(window.hwnd());
        realinput::settle(100);
    }
    ShowcaseList& list() { return window.list; }
    HWND listWindow() { return list().hwnd(); }
    // Screen point of a client point of the list.
    POINT at(int x, int y) { return realinput::onScreen(listWindow(), x, y); }
    int rowMiddle(int item)
    {
        return list().headerHeight + item * list().rowHeight + list().rowHeight / 2;
    }
    // Client x of the divider at the right edge of a column position, 2 pixels into the column.
    int dividerX(int position) { return list().columnLeft(position + 1) - list().hpos - 2; }
    POINT inCell(int item, int position, int dx)
    {
        return at(list().columnLeft(position) + dx, rowMiddle(item));
    }
    RECT clientOnScreen()
    {
        RECT r{};
        GetClientRect(listWindow(), &r);
        MapWindowPoints(listWindow(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void keep(const ScreenShot& shot, const char* name) const
    {
        shot.canvas.keep(std::string("hover_") + name);
    }
    bool tipShown() { return IsWindowVisible(list().titleTip.hwnd()) != FALSE; }

    CShowcaseWindow window;
};

TEST_F(HoverInput, DividerDragResizesWithTheResizeCursorStayingWhileTheMouseRests)
{
    realinput::moveTo(at(dividerX(SHOW_NAME), list().headerHeight / 2));
    realinput::settle(300);
    EXPECT_EQ(shownCursor(), list().resizeCursor.get());
    const POINT start = cursorNow();
    realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
    realinput::settle(60);
    for (int step = 1; step <= 4; ++step)
        realinput::moveTo(POINT{start.x - 20 * step, start.y + step});
    realinput::settle(200);
    EXPECT_EQ(list().getColumnWidth(SHOW_NAME), 220 + cursorNow().x - start.x);
    EXPECT_EQ(shownCursor(), list().resizeCursor.get());
    realinput::sendMouse(MOUSEEVENTF_LEFTUP);
    realinput::settle(200);
    EXPECT_EQ(list().headerState().resizing, 0);
    EXPECT_EQ(list().getColumnWidth(SHOW_NAME), 220 + cursorNow().x - start.x);
    EXPECT_EQ(list().sortIndex, SHOW_NAME);  // a resize is no click on the item
    keep(ScreenShot(clientOnScreen()), "dragged");
    realinput::moveTo(at(list().columnLeft(SHOW_NAME) + 40, list().headerHeight / 2));
    realinput::settle(300);
    EXPECT_NE(shownCursor(), list().resizeCursor.get());
}

// Scrolled to the right end, a divider held left of where shrinking began narrows its column on
// every tick of TIMER_COLUMN_RESIZE while the view stays at its end; back right of that point it
// stops.
TEST_F(HoverInput, HeldDividerAtTheRightEndKeepsShrinkingItsColumn)
{
    const int32_t last = SHOW_COLUMN_COUNT - 1;
    list().setColumnWidth(last, 300);
    SendMessageW(listWindow(), WM_HSCROLL, SB_RIGHT, 0);
    realinput::settle(100);
    const int32_t clientWidth = list().clientSize().x;
    ASSERT_EQ(list().hpos, list().totalWidth - clientWidth);

    realinput::moveTo(at(clientWidth - 3, list().headerHeight / 2));
    const POINT start = cursorNow();
    realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
    realinput::settle(60);
    realinput::moveTo(POINT{start.x - 6, start.y});
    realinput::moveTo(POINT{start.x - 12, start.y});  // 6 pixels left of where shrinking began
    const int32_t before = list().getColumnWidth(last);
    realinput::settle(400);
    const int32_t after = list().getColumnWidth(last);
    EXPECT_LE(after, before - 5 * 6);  // at least five ticks of 6 pixels
    EXPECT_EQ(list().hpos, list().totalWidth - clientWidth);

    realinput::moveTo(POINT{start.x, start.y});  // right of it: the plain drag again
    realinput::settle(100);
    const int32_t held = list().getColumnWidth(last);
    realinput::settle(200);
    EXPECT_EQ(list().getColumnWidth(last), held);
    EXPECT_EQ(list().headerState().autoShrinking, 0);
    realinput::sendMouse(MOUSEEVENTF_LEFTUP);
    realinput::settle(100);
    keep(ScreenShot(clientOnScreen()), "shrunk");
}

TEST_F(HoverInput, DoubleClickOnADividerFitsTheColumnToItsWidestName)
{
    int widest = 0;
    {
        winlayer::WindowDC dc(listWindow());
        winlayer::SelectObjectGuard select(dc.get(), list().resources.listFont.get());
        for (int item = -1; item < list().getItemCount(); ++item) {
            const std::wstring text =
                item < 0 ? std::wstring(L"Name") : list().getItemText(item, SHOW_NAME);
            SIZE size{};
            GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
    }
    ASSERT_GT(widest + 20, 220);  // the long descriptions do not fit now

    realinput::moveTo(at(dividerX(SHOW_NAME), list().headerHeight / 2));
    for (int i = 0; i < 2; ++i) {
        realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
        realinput::settle(20);
        realinput::sendMouse(MOUSEEVENTF_LEFTUP);
        realinput::settle(20);
    }
    realinput::settle(300);
    EXPECT_EQ(list().getColumnWidth(SHOW_NAME), widest + 20);
    EXPECT_EQ(list().headerState().resizing, 0);
    EXPECT_EQ(list().sortIndex, SHOW_NAME);
    EXPECT_TRUE(list().sortAscending);  // no sort: the presses were on the divider

    // A long name fits now: no tip over it.
    realinput::moveTo(inCell(5, SHOW_NAME, 40));
    realinput::settle(200);
    EXPECT_FALSE(tipShown());
    keep(ScreenShot(clientOnScreen()), "autosized");
}

TEST_F(HoverInput, TipLaysTheWholeNameOnTheSamePixelsAndGoesWhenTheMouseLeaves)
{
    ASSERT_NE(list().getItemText(5, SHOW_NAME).find(L"far too long"), std::wstring::npos);
    // The list's own painting of the cut-off name, before any tip covers it.
    realinput::moveTo(inCell(4, SHOW_COUNT, 20));
    realinput::settle(200);
    const RECT client = clientOnScreen();
    const ScreenShot before(client);

    realinput::moveTo(inCell(5, SHOW_NAME, 60));
    realinput::settle(300);
    ASSERT_TRUE(tipShown());
    RECT tip{};
    GetWindowRect(list().titleTip.hwnd(), &tip);
    ListRect cell;
    ASSERT_TRUE(list().getCellRect(5, SHOW_NAME, cell));
    const POINT textOrigin = at(cell.left + 7, cell.top);
    EXPECT_EQ(tip.left, textOrigin.x - 4);
    EXPECT_EQ(tip.top, textOrigin.y);
    EXPECT_EQ(tip.bottom - tip.top, list().rowHeight);
    EXPECT_EQ(tip.right - tip.left, list().titleTip.measure(list().getItemText(5, SHOW_NAME)) + 11);
    const ScreenShot over(client);
    keep(over, "tip");

    // Up to where the ellipsis begins, the tip's letters cover the painted letters exactly.
    int dark = 0;
    int differ = 0;
    for (int x = textOrigin.x; x < textOrigin.x + 120; ++x) {
        for (int y = tip.top + 2; y < tip.bottom - 2; ++y) {
            const bool painted = isDark(before.at(POINT{x, y}));
            dark += painted;
            differ += painted != isDark(over.at(POINT{x, y}));
        }
    }
    EXPECT_GT(dark, 100);
    EXPECT_LE(differ, dark / 50);
    // Beyond the cell the tip goes on with the rest of the text.
    int beyond = 0;
    for (int x = at(cell.right, 0).x + 2; x < tip.right - 7; ++x)
        for (int y = tip.top + 2; y < tip.bottom - 2; ++y)
            beyond += isDark(over.at(POINT{x, y}));
    EXPECT_GT(beyond, 20);

    realinput::moveTo(POINT{tip.right + 30, tip.bottom + 2 * list().rowHeight});
    realinput::settle(200);
    EXPECT_FALSE(tipShown());
    // Off the tip but within the cell (its left margin), and back: the tip stays away until the
    // mouse has been over another cell.
    realinput::moveTo(inCell(12, SHOW_NAME, 60));
    realinput::settle(200);
    ASSERT_TRUE(tipShown());
    realinput::moveTo(inCell(12, SHOW_NAME, 1));
    realinput::settle(200);
    EXPECT_FALSE(tipShown());
    realinput::moveTo(inCell(12, SHOW_NAME, 60));
    realinput::settle(200);
    EXPECT_FALSE(tipShown());
    realinput::moveTo(inCell(12, SHOW_COUNT, 20));
    realinput::moveTo(inCell(12, SHOW_NAME, 60));
    realinput::settle(200);
    EXPECT_TRUE(tipShown());
}

TEST_F(HoverInput, ClickOnTheTipSelectsTheRowBeneath)
{
    realinput::moveTo(inCell(12, SHOW_NAME, 60));
    realinput::settle(200);
    ASSERT_TRUE(tipShown());
    realinput::click(inCell(12, SHOW_NAME, 60));
    EXPECT_EQ(std::vector<int32_t>(list().selection.begin(), list().selection.end()),
              std::vector<int32_t>{12});
    EXPECT_EQ(list().focusSubItem, SHOW_NAME);
}

TEST_F(HoverInput, LinkUnderlinesUnderTheMouseWithTheLinkCursorAndNotAfter)
{
    ListRect cell;
    ASSERT_TRUE(list().getCellRect(3, SHOW_LINK, cell));
    RECT box = toRect(cell);
    MapWindowPoints(listWindow(), nullptr, reinterpret_cast<POINT*>(&box), 2);
    const COLORREF link = toColorRef(list().colours.linkColour);
    // The longest run of link-coloured pixels on one line of the cell: the underline is long.
    auto longestLinkRun = [&] {
        const ScreenShot shot(box);
        int longest = 0;
        for (int y = 0; y < shot.canvas.height(); ++y) {
            int run = 0;
            for (int x = 0; x < shot.canvas.width(); ++x) {
                run = shot.canvas.at(x, y) == link ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    };
    EXPECT_EQ(longestLinkRun(), 0);
    realinput::moveTo(inCell(3, SHOW_LINK, 30));
    realinput::settle(300);
    EXPECT_GT(longestLinkRun(), 30);
    EXPECT_EQ(shownCursor(), list().linkCursor.get());
    keep(ScreenShot(clientOnScreen()), "link");
    realinput::moveTo(inCell(3, SHOW_CENTRED, 30));
    realinput::settle(300);
    EXPECT_EQ(longestLinkRun(), 0);
    EXPECT_NE(shownCursor(), list().linkCursor.get());
}

TEST_F(HoverInput, HeaderItemUnderTheMouseShowsHotUntilTheMouseLeavesTheWindow)
{
    ASSERT_TRUE(list().resources.themed());
    ListRect item;
    ASSERT_TRUE(list().getHeaderItemRect(SHOW_COUNT, item));
    RECT r = toRect(item);
    MapWindowPoints(listWindow(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    // The item's face, away from its title.
    const RECT face{r.left + 2, r.top + 1, r.left + 12, r.bottom - 1};
    realinput::moveTo(inCell(3, SHOW_COUNT, 20));
    realinput::settle(200);
    const ScreenShot normal(face);
    realinput::moveTo(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    realinput::settle(200);
    EXPECT_EQ(list().headerState().hotHeaderColumn, SHOW_COUNT);
    const ScreenShot hot(face);
    EXPECT_FALSE(hot.canvas.sameAs(normal.canvas, RECT{0, 0, 10, r.bottom - r.top - 2}));
    realinput::moveTo(POINT{1010, 760});  // out of the window
    realinput::settle(300);
    EXPECT_EQ(list().headerState().hotHeaderColumn, -1);
    EXPECT_TRUE(
        ScreenShot(face).canvas.sameAs(normal.canvas, RECT{0, 0, 10, r.bottom - r.top - 2}));
}

BOOL CALLBACK findShownToolTip(HWND window, LPARAM found)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == TOOLTIPS_CLASSW && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

TEST_F(HoverInput, RowToolTipShowsTheRowsTextAfterTheMouseRests)
{
    realinput::moveTo(inCell(7, SHOW_COUNT, 20));  // row 8: "Row 8 of the showcase"
    realinput::moveTo(inCell(7, SHOW_COUNT, 22));
    HWND shown = nullptr;
    for (int i = 0; i < 40 && shown == nullptr; ++i) {
        realinput::settle(100);
        EnumThreadWindows(GetCurrentThreadId(), findShownToolTip, reinterpret_cast<LPARAM>(&shown));
    }
    ASSERT_EQ(shown, list().toolTip.window());
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    wchar_t text[80] = {};
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(shown, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.uId, kRowToolId);
    EXPECT_EQ(std::wstring(text), L"Row 8 of the showcase\nits tooltip text");
    RECT around{};
    GetWindowRect(shown, &around);
    InflateRect(&around, 60, 60);
    keep(ScreenShot(around), "row_tooltip");
    realinput::moveTo(inCell(8, SHOW_COUNT, 20));  // a row without a text
    realinput::settle(300);
    EXPECT_FALSE(IsWindowVisible(list().toolTip.window()));
}

}  // namespace
