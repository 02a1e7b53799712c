// The real pelloran.exe under real input: the driver starts it on two fixture files, clicks check
// boxes in both lists, ticks a free tag with Space, sorts the used tags by a header click and
// presses OK, all through SendInput. The tag streams then show exactly the states clicked. A
// column drag cancelled by Esc leaves the dialog open.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "RealInput.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/FixtureFiles.h"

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
