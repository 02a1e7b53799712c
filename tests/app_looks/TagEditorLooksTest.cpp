// The tag editor's lists as the user sees them, in the themed and in the classic look: the real
// dialog in this process over fixture files, read back from the screen at the rectangles the list's
// own geometry gives. The check boxes are compared with the grids their images are drawn from, so
// the expected pixels do not come from the drawing code under test. Each look leaves screenshots of
// the whole display (taken with ImageMagick's import) in the build tree.

#include "MainDlg.h"
#include "listctrl/win/ListWindowParts.h"
#include "tests/support/FixturePlatform.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/RealInput.h"
#include "tests/support/Canvas.h"
#include "tests/support/Contrast.h"
#include "tests/support/GridImage.h"
#include "winlayer/ColourMode.h"
#include "winlayer/Dialog.h"
#include "winlayer/DialogColours.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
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

// ---- Colour modes ----------------------------------------------------------------------------------

// A window's client area as the display shows it.
void readClient(HWND window, Canvas& canvas)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
}
Canvas clientOf(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return Canvas(r.right, r.bottom);
}

const wchar_t* const kPersonalize =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void setAppMode(bool light)
{
    const DWORD value = light ? 1 : 0;
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &value,
                    sizeof value);
}
void forgetAppMode() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme"); }

using AboutBox = winlayer::CSimpleDialog<IDD_ABOUTBOX>;

// The editor started with the dark app mode in the registry (as the user's setting), then switched
// live: back to light as the system announces it, and to high contrast through the program's own
// entry point.
class TagEditorColourModes : public testing::Test {
protected:
    void SetUp() override
    {
        setAppMode(false);
        platform.exePath = dir / L"pelloran.exe";
        platform.arguments = {dir.addFile(L"a.txt", "x y", timeA),
                              dir.addFile(L"b.txt", "y", timeB)};
        store = std::make_unique<TagStore>(platform);
        dialog = std::make_unique<CMainDlg>(*store);
        ASSERT_NE(dialog->create(nullptr), nullptr);
        SetWindowPos(dialog->hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(dialog->hwnd());
        showAll();
    }
    void TearDown() override
    {
        if (dialog && dialog->hwnd() != nullptr)
            dialog->destroyWindow();
        realinput::pump();
        forgetAppMode();
        winlayer::setColourMode(std::nullopt);
    }
    void showAll() const
    {
        RedrawWindow(dialog->hwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        realinput::settle(200);
    }
    HWND item(int id) const { return GetDlgItem(dialog->hwnd(), id); }
    // A pixel of the dialog's face: between the two lists.
    COLORREF facePixel() const
    {
        Canvas canvas = clientOf(dialog->hwnd());
        readClient(dialog->hwnd(), canvas);
        RECT used{};
        GetWindowRect(item(IDC_USEDLIST), &used);
        POINT right{used.right + 2, used.top + 20};
        ScreenToClient(dialog->hwnd(), &right);
        return canvas.at(right.x, right.y);
    }

    fixture::TempDir dir;
    FixturePlatform platform;
    std::unique_ptr<TagStore> store;
    std::unique_ptr<CMainDlg> dialog;
};

// Dark from the start: the face, the edit box, the buttons and both lists in the dark palette,
// every text at least 4.5:1 against its ground. The scroll bars ask for the system's dark theme
// class; where it is missing (Wine) they keep the system's light look. The title bar's attribute
// cannot be seen under Wine.
TEST_F(TagEditorColourModes, DarkAppModeAtStartDarkensTheWholeEditor)
{
    ASSERT_TRUE(saveScreenshot("tag_editor_dark"));
    const winlayer::DarkDialogColours& dark = winlayer::DialogColours::darkColours();
    EXPECT_TRUE(dialog->colours.dark());
    EXPECT_EQ(facePixel(), dark.face);

    for (const TagListCtrl* list : {&dialog->usedList, &dialog->freeList}) {
        EXPECT_TRUE(list->colours == darkListColours());
        EXPECT_FALSE(list->resources.themed());
        Canvas canvas = clientOf(list->hwnd());
        readClient(list->hwnd(), canvas);
        EXPECT_EQ(canvas.at(canvas.width() - 3, canvas.height() - 3),
                  toColorRef(darkListColours().windowColour));
    }
    {
        // y in the used list: its name over the dark ground.
        const TagListCtrl& used = dialog->usedList;
        Canvas canvas = clientOf(used.hwnd());
        readClient(used.hwnd(), canvas);
        const RECT box = toRect(used.cellTextBox(used.paintCellRect(used.rowRect(1), 1), 1));
        Canvas name(box.right - box.left, box.bottom - box.top);
        BitBlt(name.dc(), 0, 0, name.width(), name.height(), canvas.dc(), box.left, box.top,
               SRCCOPY);
        const COLORREF ground = toColorRef(used.colours.windowColour);
        EXPECT_GE(contrast(strongestAgainst(name, ground), ground), 4.5);
    }

    SetWindowTextW(item(IDC_TAGEDIT), L"new tag");
    showAll();
    Canvas edit = clientOf(item(IDC_TAGEDIT));
    readClient(item(IDC_TAGEDIT), edit);
    EXPECT_EQ(edit.at(1, edit.height() / 2), dark.editGround);
    EXPECT_EQ(strongestAgainst(edit, dark.editGround), dark.editText);
    EXPECT_GE(contrast(dark.editText, dark.editGround), 4.5);

    for (int id : {IDOK, IDCANCEL, IDC_ADDTAGS}) {
        SCOPED_TRACE(testing::Message() << "button " << id);
        Canvas button = clientOf(item(id));
        readClient(item(id), button);
        const COLORREF face = button.at(button.width() / 2, 4);
        EXPECT_EQ(face, dark.buttonFace);
        const COLORREF text = strongestAgainst(button, face);
        EXPECT_EQ(text, dark.buttonText);
        EXPECT_GE(contrast(text, face), 4.5);
    }

    // The size grip, which ignores its parent's colours, is painted dark.
    Canvas grip = clientOf(item(winlayer::DLSZ_GRIP_ID));
    readClient(item(winlayer::DLSZ_GRIP_ID), grip);
    ASSERT_GT(grip.width(), 4);
    EXPECT_EQ(grip.at(grip.width() - 1, grip.height() - 1), dark.face);

    // The fallback of the scroll bars: without the dark class the system draws its own light bar
    // (under Wine its built-in look, a white arrow button).
    HTHEME darkBars = OpenThemeData(dialog->usedList.hwnd(), L"DarkMode_Explorer::ScrollBar");
    if (darkBars == nullptr) {
        SCROLLBARINFO bar{};
        bar.cbSize = sizeof bar;
        if (GetScrollBarInfo(dialog->usedList.hwnd(), OBJID_HSCROLL, &bar) &&
            !(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
            const int side = bar.rcScrollBar.bottom - bar.rcScrollBar.top;
            Canvas arrow(side, side);
            HDC screen = GetDC(nullptr);
            BitBlt(arrow.dc(), 0, 0, side, side, screen, bar.rcScrollBar.left, bar.rcScrollBar.top,
                   SRCCOPY);
            ReleaseDC(nullptr, screen);
            int light = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    light += luminance(arrow.at(x, y)) > 0.5;
            EXPECT_GT(light, side * side / 2);
        }
    } else {
        CloseThemeData(darkBars);
    }

    // The About box in the same mode: its face and its link readable on it.
    AboutBox about;
    ASSERT_NE(about.create(dialog->hwnd()), nullptr);
    ShowWindow(about.hwnd(), SW_SHOW);
    realinput::settle(300);
    ASSERT_TRUE(saveScreenshot("about_dark"));
    Canvas box = clientOf(about.hwnd());
    readClient(about.hwnd(), box);
    EXPECT_EQ(box.at(3, 3), dark.face);
    about.destroyWindow();
    realinput::pump();
}

// The user turns the dark mode off: the system says "ImmersiveColorSet", and the editor is light
// again, exactly as one started light (the lists' palette is the system's, the themes are back).
// Then high contrast through the program's entry point: the lists draw in the system colours, the
// dialog is the system's own.
TEST_F(TagEditorColourModes, LiveSwitchesToLightAndHighContrast)
{
    setAppMode(true);
    winlayer::announceColourModeChange();
    showAll();
    ASSERT_TRUE(saveScreenshot("tag_editor_back_to_light"));
    EXPECT_FALSE(dialog->colours.dark());
    EXPECT_EQ(facePixel(), GetSysColor(COLOR_BTNFACE));
    ListColours light;
    readColours(light);
    for (const TagListCtrl* list : {&dialog->usedList, &dialog->freeList}) {
        EXPECT_TRUE(list->colours == light);
        EXPECT_TRUE(list->resources.themed());
        EXPECT_FALSE(list->resources.editorBrush);
    }

    winlayer::setColourMode(winlayer::ColourMode::highContrast);
    showAll();
    ASSERT_TRUE(saveScreenshot("tag_editor_high_contrast"));
    EXPECT_EQ(dialog->colours.mode(), winlayer::ColourMode::highContrast);
    EXPECT_EQ(facePixel(), GetSysColor(COLOR_BTNFACE));
    ListColours contrastColours;
    readHighContrastColours(contrastColours);
    for (const TagListCtrl* list : {&dialog->usedList, &dialog->freeList}) {
        EXPECT_TRUE(list->colours == contrastColours);
        EXPECT_FALSE(list->resources.themed());
    }
}

}  // namespace
