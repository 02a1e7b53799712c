// The tag editor in this process: a real dialog from template 129 on the test display, over a tag
// store whose command line and executable path point into a private fixture directory.

#include "tests/support/FixtureFiles.h"
#include "tests/support/FixturePlatform.h"
#include "tests/support/Canvas.h"
#include "MainDlg.h"
#include "listctrl/win/ListResourceIds.h"
#include "tests/support/Driver.h"
#include "TagEditor.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

using namespace listctrl;
using namespace tagstore;

namespace {

using driver::pumpMessages;
using fixture::TempDir;

// Opens the dialog over fixture files, drives it with window messages and compares what its two
// lists show, what OK or Cancel leaves on disk, and how the window is drawn and laid out. A
// fixture test writes its files first, then calls open, which builds the store and the dialog over
// it; a sent click is handled before it returns, so lists and files can be read on the next line.
// The About box and the full runs keep their caller waiting, so a thread timer armed beforehand
// closes them, with globals carrying data to or from its callback.
struct Row {
    std::wstring check;
    std::wstring name;
    std::wstring value;
    // Compared by address: a row matches only if its item data is the very Tag object in the
    // store's catalogue. PrintTo leaves it out, so rows that differ only here print alike.
    Tag* tag;

    bool operator==(const Row&) const = default;
};

// Reads both lists alike, though the free list has just two columns: its third text comes back
// empty, even for a tag with a value such as later:friday.
std::vector<Row> rowsOf(const TagListCtrl& list)
{
    std::vector<Row> rows;
    for (int item = 0; item < list.getItemCount(); ++item)
        rows.push_back({list.getItemText(item, 0), list.getItemText(item, 1),
                        list.getItemText(item, 2), list.getItemData(item)});
    return rows;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << "{" << testing::PrintToString(row.check) << ", " << testing::PrintToString(row.name)
         << ", " << testing::PrintToString(row.value) << "}";
}

RECT childRect(HWND dialog, int id)
{
    RECT rect{};
    HWND child = GetDlgItem(dialog, id);
    GetWindowRect(child, &rect);
    // A null source window means screen coordinates, and the count 2 converts the RECT as its two
    // corner points. The result is relative to the dialog's client area, so it can be compared
    // before and after a resize.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class TagEditorDialog : public ::testing::Test {
protected:
    void SetUp() override { platform.exePath = dir / L"pelloran.exe"; }

    // Handles tests that never opened a dialog and those whose window is already gone. The pump
    // then empties the queue, so that no message is left over for the next test.
    void TearDown() override
    {
        if (dialog && dialog->hwnd() != nullptr)
            dialog->destroyWindow();
        pumpMessages();
    }

    // The paths have to be in the platform before the store is built from it, and files or an ini
    // the test wants loaded have to exist by now. A failed ASSERT leaves only this function, not
    // the test that called it.
    void open(const std::vector<std::wstring>& paths)
    {
        platform.arguments = paths;
        store = std::make_unique<TagStore>(platform);
        dialog = std::make_unique<CMainDlg>(*store);
        ASSERT_NE(dialog->create(nullptr), nullptr);
        ShowWindow(dialog->hwnd(), SW_SHOW);
        pumpMessages();
    }

    Tag* entry(const char* name) const { return store->catalogue.find(name); }

    void type(const std::wstring& text) const { SetWindowTextW(dialog->editBox, text.c_str()); }
    // Sent, not posted: when this returns, the dialog has handled the click.
    void click(int id) const { SendMessageW(dialog->getDlgItem(id), BM_CLICK, 0, 0); }

    std::wstring iniPath() const { return dir / L"recent_tags.ini"; }

    // Destroyed in reverse order: the dialog before the store it was built on, the store before
    // its platform, the directory last. Keep this order when adding members.
    TempDir dir;
    FixturePlatform platform;
    std::unique_ptr<TagStore> store;
    std::unique_ptr<CMainDlg> dialog;
};

// Two different times with nonzero low digits, so a write time put back with less precision would
// fail the exact comparisons.
constexpr std::uint64_t timeA = 133000000001234567ULL;
constexpr std::uint64_t timeB = 133100000007654321ULL;

TEST_F(TagEditorDialog, ListsShowTheFileSetAndTheRememberedTags)
{
    // x is in one of the two files, which gives the check text -1, and y is in both, which gives
    // 1. The remembered y is in use, so the free list shows only free1 and free2, in the order of
    // the ini.
    const std::wstring a = dir.addFile(L"a.txt", "x:5 y", timeA);
    const std::wstring b = dir.addFile(L"b.txt", "y", timeB);
    fixture::writeBytes(iniPath(), "y\r\nfree1\r\nfree2\r\n");
    open({a, b});

    EXPECT_EQ(rowsOf(dialog->usedList),
              (std::vector<Row>{{L"-1", L"x", L"5", entry("x")}, {L"1", L"y", L"", entry("y")}}));
    EXPECT_EQ(rowsOf(dialog->freeList), (std::vector<Row>{{L"0", L"free1", L"", entry("free1")},
                                                          {L"0", L"free2", L"", entry("free2")}}));
    EXPECT_TRUE(dialog->usedList.keyboardState().cellFocus);
    EXPECT_FALSE(dialog->freeList.keyboardState().cellFocus);
}

TEST_F(TagEditorDialog, ColumnsAreTheCheckBoxNameAndValueColumns)
{
    open({});
    struct Expected {
        const wchar_t* title;
        int width;
        bool fixed;
        CellFormat format;
        int image;
    };
    const Expected used[] = {{L"", 21, true, CELL_CHECKBOX3, LISTIMAGE_FRAME_TICK},
                             {L"Used Tags", 130, false, CELL_TEXT, -1},
                             {L"Values", 80, false, CELL_TEXT, -1}};
    const Expected free[] = {{L"", 21, true, CELL_CHECKBOX, LISTIMAGE_FRAME_CROSS},
                             {L"Free Tags", 130, false, CELL_TEXT, -1}};
    // Takes the table as a generic reference because the two arrays differ in length and std::size
    // needs the array type. A failed ASSERT ends only this lambda call, so the other list is still
    // checked.
    auto check = [](const TagListCtrl& list, const auto& expected) {
        ASSERT_EQ(list.getColumnCount(), static_cast<int>(std::size(expected)));
        for (int position = 0; position < list.getColumnCount(); ++position) {
            CellColumn column;
            ASSERT_TRUE(list.getColumn(position, column));
            EXPECT_EQ(column.title, expected[position].title) << position;
            EXPECT_EQ(column.width, expected[position].width) << position;
            EXPECT_EQ(column.fixed != 0, expected[position].fixed) << position;
            EXPECT_EQ(column.format, expected[position].format) << position;
            EXPECT_EQ(column.image, expected[position].image) << position;
        }
    };
    check(dialog->usedList, used);
    check(dialog->freeList, free);
}

TEST_F(TagEditorDialog, AddTagsAppendsNewNamesTickedToTheFreeList)
{
    const std::wstring a = dir.addFile(L"a.txt", "x", timeA);
    fixture::writeBytes(iniPath(), "known\r\n");
    open({a});

    // The repeated a gives one row, and known, which the free list already shows, is neither added
    // again nor ticked.
    type(L"urgent later:friday a a known");
    click(IDC_ADDTAGS);
    EXPECT_EQ(rowsOf(dialog->freeList), (std::vector<Row>{{L"0", L"known", L"", entry("known")},
                                                          {L"1", L"urgent", L"", entry("urgent")},
                                                          {L"1", L"later", L"", entry("later")},
                                                          {L"1", L"a", L"", entry("a")}}));
    EXPECT_EQ(entry("later")->value, "friday");

    click(IDC_ADDTAGS);
    EXPECT_EQ(dialog->freeList.getItemCount(), 4) << "the same text again adds nothing";
    EXPECT_EQ(rowsOf(dialog->usedList), (std::vector<Row>{{L"1", L"x", L"", entry("x")}}));
    EXPECT_EQ(GetWindowTextLengthW(dialog->editBox), 29) << "the edit box is not cleared";

    click(IDOK);
    EXPECT_EQ(fixture::readStream(a), "x urgent later:friday a")
        << "the unticked known name stays off";
}

// A value typed for a name the used list shows appears in its "Values" cell at once.
TEST_F(TagEditorDialog, AddTagsShowsANewValueOfAKnownName)
{
    const std::wstring a = dir.addFile(L"a.txt", "x:5 y", timeA);
    const std::wstring b = dir.addFile(L"b.txt", "x", timeB);
    open({a, b});

    type(L"y=ready x:6");
    click(IDC_ADDTAGS);
    EXPECT_EQ(rowsOf(dialog->usedList), (std::vector<Row>{{L"1", L"x", L"6", entry("x")},
                                                          {L"-1", L"y", L"ready", entry("y")}}));
    EXPECT_EQ(dialog->freeList.getItemCount(), 0);

    click(IDOK);
    // The mixed y stays where it was: a.txt keeps it with the new value and b.txt does not gain
    // it. In a.txt the tags come out in the typed order, y before x, not in their old one.
    EXPECT_EQ(fixture::readStream(a), "y:ready x:6");
    EXPECT_EQ(fixture::readStream(b), "x:6");
}

TEST_F(TagEditorDialog, ReadBackStatesTakesTheLeadingNumberOfEachCheckText)
{
    const std::wstring a = dir.addFile(L"a.txt", "p q r s t", timeA);
    open({a});
    // Has to follow the order of the tags in a.txt, because the loop below sets the texts by item
    // index while the checks look the tags up by name.
    const struct {
        const char* name;
        const wchar_t* text;
        int state;
    } cases[] = {
        {"p", L"0", 0}, {"q", L"-1", -1}, {"r", L"  1", 1}, {"s", L"x1", 0}, {"t", L"+1z", 1}};
    for (int item = 0; item < dialog->usedList.getItemCount(); ++item)
        dialog->usedList.setItemText(item, 0, cases[item].text);
    // A newly added name arrives ticked, so unticking it by text checks that the free list is read
    // back too.
    type(L"n");
    click(IDC_ADDTAGS);
    dialog->freeList.setItemText(0, 0, L"0");

    dialog->readBackStates();
    for (const auto& c : cases)
        EXPECT_EQ(entry(c.name)->state, c.state) << c.name;
    EXPECT_EQ(entry("n")->state, 0);
}

TEST_F(TagEditorDialog, OkCommitsTheCheckBoxesAndRefreshesTheFileManager)
{
    const std::wstring a = dir.addFile(L"a.txt", "x y", timeA);
    const std::wstring b = dir.addFile(L"b.txt", "y z", timeB);
    fixture::writeBytes(iniPath(), "w\r\n");
    open({a, b});

    // Has to exist before OK is clicked and live until the queue has been pumped and its record
    // read.
    driver::StandInFileManager fileManager;

    // y off everywhere, the remembered w on everywhere, z on everywhere.
    dialog->usedList.setItemText(1, 0, L"0");
    dialog->usedList.setItemText(2, 0, L"1");
    dialog->freeList.setItemText(0, 0, L"1");
    // Add Tags is not clicked: OK itself takes in what is still in the edit box.
    type(L"new");
    click(IDOK);

    // a.txt loses y, keeps the mixed x and gains z, w and new. b.txt loses y, keeps z, gains w and
    // new, and does not get x, whose check text was left at -1.
    EXPECT_EQ(fixture::readStream(a), "x z w new");
    EXPECT_EQ(fixture::readStream(b), "z w new");
    EXPECT_EQ(fixture::lastWriteTicks(a), timeA);
    EXPECT_EQ(fixture::lastWriteTicks(b), timeB);
    // Names are remembered whether ticked or not: y is now in neither file but stays in the ini.
    EXPECT_EQ(fixture::readBytes(iniPath()), "x\r\ny\r\nz\r\nw\r\nnew\r\n");

    // Dispatches what waits in the queue before the record is read. One message is expected for
    // the whole commit, though two files changed.
    pumpMessages();
    const auto& posted = driver::StandInFileManager::received();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, 1075u);
    EXPECT_EQ(posted[0].wParam, 540u);
    EXPECT_EQ(posted[0].lParam, 0);
}

TEST_F(TagEditorDialog, CancelAfterAddTagsWritesNothing)
{
    const std::wstring a = dir.addFile(L"a.txt", "x y", timeA);
    fixture::writeBytes(iniPath(), "w\r\n");
    open({a});

    type(L"urgent x:changed");
    click(IDC_ADDTAGS);
    click(IDCANCEL);

    // Add Tags changed x and added urgent in memory only. The ini does not even gain x and y,
    // which OK would have added.
    EXPECT_EQ(fixture::readStream(a), "x y");
    EXPECT_EQ(fixture::lastWriteTicks(a), timeA);
    EXPECT_EQ(fixture::readBytes(iniPath()), "w\r\n");
}

// Bytes that are not UTF-8 show as U+FFFD and are written back as they were; an unpaired surrogate
// typed into the edit box becomes U+FFFD.
TEST_F(TagEditorDialog, TextThatIsNotUtf8ShowsReplacementCharactersAndIsKept)
{
    const std::wstring a = dir.addFile(L"a.txt", "v:caf\xE9 q:\xE2\x82", timeA);
    fixture::writeBytes(iniPath(), "\xFF\xFEname\r\n");
    open({a});

    EXPECT_EQ(rowsOf(dialog->usedList), (std::vector<Row>{{L"1", L"v", L"caf\uFFFD", entry("v")},
                                                          {L"1", L"q", L"\uFFFD", entry("q")}}));
    // \xFF and \xFE can never occur in UTF-8 and show as one U+FFFD each, while \xE2\x82 above, a
    // three-byte sequence cut short, shows as a single one. The tag is still found by its raw
    // bytes.
    EXPECT_EQ(rowsOf(dialog->freeList),
              (std::vector<Row>{{L"0", L"\uFFFD\uFFFDname", L"", entry("\xFF\xFEname")}}));

    type(std::wstring(L"s:\xDC00") + L"x");
    click(IDC_ADDTAGS);
    EXPECT_EQ(entry("s")->value, "\xEF\xBF\xBDx");

    click(IDOK);
    EXPECT_EQ(fixture::readStream(a), "v:caf\xE9 q:\xE2\x82 s:\xEF\xBF\xBDx");
    EXPECT_EQ(fixture::readBytes(iniPath()), "v\r\nq\r\n\xFF\xFEname\r\ns\r\n");
}

TEST_F(TagEditorDialog, FrameIconsAndSystemMenu)
{
    open({});
    HWND window = dialog->hwnd();
    const struct {
        WPARAM which;
        int width, height;
    } icons[] = {{ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
                 {ICON_SMALL, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)}};
    for (const auto& icon : icons) {
        HICON handle = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, icon.which, 0));
        ICONINFO info{};
        ASSERT_TRUE(handle != nullptr && GetIconInfo(handle, &info)) << icon.which;
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, icon.width) << icon.which;
        EXPECT_EQ(colour.bmHeight, icon.height) << icon.which;
        // GetIconInfo makes new bitmaps that the caller has to delete; the icon handle still
        // belongs to the window and is not destroyed.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_CLIPCHILDREN);

    // FALSE gives the window's own copy of the menu with its added items; TRUE would reset it to
    // the default.
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 57664u);
    wchar_t text[64] = {};
    GetMenuStringW(menu, count - 1, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"About Calvetro...");
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu, count - 2, TRUE, &separator);
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);

    // Centred in the work area, as there is no owner.
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    // Halving whole numbers can be off by one when a width or height is odd, hence the tolerance.
    EXPECT_NEAR((frame.left + frame.right) / 2, (monitor.rcWork.left + monitor.rcWork.right) / 2,
                1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, (monitor.rcWork.top + monitor.rcWork.bottom) / 2,
                1);
}

// What the screen shows inside a control: the share of its pixels, in thousandths, that are much
// darker than the dialog's face colour (text, borders, glyphs), read from the display as the user
// sees it. An undrawn control shows the black root window: 1000.
int darkPixelsOf(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Failures give the same value as an undrawn control, so the upper limit in the test catches
    // them as well.
    if (width <= 0 || height <= 0)
        return 1000;
    Canvas canvas(width, height, RGB(0, 0, 0));
    HDC screen = GetDC(nullptr);
    const bool copied = canvas.ok() && BitBlt(canvas.dc(), 0, 0, width, height, screen, rect.left,
                                              rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    if (!copied)
        return 1000;

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int faceLevel = GetRValue(face) + GetGValue(face) + GetBValue(face);
    int dark = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = canvas.pixel(x, y);
            // Compares sums of the three channels: with a face of 240, 240, 240 the level is 720,
            // and a pixel counts as dark below 520.
            if (int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF) < faceLevel - 200)
                ++dark;
        }
    return dark * 1000 / (width * height);
}

TEST_F(TagEditorDialog, ButtonsEditBoxAndListsAreDrawn)
{
    const std::wstring a = dir.addFile(L"a.txt", "x y", timeA);
    open({a});
    // darkPixelsOf copies from the screen, so a window lying over the dialog would be measured in
    // its place.
    SetWindowPos(dialog->hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(dialog->hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpMessages();

    for (HWND control :
         {dialog->getDlgItem(IDOK), dialog->getDlgItem(IDCANCEL), dialog->getDlgItem(IDC_ADDTAGS),
          dialog->editBox, dialog->usedList.hwnd(), dialog->freeList.hwnd()}) {
        const int dark = darkPixelsOf(control);
        EXPECT_GT(dark, 10) << "nothing drawn in control " << GetDlgCtrlID(control);
        EXPECT_LT(dark, 400) << "control " << GetDlgCtrlID(control)
                             << " not painted over the background";
    }
    EXPECT_GT(darkPixelsOf(dialog->usedList.hwnd()), darkPixelsOf(dialog->freeList.hwnd()))
        << "the used list shows two named rows, the free list none";
}

// Filled in while the About box is open, because the box is gone again by the time the test can
// look.
struct AboutSeen {
    HWND about = nullptr;
    HWND owner = nullptr;
    POINT clientOrigin{};
};
AboutSeen aboutSeen;

void CALLBACK closeAboutBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND about = FindWindowW(L"#32770", L"About");
    if (about == nullptr)
        return;
    // A timer set without a window gets an id chosen by the system, so the one to kill is the one
    // passed in. Until the box is found, the timer keeps running and this tries again.
    KillTimer(nullptr, timer);
    aboutSeen.about = about;
    aboutSeen.owner = GetWindow(about, GW_OWNER);
    ClientToScreen(about, &aboutSeen.clientOrigin);
    PostMessageW(about, WM_COMMAND, IDOK, 0);
}

TEST_F(TagEditorDialog, SystemMenuCommandOpensTheAboutBoxOverTheClientArea)
{
    open({});
    SetActiveWindow(dialog->hwnd());
    aboutSeen = {};
    // Armed first, because the SendMessageW below returns only after the About box has closed; the
    // box's own message loop runs the callback.
    SetTimer(nullptr, 0, 50, closeAboutBox);
    SendMessageW(dialog->hwnd(), WM_SYSCOMMAND, 57664, 0);

    ASSERT_NE(aboutSeen.about, nullptr);
    EXPECT_EQ(aboutSeen.owner, dialog->hwnd());
    POINT origin{0, 0};
    ClientToScreen(dialog->hwnd(), &origin);
    EXPECT_EQ(aboutSeen.clientOrigin.x, origin.x)
        << "not centred: at 0, 0 of the owner's client area";
    EXPECT_EQ(aboutSeen.clientOrigin.y, origin.y);
    EXPECT_FALSE(IsWindow(aboutSeen.about));
    EXPECT_TRUE(IsWindow(dialog->hwnd()));
}

TEST_F(TagEditorDialog, ResizingMovesAndStretchesTheControls)
{
    open({});
    HWND window = dialog->hwnd();
    const int ids[] = {IDOK, IDCANCEL, IDC_USEDLIST, IDC_FREELIST, IDC_ADDTAGS, IDC_TAGEDIT};
    std::vector<RECT> before;
    for (int id : ids)
        before.push_back(childRect(window, id));
    RECT frame{};
    GetWindowRect(window, &frame);

    // Asks the dialog directly for its limits: the size it opens with is also the smallest it
    // allows.
    MINMAXINFO limits{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, frame.right - frame.left);
    EXPECT_EQ(limits.ptMinTrackSize.y, frame.bottom - frame.top);

    // Unequal amounts, so that mixing up width and height would show. The used list keeps its top
    // left corner and grows by 60 and 40; the free list moves right by 60 and only gets 40 taller;
    // the edit box moves down by 40 and gets 60 wider.
    const int dx = 60, dy = 40;
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + dx,
                 frame.bottom - frame.top + dy, SWP_NOMOVE | SWP_NOZORDER);
    pumpMessages();
    // left, top, right, bottom growth per control, in the order of `ids`.
    const int moves[][4] = {{dx, dy, dx, dy}, {dx, dy, dx, dy}, {0, 0, dx, dy},
                            {dx, 0, dx, dy},  {0, dy, 0, dy},   {0, dy, dx, dy}};
    for (size_t i = 0; i < std::size(ids); ++i) {
        const RECT after = childRect(window, ids[i]);
        EXPECT_EQ(after.left - before[i].left, moves[i][0]) << ids[i];
        EXPECT_EQ(after.top - before[i].top, moves[i][1]) << ids[i];
        EXPECT_EQ(after.right - before[i].right, moves[i][2]) << ids[i];
        EXPECT_EQ(after.bottom - before[i].bottom, moves[i][3]) << ids[i];
    }
}

// The whole program's run in this process: Cancel, the close box and OK give its exit codes.
UINT pendingCommand = 0;
// Both are set before the timer is armed, as the callback has no parameter for them.
WPARAM pendingWParam = 0;

void CALLBACK finishTagEditor(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND editor = FindWindowW(L"#32770", L"Pelloran");
    // Waits for the editor to be visible, so the command does not arrive while the dialog is still
    // being set up.
    if (editor == nullptr || !IsWindowVisible(editor))
        return;
    KillTimer(nullptr, timer);
    PostMessageW(editor, pendingCommand, pendingWParam, 0);
}

TEST(TagEditorRun, ExitCodesOfOkCancelAndTheCloseBox)
{
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        int exitCode;
    } cases[] = {{"OK", WM_COMMAND, IDOK, 1},
                 {"Cancel", WM_COMMAND, IDCANCEL, 2},
                 {"close box", WM_SYSCOMMAND, SC_CLOSE, 2}};
    for (const auto& c : cases) {
        // New for each case, so an ini written by the OK run cannot be seen by the Cancel run.
        TempDir dir;
        FixturePlatform platform;
        platform.exePath = dir / L"pelloran.exe";
        TagStore store(platform);
        pendingCommand = c.message;
        pendingWParam = c.wParam;
        SetTimer(nullptr, 0, 50, finishTagEditor);
        EXPECT_EQ(runTagEditor(GetModuleHandleW(nullptr), store), c.exitCode) << c.what;
        // The ini appears only after OK, exit code 1; both ways of closing without OK give 2 and
        // write none.
        EXPECT_EQ(fixture::readBytes(dir / L"recent_tags.ini").has_value(), c.exitCode == 1)
            << c.what;
    }
}

// Last in this file: the list class is then registered for a module that has no template.
TEST(TagEditorRun, MissingTemplateGivesMinusOne)
{
    TempDir dir;
    FixturePlatform platform;
    platform.exePath = dir / L"pelloran.exe";
    TagStore store(platform);
    // ntdll.dll is loaded in every Windows process, so the handle is valid, but it holds no such
    // dialog template. No timer is needed, as no dialog opens to wait for.
    EXPECT_EQ(runTagEditor(GetModuleHandleW(L"ntdll.dll"), store), -1);
    EXPECT_FALSE(fixture::readBytes(dir / L"recent_tags.ini").has_value());
}

}  // namespace
