// Columns dragged by real mouse input (SendInput) under Wine: in the showcase and in the tag
// editor's used list a header item moves to where it is dropped, a drag onto the tag editor's other
// list is refused, and Esc ends a drag without a change. The drag runs in OLE's own loop on this
// thread, so the input comes from a second thread while this one pumps. The order is checked on
// the screen: the moved column's header and cells appear, pixel for pixel, at their new place.
// With PAINT_TEST_SHOTS set to a folder, the screen is kept there while the arrows are shown.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MainDlg.h"
#include "showcase/Showcase.h"
#include "tests/support/Canvas.h"
#include "tests/support/FixturePlatform.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/RealInput.h"
#include "listctrl/win/ListWindowParts.h"

using namespace listctrl;
using namespace tagstore;

namespace {

// Runs an input script on its own thread while this thread pumps its messages (and, once a drag
// starts, OLE's loop pumps them).
void runInput(const std::function<void()>& script)
{
    std::atomic<bool> done{false};
    std::thread input([&] {
        script();
        done = true;
    });
    while (!done)
        driver::pumpFor(20);
    input.join();
    driver::pumpFor(200);
}

void release() { realinput::sendMouse(MOUSEEVENTF_LEFTUP); }

// A rectangle of a window's client area as it is on the screen (null: of the whole screen).
std::unique_ptr<Canvas> capture(HWND window, const RECT& area)
{
    auto canvas = std::make_unique<Canvas>(area.right - area.left, area.bottom - area.top);
    winlayer::WindowDC source(window);
    BitBlt(canvas->dc(), 0, 0, canvas->width(), canvas->height(), source.get(), area.left, area.top,
           SRCCOPY);
    return canvas;
}

bool samePixels(const Canvas& a, const Canvas& b)
{
    return a.width() == b.width() && a.height() == b.height() &&
           a.sameAs(b, RECT{0, 0, a.width(), a.height()});
}

// The whole screen, kept as <name>.bmp when PAINT_TEST_SHOTS names a folder.
void keepScreen(const char* name)
{
    capture(nullptr, RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)})
        ->keep(name);
}

template <class List>
std::vector<int32_t> order(const List& list)
{
    std::vector<int32_t> indexes;
    for (const CellColumn& column : list.columns)
        indexes.push_back(column.index);
    return indexes;
}

// The strip a column covers in the client area: its header item and the rows from `fromRow` down.
template <class List>
RECT columnStrip(const List& list, int32_t position, int32_t fromRow, int32_t rows)
{
    ListRect item;
    EXPECT_TRUE(list.getHeaderItemRect(position, item));
    return RECT{item.left, list.headerHeight + fromRow * list.rowHeight, item.right,
                list.headerHeight + (fromRow + rows) * list.rowHeight};
}

template <class List>
RECT headerStrip(const List& list, int32_t position)
{
    ListRect item;
    EXPECT_TRUE(list.getHeaderItemRect(position, item));
    return RECT{item.left, 0, item.right, list.headerHeight};
}

// A point of a list's header in screen coordinates: x a fraction of the item's width.
template <class List>
POINT onHeader(const List& list, int32_t position, double across)
{
    ListRect item;
    EXPECT_TRUE(list.getHeaderItemRect(position, item));
    return realinput::onScreen(list.hwnd(), item.left + static_cast<int>(item.width() * across),
                               list.headerHeight / 2);
}

// Where the drop arrows stand (screen), and whether they were seen at all.
struct ArrowsSeen {
    bool shown = false;
    RECT place{};
};

ArrowsSeen arrowsOf(const CDropArrows& arrows)
{
    ArrowsSeen seen;
    seen.shown = IsWindowVisible(arrows.hwnd()) != FALSE;
    GetWindowRect(arrows.hwnd(), &seen.place);
    return seen;
}

class OleSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OleInitialize(nullptr); }
    static void TearDownTestSuite() { OleUninitialize(); }
};

// Outside the showcase window (1000 x 600 at the screen's top left), so nothing in it is hot.
constexpr POINT awayFromTheShowcase{1015, 700};

class ShowcaseDrag : public OleSession {
protected:
    void SetUp() override
    {
        ShowcaseOptions options;
        options.rows = 60;
        ASSERT_NE(window.createShowcase(options), nullptr);
        SetWindowPos(window.hwnd(), HWND_TOP, 0, 0, 1000, 600, SWP_SHOWWINDOW);
        SetForegroundWindow(window.hwnd());
        SetFocus(window.list.hwnd());
        driver::pumpFor(300);
        realinput::moveTo(awayFromTheShowcase);
        driver::pumpFor(200);
    }
    void TearDown() override
    {
        if (window.hwnd())
            window.destroyWindow();
        driver::pumpMessages();
    }
    RECT strip(int32_t position) const { return columnStrip(window.list, position, 6, 10); }

    CShowcaseWindow window;
};

// The count column, fourth, dropped on the left part of the name column: it stands third now, and
// its header (with the sort indicator of the name column staying where it was) and cells with it.
TEST_F(ShowcaseDrag, HeaderItemDraggedToANewPlace)
{
    ShowcaseList& list = window.list;
    const std::vector<int32_t> before = order(list);
    const auto moved = capture(list.hwnd(), strip(SHOW_COUNT));
    const auto name = capture(list.hwnd(), strip(SHOW_NAME));
    ASSERT_GT(moved->width(), 0);
    ArrowsSeen seen;
    const POINT start = onHeader(list, SHOW_COUNT, 0.5);
    const POINT target = onHeader(list, SHOW_NAME, 0.2);
    ListRect nameItem;
    EXPECT_TRUE(list.getHeaderItemRect(SHOW_NAME, nameItem));
    runInput([&] {
        realinput::pressAndGlide(start, target);
        seen = arrowsOf(list.dropArrows);
        keepScreen("showcase-arrows");
        release();
        realinput::settle(300);
    });
    std::vector<int32_t> expected = before;
    std::swap(expected[SHOW_NAME], expected[SHOW_COUNT]);
    EXPECT_EQ(order(list), expected);
    EXPECT_TRUE(seen.shown) << "arrows during the drag";
    const POINT boundary = realinput::onScreen(list.hwnd(), nameItem.left, list.headerHeight / 2);
    EXPECT_EQ(seen.place.left, boundary.x - 7);
    EXPECT_EQ(seen.place.top, boundary.y - list.dropArrows.height() / 2);
    EXPECT_FALSE(IsWindowVisible(list.dropArrows.hwnd())) << "hidden after the drop";
    EXPECT_EQ(list.sortIndex, SHOW_NAME) << "a drag never sorts";
    // Away from the header again, then the screen: the count column is third, the names fourth.
    realinput::moveTo(awayFromTheShowcase);
    driver::pumpFor(300);
    EXPECT_TRUE(samePixels(*capture(list.hwnd(), strip(SHOW_NAME)), *moved))
        << "count column now third";
    EXPECT_TRUE(samePixels(*capture(list.hwnd(), strip(SHOW_COUNT)), *name)) << "names now fourth";
}

TEST_F(ShowcaseDrag, EscEndsTheDragWithoutAChange)
{
    ShowcaseList& list = window.list;
    const std::vector<int32_t> before = order(list);
    const auto header = capture(list.hwnd(), headerStrip(list, SHOW_COUNT));
    ArrowsSeen during, afterEsc;
    const POINT start = onHeader(list, SHOW_COUNT, 0.5);
    const POINT target = onHeader(list, SHOW_NAME, 0.2);
    runInput([&] {
        realinput::pressAndGlide(start, target);
        during = arrowsOf(list.dropArrows);
        realinput::key(VK_ESCAPE);
        afterEsc = arrowsOf(list.dropArrows);
        realinput::moveTo(POINT{target.x - 5, target.y});
        release();
        realinput::settle(300);
    });
    EXPECT_TRUE(during.shown);
    EXPECT_FALSE(afterEsc.shown);
    EXPECT_EQ(order(list), before);
    EXPECT_EQ(list.sortIndex, SHOW_NAME);
    EXPECT_TRUE(list.sortAscending) << "the release after Esc does not sort";
    realinput::moveTo(awayFromTheShowcase);
    driver::pumpFor(300);
    EXPECT_TRUE(samePixels(*capture(list.hwnd(), headerStrip(list, SHOW_COUNT)), *header));
}

// The tag editor over two files: used tags "x" (on one), "m" (on both); free tag "w".
class TagEditorDrag : public OleSession {
protected:
    void SetUp() override
    {
        platform.exePath = dir / L"pelloran.exe";
        ASSERT_TRUE(fixture::writeBytes(dir / L"recent_tags.ini", "w\r\n"));
        platform.arguments = {dir.addFile(L"a.txt", "x:1 m", 133000000001234567ULL),
                              dir.addFile(L"b.txt", "m:2", 133100000007654321ULL)};
        store = std::make_unique<TagStore>(platform);
        dialog = std::make_unique<CMainDlg>(*store);
        ASSERT_NE(dialog->create(nullptr), nullptr);
        // Wide enough for every column of the used list.
        SetWindowPos(dialog->hwnd(), HWND_TOP, 20, 20, 700, 400, SWP_SHOWWINDOW);
        SetForegroundWindow(dialog->hwnd());
        driver::pumpFor(300);
        realinput::moveTo(realinput::onScreen(dialog->hwnd(), 5, 5));
        driver::pumpFor(200);
    }
    void TearDown() override
    {
        if (dialog && dialog->hwnd() != nullptr)
            dialog->destroyWindow();
        driver::pumpMessages();
    }

    fixture::TempDir dir;
    FixturePlatform platform;
    std::unique_ptr<TagStore> store;
    std::unique_ptr<CMainDlg> dialog;
};

// "Values" dropped on the left half of "Used Tags" stands second, and its cells with it.
TEST_F(TagEditorDrag, UsedListColumnMoves)
{
    TagListCtrl& used = dialog->usedList;
    ASSERT_EQ(used.getItemCount(), 2);
    const auto values = capture(used.hwnd(), columnStrip(used, 2, 0, 2));
    ArrowsSeen seen;
    const POINT start = onHeader(used, 2, 0.5);
    const POINT target = onHeader(used, 1, 0.25);
    runInput([&] {
        realinput::pressAndGlide(start, target);
        seen = arrowsOf(used.dropArrows);
        keepScreen("tag-editor-arrows");
        release();
        realinput::settle(300);
    });
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(order(used), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(used.sortIndex, -1);
    realinput::moveTo(realinput::onScreen(dialog->hwnd(), 5, 5));
    driver::pumpFor(300);
    EXPECT_TRUE(samePixels(*capture(used.hwnd(), columnStrip(used, 1, 0, 2)), *values));
    EXPECT_EQ(used.getItemText(0, used.columnIndexAt(1)), L"1") << "x's value where it stands";
}

// A header item of the used list dropped on the free list's header changes neither list; the
// free list never shows arrows for it, and the used list's arrows go when the pointer leaves it.
TEST_F(TagEditorDrag, DragOntoTheOtherListIsRefused)
{
    TagListCtrl& used = dialog->usedList;
    TagListCtrl& other = dialog->freeList;
    const auto freeHeader = capture(other.hwnd(), headerStrip(other, 1));
    ArrowsSeen usedOnTheWay, usedOverFree, freeOverFree;
    const POINT start = onHeader(used, 2, 0.5);
    const POINT onTheWay = onHeader(used, 1, 0.25);
    const POINT target = onHeader(other, 1, 0.75);
    runInput([&] {
        realinput::pressAndGlide(start, onTheWay);
        usedOnTheWay = arrowsOf(used.dropArrows);
        realinput::glide(onTheWay, target);
        usedOverFree = arrowsOf(used.dropArrows);
        freeOverFree = arrowsOf(other.dropArrows);
        release();
        realinput::settle(300);
    });
    EXPECT_TRUE(usedOnTheWay.shown);
    EXPECT_FALSE(usedOverFree.shown);
    EXPECT_FALSE(freeOverFree.shown);
    EXPECT_EQ(order(used), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(order(other), (std::vector<int32_t>{0, 1}));
    realinput::moveTo(realinput::onScreen(dialog->hwnd(), 5, 5));
    driver::pumpFor(300);
    EXPECT_TRUE(samePixels(*capture(other.hwnd(), headerStrip(other, 1)), *freeHeader));
}

}  // namespace
