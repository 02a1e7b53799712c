// The real pelloran.exe under real input: the driver starts it on two fixture files, clicks check
// boxes in both lists, ticks a free tag with Space, sorts the used tags by a header click and
// presses OK, all through SendInput. The tag streams then show exactly the states clicked. A
// second run shows a cut-off name in full under the mouse, then fits and narrows its column; a
// column drag cancelled by Esc leaves the dialog open.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/support/RealInput.h"
#include "tests/support/Driver.h"
#include "tests/support/FixtureFiles.h"

namespace {

constexpr int usedListId = 1000;
constexpr int freeListId = 1001;

POINT centreOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST(ProgramInput, ClickedStatesReachTheStreams)
{
    fixture::TempDir dir;
    const std::wstring exe = dir / L"pelloran.exe";
    ASSERT_TRUE(CopyFileW(driver::windowsPath(PELLORAN_EXE).c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(fixture::writeBytes(dir / L"recent_tags.ini", "w\r\nv\r\nu\r\n"));
    const std::wstring a = dir.addFile(L"a.txt", "x m", 133000000001234567ULL);
    const std::wstring b = dir.addFile(L"b.txt", "m z", 133100000007654321ULL);

    driver::ProgramRun program(exe, {a, b});
    ASSERT_TRUE(program.started);
    HWND dialog = program.waitForDialog();
    ASSERT_NE(dialog, nullptr);
    realinput::settle(500);
    const int rowHeight = realinput::listRowHeight();
    ASSERT_GT(rowHeight, 6);
    realinput::ListOnScreen used{GetDlgItem(dialog, usedListId), rowHeight};
    realinput::ListOnScreen free{GetDlgItem(dialog, freeListId), rowHeight};
    ASSERT_NE(used.window, nullptr);
    ASSERT_NE(free.window, nullptr);

    // Used tags in catalogue order x (-1), m (1), z (-1); the header click sorts them m, x, z.
    realinput::click(used.header(21 + 40));
    realinput::click(used.box(1));  // x: -1 -> 0
    realinput::click(used.box(1));  // x: 0 -> 1
    realinput::click(used.box(1));  // x: 1 -> -1, each file keeps what it had
    realinput::click(used.box(2));  // z: -1 -> 0, off every file
    realinput::click(used.box(0));  // m: 1 -> -1
    realinput::click(used.box(0));  // m: -1 -> 0, off every file

    // Free tags w, v, u (all 0): v by its box, w by Space on its focused row, u ticked and cleared.
    realinput::click(free.box(1));
    realinput::click(free.name(0));
    realinput::key(VK_SPACE);
    realinput::click(free.box(2));
    realinput::click(free.box(2));

    realinput::click(centreOf(GetDlgItem(dialog, IDOK)));
    EXPECT_EQ(program.waitForExit(), 1u);
    // Mixed tags of the file in its own order, then every ticked tag in catalogue order.
    // Unsorted, the same clicks would have left x and m ticked on both files.
    EXPECT_EQ(fixture::readStream(a), "x w v");
    EXPECT_EQ(fixture::readStream(b), "w v");
}

POINT cursorNow()
{
    POINT p{};
    GetCursorPos(&p);
    return p;
}

// The program's visible title tip, if any (each list has one, a top-level popup of the program).
HWND shownTitleTip(DWORD process)
{
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, L"PelloranTitleTip", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(found, &owner);
        if (owner == process && IsWindowVisible(found))
            return found;
    }
    return nullptr;
}

TEST(ProgramInput, CutOffNameShowsInFullUntilItsColumnFitsAndNarrows)
{
    fixture::TempDir dir;
    const std::wstring exe = dir / L"pelloran.exe";
    ASSERT_TRUE(CopyFileW(driver::windowsPath(PELLORAN_EXE).c_str(), exe.c_str(), FALSE));
    const std::string name = "aTagNameMuchTooLongForTheNamesColumn";
    const std::wstring a = dir.addFile(L"a.txt", name + " short", 133000000001234567ULL);

    driver::ProgramRun program(exe, {a});
    ASSERT_TRUE(program.started);
    HWND dialog = program.waitForDialog();
    ASSERT_NE(dialog, nullptr);
    realinput::settle(500);
    const int rowHeight = realinput::listRowHeight();
    realinput::ListOnScreen used{GetDlgItem(dialog, usedListId), rowHeight};
    const DWORD pid = program.process.dwProcessId;

    // Over the long name: the tip lies over the text box, 4 pixels left of the text, with it all.
    realinput::moveTo(used.name(0));
    realinput::settle(300);
    HWND tip = shownTitleTip(pid);
    ASSERT_NE(tip, nullptr);
    RECT r{};
    GetWindowRect(tip, &r);
    const POINT textLeft = realinput::onScreen(used.window, 21 + 7, rowHeight);
    EXPECT_EQ(r.left, textLeft.x - 4);
    EXPECT_EQ(r.top, textLeft.y);
    EXPECT_EQ(r.bottom - r.top, rowHeight);
    EXPECT_GT(r.right, realinput::onScreen(used.window, 21 + 130, 0).x);
    wchar_t text[80] = {};
    GetWindowTextW(tip, text, 80);
    EXPECT_EQ(std::wstring(text), std::wstring(name.begin(), name.end()));
    realinput::moveTo(used.box(1));  // off the tip: it goes
    EXPECT_EQ(shownTitleTip(pid), nullptr);

    // Dragging the divider to 30 pixels cuts off even the short name.
    const POINT grab = used.header(21 + 130 - 2);
    realinput::moveTo(grab);
    const POINT start = cursorNow();
    realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
    realinput::settle(60);
    for (int step = 1; step <= 4; ++step)
        realinput::moveTo(POINT{grab.x - 100 * step / 4, grab.y});
    realinput::sendMouse(MOUSEEVENTF_LEFTUP);
    realinput::settle(200);
    const int narrowed = 130 + cursorNow().x - start.x;
    ASSERT_LT(narrowed, 40);
    const POINT shortName =
        realinput::onScreen(used.window, 21 + 12, rowHeight * 2 + rowHeight / 2);
    realinput::moveTo(shortName);
    realinput::settle(300);
    tip = shownTitleTip(pid);
    ASSERT_NE(tip, nullptr);
    GetWindowTextW(tip, text, 80);
    EXPECT_EQ(std::wstring(text), L"short");
    realinput::moveTo(used.box(0));

    // A double click on that divider fits the column to the long name: no tip for either.
    realinput::moveTo(used.header(21 + narrowed - 2));
    for (int i = 0; i < 2; ++i) {
        realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
        realinput::settle(20);
        realinput::sendMouse(MOUSEEVENTF_LEFTUP);
        realinput::settle(20);
    }
    realinput::settle(GetDoubleClickTime() + 150);
    realinput::moveTo(used.name(0));
    realinput::settle(300);
    EXPECT_EQ(shownTitleTip(pid), nullptr);
    realinput::moveTo(shortName);
    realinput::settle(300);
    EXPECT_EQ(shownTitleTip(pid), nullptr);

    realinput::key(VK_ESCAPE);
    EXPECT_EQ(program.waitForExit(), 2u);
    EXPECT_EQ(fixture::readStream(a), name + " short");
}

// Esc during a column drag ends the drag only: the dialog stays open (its own Esc would cancel
// it), and OK afterwards still writes what was clicked.
TEST(ProgramInput, EscDuringAColumnDragKeepsTheDialog)
{
    fixture::TempDir dir;
    const std::wstring exe = dir / L"pelloran.exe";
    ASSERT_TRUE(CopyFileW(driver::windowsPath(PELLORAN_EXE).c_str(), exe.c_str(), FALSE));
    const std::wstring a = dir.addFile(L"a.txt", "x", 133000000001234567ULL);

    driver::ProgramRun program(exe, {a});
    ASSERT_TRUE(program.started);
    HWND dialog = program.waitForDialog();
    ASSERT_NE(dialog, nullptr);
    realinput::settle(500);
    const int rowHeight = realinput::listRowHeight();
    realinput::ListOnScreen used{GetDlgItem(dialog, usedListId), rowHeight};

    // "Used Tags" held by its middle and taken over the left half of the check-box column.
    realinput::pressAndGlide(used.header(21 + 40), used.header(5));
    realinput::key(VK_ESCAPE);
    realinput::sendMouse(MOUSEEVENTF_LEFTUP);
    realinput::settle(500);
    EXPECT_TRUE(IsWindowVisible(dialog));

    realinput::click(used.box(0));  // x: 1 -> -1
    realinput::click(used.box(0));  // x: -1 -> 0, off the file
    realinput::click(centreOf(GetDlgItem(dialog, IDOK)));
    EXPECT_EQ(program.waitForExit(), 1u);
    EXPECT_EQ(fixture::readStream(a), "");
}

}  // namespace
