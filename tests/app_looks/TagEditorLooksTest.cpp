// The tag editor's lists as the user sees them, in the themed and in the classic look: the real
// dialog in this process over fixture files, read back from the screen at the rectangles the list's
// own geometry gives. The check boxes are compared with the grids their images are drawn from, so
// the expected pixels do not come from the drawing code under test. Each look leaves screenshots of
// the whole display (taken with ImageMagick's import) in the build tree.

#include "MainDlg.h"
#include "tests/support/FixturePlatform.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/RealInput.h"
#include "tests/support/Canvas.h"
#include "tests/support/GridImage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

using namespace listctrl;
using namespace tagstore;

namespace {

using gridimage::GridImage;

GridImage grid(const char* name)
{
    return gridimage::readGrid(std::string(PELLORAN_IMAGE_GRIDS "/") + name);
}

std::uint32_t rgbOf(COLORREF c)
{
    return (std::uint32_t(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The picture at the glyph rectangle against the grid laid over the ground colour: transparent grid
// pixels must show the ground, the others exactly their colour. Reports the first mismatch.
testing::AssertionResult showsGrid(const Canvas& canvas, const RECT& glyph, const GridImage& image,
                                   COLORREF ground)
{
    if (image.width == 0)
        return testing::AssertionFailure() << "grid missing or malformed";
    if (glyph.right - glyph.left != image.width || glyph.bottom - glyph.top != image.height)
        return testing::AssertionFailure() << "glyph rectangle is " << glyph.right - glyph.left
                                           << " x " << glyph.bottom - glyph.top;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t want =
                image.at(x, y) == gridimage::kTransparent ? rgbOf(ground) : image.at(x, y);
            const std::uint32_t got = rgbOf(canvas.at(glyph.left + x, glyph.top + y));
            if (got != want)
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is "
                                                   << std::hex << got << ", expected " << want;
        }
    return testing::AssertionSuccess();
}

// The list's client area as the display shows it.
void readScreen(const TagListCtrl& list, Canvas& canvas)
{
    POINT origin{0, 0};
    ClientToScreen(list.hwnd(), &origin);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
}

// The whole display saved by ImageMagick as <build dir>/<name>.png; false when import fails.
bool saveScreenshot(const std::string& name)
{
    char display[64] = {};
    const DWORD length = GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    if (length == 0 || length >= sizeof display)
        return false;
    const std::string shot = std::string(PELLORAN_LOOKS_SHOTS "/") + name + ".png";
    std::wstring command = L"/usr/bin/import -display " + std::wstring(display, display + length) +
                           L" -window root " + std::wstring(shot.begin(), shot.end());
    const std::wstring windowsPath = L"Z:" + std::wstring(shot.begin(), shot.end());
    DeleteFileW(windowsPath.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\usr\\bin\\import", command.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Wine neither waits for a Unix child nor passes on its exit code: the file tells. The dialog
    // keeps answering meanwhile, as import reads the display through the X server.
    DWORD lastSize = 0;
    for (int wait = 0; wait < 100; ++wait) {
        realinput::settle(100);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        const DWORD size = GetFileAttributesExW(windowsPath.c_str(), GetFileExInfoStandard, &data)
                               ? data.nFileSizeLow
                               : 0;
        if (size > 0 && size == lastSize)
            return true;
        lastSize = size;
    }
    return false;
}

constexpr std::uint64_t timeA = 133000000001234567ULL;
constexpr std::uint64_t timeB = 133100000007654321ULL;

// A ‹x y› and B ‹y›, with "known" remembered: the used list shows x on some files (-1) and y on all
// (1), the free list shows known off (0).
class TagEditorLooks : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        setThemeLibraryHidden(!themed());
        platform.exePath = dir / L"pelloran.exe";
        platform.arguments = {dir.addFile(L"a.txt", "x y", timeA),
                              dir.addFile(L"b.txt", "y", timeB)};
        fixture::writeBytes(dir / L"recent_tags.ini", "known\r\n");
        store = std::make_unique<TagStore>(platform);
        dialog = std::make_unique<CMainDlg>(*store);
        ASSERT_NE(dialog->create(nullptr), nullptr);
        SetWindowPos(dialog->hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(dialog->hwnd());
        realinput::settle(300);
        ASSERT_EQ(dialog->usedList.resources.themed(), themed());
        ASSERT_EQ(dialog->freeList.resources.themed(), themed());
    }

    void TearDown() override
    {
        if (dialog && dialog->hwnd() != nullptr)
            dialog->destroyWindow();
        realinput::pump();
        setThemeLibraryHidden(false);
    }

    bool themed() const { return GetParam(); }
    std::string look() const { return themed() ? "themed" : "classic"; }

    // Everything painted and on the display before it is read.
    void showAll() const
    {
        RedrawWindow(dialog->hwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        realinput::settle(200);
    }

    static Canvas clientCanvas(const TagListCtrl& list)
    {
        const ListPoint size = list.clientSize();
        return Canvas(size.x, size.y);
    }

    // Where the painter puts the box of an item: the glyph rule over the painted cell of position 0.
    static RECT glyphOf(const TagListCtrl& list, int item)
    {
        return toRect(list.checkBoxGlyphRect(list.paintCellRect(list.rowRect(item), 0), 0));
    }
    static RECT paintedCell(const TagListCtrl& list, int item, int position)
    {
        return toRect(list.paintCellRect(list.rowRect(item), position));
    }
    static COLORREF colour(ListColour c) { return toColorRef(c); }

    fixture::TempDir dir;
    FixturePlatform platform;
    std::unique_ptr<TagStore> store;
    std::unique_ptr<CMainDlg> dialog;
};

INSTANTIATE_TEST_SUITE_P(Looks, TagEditorLooks, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& look) {
                             return look.param ? "Themed" : "Classic";
                         });

// Each state's image at its glyph rectangle: 16 x 16 in the 21-pixel box column, x = 3 and centred
// in the row, over the window colour.
TEST_P(TagEditorLooks, BoxesShowTheImagesOfTheirStates)
{
    showAll();
    ASSERT_TRUE(saveScreenshot("tag_editor_" + look()));

    const struct {
        const TagListCtrl& list;
        int item;
        const wchar_t* name;
        const wchar_t* state;
        const char* grid;
    } boxes[] = {{dialog->usedList, 0, L"x", L"-1", "list_5_check_mixed.txt"},
                 {dialog->usedList, 1, L"y", L"1", "list_4_check_green.txt"},
                 {dialog->freeList, 0, L"known", L"0", "list_2_check_clear.txt"}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(testing::Message()
                     << "tag " << testing::PrintToString(std::wstring(box.name)));
        ASSERT_EQ(box.list.getItemText(box.item, 1), box.name);
        ASSERT_EQ(box.list.getItemText(box.item, 0), box.state);
        Canvas canvas = clientCanvas(box.list);
        readScreen(box.list, canvas);
        const int rowTop = box.list.headerHeight + box.item * box.list.rowHeight;
        const int top = rowTop + box.list.rowHeight / 2 - 8;
        const RECT glyph = glyphOf(box.list, box.item);
        EXPECT_EQ(glyph.left, 3);
        EXPECT_EQ(glyph.top, top);
        EXPECT_TRUE(
            showsGrid(canvas, glyph, grid(box.grid), colour(box.list.colours.windowColour)));
    }
    EXPECT_EQ(dialog->usedList.getItemCount(), 2);
    EXPECT_EQ(dialog->freeList.getItemCount(), 1);
}

// A real click on y's name selects its row and makes that cell the focused one. Classic: the row is
// COLOR_HIGHLIGHT across totalWidth but for the focused cell, and the box keeps its image over the
// highlight. Themed: the row's double frame and gradient, and the focused cell's own.
TEST_P(TagEditorLooks, ClickedRowShowsTheSelectionLook)
{
    TagListCtrl& used = dialog->usedList;
    // Wide enough for the whole row: the used list takes all the width the dialog gains.
    RECT frame{};
    GetWindowRect(dialog->hwnd(), &frame);
    SetWindowPos(dialog->hwnd(), nullptr, 0, 0, frame.right - frame.left + 200,
                 frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    realinput::settle(200);
    ASSERT_LT(used.totalWidth, used.clientSize().x);
    const RECT nameCell = paintedCell(used, 1, 1);
    realinput::click(realinput::onScreen(used.hwnd(), (nameCell.left + nameCell.right) / 2,
                                         (nameCell.top + nameCell.bottom) / 2));
    ASSERT_TRUE(used.isSelected(1));
    ASSERT_FALSE(used.isSelected(0));
    int32_t focusItem = -1, focusPosition = -1;
    used.getFocusItem(focusItem, focusPosition);
    ASSERT_EQ(focusItem, 1);
    ASSERT_EQ(focusPosition, 1);
    ASSERT_EQ(GetFocus(), used.hwnd());
    showAll();
    ASSERT_TRUE(saveScreenshot("tag_editor_" + look() + "_selected"));

    Canvas canvas = clientCanvas(used);
    readScreen(used, canvas);
    const ListColours& c = used.colours;
    const RECT row = toRect(used.rowRect(1));
    const RECT other = toRect(used.rowRect(0));
    ASSERT_EQ(row.left, 0);
    ASSERT_EQ(row.right, used.totalWidth - 1);
    ASSERT_LT(row.right, canvas.width()) << "the whole row is on the screen";
    const COLORREF window = colour(c.windowColour);
    for (int x = 0; x < row.right; ++x)
        ASSERT_EQ(canvas.at(x, other.top + 1), window) << "the row above stays unselected, x " << x;

    if (!themed()) {
        EXPECT_EQ(colour(c.selectionColour), GetSysColor(COLOR_HIGHLIGHT));
        // The top line holds neither text nor box: every pixel is the fill of the row or the cell.
        for (int x = 0; x < row.right; ++x) {
            const bool inFocusCell = x >= nameCell.left && x < nameCell.right;
            ASSERT_EQ(canvas.at(x, row.top),
                      inFocusCell ? colour(c.cellFocusColour) : GetSysColor(COLOR_HIGHLIGHT))
                << "x " << x;
            ASSERT_EQ(canvas.at(x, row.bottom - 1),
                      inFocusCell ? colour(c.cellFocusColour) : GetSysColor(COLOR_HIGHLIGHT))
                << "x " << x;
        }
        EXPECT_EQ(canvas.at(row.right, row.top), window) << "the fill ends at totalWidth - 1";
        EXPECT_TRUE(showsGrid(canvas, glyphOf(used, 1), grid("list_4_check_green.txt"),
                              GetSysColor(COLOR_HIGHLIGHT)));
        return;
    }

    // Themed: columns of the row outside the focused cell (the middle of the values column, y has
    // none, and the pixel between the box and name cells) and the middle of the focused cell, each
    // from the top line down.
    const RECT valueCell = paintedCell(used, 1, 2);
    const struct {
        const char* where;
        int x;
        COLORREF fillTop, fillBottom;
    } columns[] = {{"row", (valueCell.left + valueCell.right) / 2, colour(c.focusFillTop),
                    colour(c.focusFillBottom)},
                   {"row between the cells", paintedCell(used, 1, 0).right, colour(c.focusFillTop),
                    colour(c.focusFillBottom)},
                   {"focused cell", (nameCell.left + nameCell.right) / 2, colour(c.cellFillTop),
                    colour(c.cellFillBottom)}};
    for (const auto& column : columns) {
        SCOPED_TRACE(column.where);
        EXPECT_EQ(canvas.at(column.x, row.top), colour(c.focusFrameOuter));
        EXPECT_EQ(canvas.at(column.x, row.top + 1), colour(c.focusFrameInner));
        EXPECT_TRUE(closeTo(canvas.at(column.x, row.top + 2), column.fillTop, 4));
        EXPECT_TRUE(closeTo(canvas.at(column.x, row.bottom - 3), column.fillBottom, 4));
        EXPECT_EQ(canvas.at(column.x, row.bottom - 2), colour(c.focusFrameInner));
        EXPECT_EQ(canvas.at(column.x, row.bottom - 1), colour(c.focusFrameOuter));
    }
    // The frame's left and right ends: the row's own at x = 0 and totalWidth - 2.
    const int middle = (row.top + row.bottom) / 2;
    EXPECT_EQ(canvas.at(row.left, middle), colour(c.focusFrameOuter));
    EXPECT_EQ(canvas.at(row.right - 1, middle), colour(c.focusFrameOuter));
    EXPECT_EQ(canvas.at(row.right, middle), window);
}

}  // namespace
