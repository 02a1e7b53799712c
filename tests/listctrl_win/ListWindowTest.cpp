// The list window under Wine: real windows and real messages. A parent window records the
// notifications it gets; a recording window stands in for the previous procedure of an attached
// list, so whatever the list passes on can be seen.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

#include "listctrl/win/ListCtrl.h"
#include "listctrl/win/ListWindowParts.h"
#include "tests/support/Canvas.h"
#include "tests/support/ListStatePeer.h"

using namespace winlayer;
using namespace listctrl;

namespace {

// Control id given to the fixture's list. It comes back as wParam and as idFrom in the
// notifications, and attachToRecorder uses the next number for its window.
constexpr int kListId = 1000;
// A message in the private range, which DefWindowProcW answers with 0. An answer of kProbeResult
// therefore shows that the previous procedure was reached and that its return value came back.
constexpr UINT kProbeMessage = WM_USER + 7;
constexpr LRESULT kProbeResult = 1234;

// The raw arguments of one message. An lParam that is a pointer is kept as a bare value and must
// not be followed later, since the sender's structure may be gone.
struct Recorded {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The cell structure is copied because the one behind lParam belongs to the sender and need only
// last as long as the call. The pointers inside it are copied as they are, not what they point to.
struct Notification {
    WPARAM wParam;
    NMLISTCELL cell;
};

// Window procedures are plain functions that get no pointer to the fixture, so the records are
// file-wide. They outlive a test, which is why SetUp clears them.
std::vector<Notification> notifications;
std::vector<WORD> commands;       // WM_COMMAND ids that reached the parent
std::vector<Recorded> passedOn;   // what reached the previous procedure of the attached list
std::vector<Recorded> reflected;  // what reached the child of the list

// Records the list's notifications and the ids of commands. Commands still go on to
// DefWindowProcW, while WM_NOTIFY ends here with 0.
LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        // Only the list's codes: a button in the way sends its custom-draw notices as well.
        const int32_t code = static_cast<int32_t>(reinterpret_cast<const NMHDR*>(lParam)->code);
        // The check must come before the cast to NMLISTCELL: other controls send a different
        // structure behind the same NMHDR, and reading it as a cell could run past its end. It
        // relies on LN_LINKCLICK being the lowest and LN_SELCHANGED the highest code wanted.
        if (code >= LN_LINKCLICK && code <= LN_SELCHANGED)
            notifications.push_back({wParam, *reinterpret_cast<const NMLISTCELL*>(lParam)});
        return 0;
    }
    if (message == WM_COMMAND)
        commands.push_back(LOWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

// Plays the previous procedure of an attached list. Only the three messages the tests ask about
// are recorded, so a check for exactly one entry is not upset by painting, sizing or focus
// messages.
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_TIMER:
        case WM_CTLCOLOREDIT:
        case kProbeMessage:
            passedOn.push_back({message, wParam, lParam});
            return message == kProbeMessage ? kProbeResult : 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK childProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Takes the 0x400 message numbers from WMR_BASE upwards; WMR_BASE + 0x400 itself is already
    // outside. Ordinary messages go to DefWindowProcW unrecorded.
    if (message >= WMR_BASE && message < WMR_BASE + 0x400) {
        reflected.push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The result of the registration is not looked at. A second call with the same name fails and
// leaves the first class in force, which happens because ListInputTest inherits SetUpTestSuite and
// runs it again.
void registerTestClass(const wchar_t* name, WNDPROC proc)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Window classes take a system colour as its index plus one, so that index 0 is not mistaken
    // for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

// Empties the queue of this thread and returns at once when nothing is left. PeekMessageW hands
// out WM_PAINT only after the posted messages, so when this returns the pending paints have run
// too; the pixel tests depend on that.
void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The list's popups are made on first use: a title tip asked for a text that fits, the drop arrows
// and the row tooltip shown and hidden again. All three are hidden afterwards.
void usePopups(CListCtrl<int>& l)
{
    l.showTitleTip(ListRect{0, 0, 400, 20}, L"fits", L"");
    l.showDropArrows(ListPoint{0, 0});
    l.hideDropArrows();
    l.showRowToolTip(ListRect{0, 0, 10, 10}, L"row");
    l.hideRowToolTip();
}

// Pumps until the condition holds or about a second has passed.
template <class Condition>
bool pumpUntil(Condition condition)
{
    // The condition is tested before each round, so one that already holds pumps nothing. 100
    // rounds of 10 ms give the second. The test after the loop counts what the last round brought
    // in.
    for (int i = 0; i < 100 && !condition(); ++i) {
        pumpMessages();
        Sleep(10);
    }
    return condition();
}

LONG_PTR styleOf(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }
LONG_PTR exStyleOf(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE); }

SIZE windowSize(HWND window)
{
    // The outer size in screen pixels, frame included. It stays 0 by 0 if the window is gone,
    // because r starts zeroed and GetWindowRect then fails.
    RECT r{};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The system message font's "Height", measured independently of the list.
int heightTextHeight()
{
    // Five LOGFONTW of 92 bytes and ten ints make 500 bytes: the structure up to and including
    // lfMessageFont, without the iPaddedBorderWidth that newer headers put behind it. cbSize and
    // the size argument of the call must agree.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = 500;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0);
    Font font(CreateFontIndirectW(&metrics.lfMessageFont));
    WindowDC dc(nullptr);
    // Declared after the font and the DC, so it is destroyed before both. A font must not be
    // deleted while a DC still has it selected.
    SelectObjectGuard select(dc.get(), font.get());
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), L"Height", 6, &size);
    return size.cy;
}

// Reads what is really on the screen, including any window lying on top. Callers must show the
// window and let it paint first; a point off the screen gives CLR_INVALID.
COLORREF screenPixel(int x, int y)
{
    WindowDC dc(nullptr);
    return GetPixel(dc.get(), x, y);
}

// Gives each test a visible parent with one attached list. TearDown destroys the windows while the
// list object still lives, since members go only with the fixture; the opposite order has a test
// of its own.
class ListWindowTest : public ::testing::Test {
protected:
    // Runs once for this suite and once more for ListInputTest, which inherits it. registerClass
    // therefore has to answer true on a repeated call as well.
    static void SetUpTestSuite()
    {
        // The tooltip class belongs to this set, and the list's popups need it.
        INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&init);
        registerTestClass(L"ListTestParent", parentProc);
        registerTestClass(L"ListTestRecorder", recordingProc);
        registerTestClass(L"ListTestChild", childProc);
        ASSERT_TRUE(CListCtrl<int>::registerClass());
    }

    void SetUp() override
    {
        // A failed or finished test may have left entries behind, also from messages sent while
        // its windows were being destroyed.
        notifications.clear();
        commands.clear();
        passedOn.clear();
        reflected.clear();
        parent = CreateWindowExW(0, L"ListTestParent", L"list test", WS_POPUP, 50, 50, 420, 320,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        // Visible because IsWindowVisible on a child also asks its parents and the pixel tests
        // read the screen; without activation, so that showing it takes no focus.
        ShowWindow(parent, SW_SHOWNOACTIVATE);
        // As a dialog template makes it: a plain window of the class, with a border the list removes.
        window = CreateWindowExW(WS_EX_CLIENTEDGE, L"ListCtrl", nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 300, 200,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(list.attach(window));
        // Lets the first paint and other messages of creation run now, so that a test starts with
        // nothing pending.
        pumpMessages();
    }

    void TearDown() override
    {
        // TearDown runs even after a failed ASSERT in SetUp, when parent may still be null;
        // IsWindow answers false for that. Destroying the parent takes its child windows along.
        if (IsWindow(parent))
            DestroyWindow(parent);
        pumpMessages();
    }

    // A list attached to a window whose own procedure records what reaches it.
    HWND attachToRecorder(CListCtrl<int>& other)
    {
        // Placed at y = 220, below the fixture's list, which ends at 10 + 200 = 210. The caller's
        // list object is a local of the test and goes before this window, which TearDown destroys
        // with the parent.
        HWND recorder =
            CreateWindowExW(0, L"ListTestRecorder", nullptr, WS_CHILD | WS_VISIBLE, 10, 220, 200,
                            80, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId + 1)),
                            GetModuleHandleW(nullptr), nullptr);
        EXPECT_TRUE(other.attach(recorder));
        return recorder;
    }

    HWND parent = nullptr;
    HWND window = nullptr;
    CListCtrl<int> list;
};

TEST_F(ListWindowTest, ClaimsArrowsTabAndCharactersButNotEnterOrEsc)
{
    const LRESULT code = SendMessageW(window, WM_GETDLGCODE, 0, 0);
    // 0x83 is DLGC_WANTARROWS (1), DLGC_WANTTAB (2) and DLGC_WANTCHARS (0x80).
    EXPECT_EQ(code, 0x83);
    // Both names stand for the same bit, 4. With it set, a dialog would hand Enter and Esc to the
    // list instead of pressing its default or cancel button.
    EXPECT_EQ(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE), 0);
}

TEST_F(ListWindowTest, EraseBackgroundErasesNothingAndAnswersOne)
{
    MemoryDC dc(nullptr);
    // The bitmap is made from a screen DC because a new memory DC holds a monochrome bitmap, and
    // one compatible with it could not keep the marker's colour.
    Bitmap bitmap(CreateCompatibleBitmap(WindowDC(nullptr).get(), 20, 20));
    SelectObjectGuard select(dc.get(), bitmap.get());
    const RECT all{0, 0, 20, 20};
    Brush marker(CreateSolidBrush(RGB(1, 2, 3)));
    FillRect(dc.get(), &all, marker.get());

    // The answer 1 tells the system that the background is dealt with, so BeginPaint does not ask
    // for erasing again. The marker pixel still being there shows that the message drew nothing,
    // which is what keeps repaints free of flicker.
    EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0), 1);
    EXPECT_EQ(GetPixel(dc.get(), 5, 5), RGB(1, 2, 3));
}

TEST_F(ListWindowTest, PrintClientPaintsTheWholeClientAreaIntoTheGivenDC)
{
    RECT client{};
    GetClientRect(window, &client);
    WindowDC screen(nullptr);
    MemoryDC dc(screen.get());
    Bitmap bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    SelectObjectGuard select(dc.get(), bitmap.get());
    // Magenta differs from the window colour expected below, so a spot the list left unpainted
    // would show.
    Brush marker(CreateSolidBrush(RGB(255, 0, 255)));
    FillRect(dc.get(), &client, marker.get());

    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    // Below the header an empty list is all background.
    EXPECT_EQ(GetPixel(dc.get(), client.right / 2, client.bottom - 3), GetSysColor(COLOR_WINDOW));
    // A second probe directly under the header, in case only the lower part were filled.
    EXPECT_EQ(GetPixel(dc.get(), 2, list.headerHeight + 2), GetSysColor(COLOR_WINDOW));
}

// The fixture makes the window with WS_BORDER and WS_EX_CLIENTEDGE and without the other two
// styles, so each of the four checks sees a change made by attach.
TEST_F(ListWindowTest, AttachTradesTheBorderAndClientEdgeForAStaticEdge)
{
    EXPECT_EQ(styleOf(window) & WS_BORDER, 0);
    EXPECT_NE(styleOf(window) & WS_CLIPCHILDREN, 0);
    EXPECT_EQ(exStyleOf(window) & WS_EX_CLIENTEDGE, 0);
    EXPECT_NE(exStyleOf(window) & WS_EX_STATICEDGE, 0);
}

TEST_F(ListWindowTest, InitialiseSetsRowAndHeaderHeightFromTheMessageFont)
{
    // Three parts decide the layout: the text height plus 6 is a row, and the header is as high as
    // a row. A text 13 pixels high gives rows and a header of 19.
    EXPECT_EQ(list.rowHeight, heightTextHeight() + 6);
    EXPECT_EQ(list.headerHeight, list.rowHeight);
    int width = 0;
    int height = 0;
    // The metrics are compared with what the image list itself reports before the fixed size of 16
    // is checked, so a stale copy and a wrong size fail separately.
    ASSERT_TRUE(ImageList_GetIconSize(list.resources.images.get(), &width, &height));
    EXPECT_EQ(list.metrics.imageWidth, width);
    EXPECT_EQ(list.metrics.imageHeight, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(ImageList_GetImageCount(list.resources.images.get()), 10);
    EXPECT_NE(list.listFont, nullptr);
    EXPECT_NE(list.linkFont, nullptr);
    EXPECT_NE(list.dragDrop.headerFormat(), 0u);
    // Registering a name again returns the number it already has, so the test can ask for the
    // format itself and compare.
    EXPECT_EQ(list.dragDrop.headerFormat(), RegisterClipboardFormatW(L"HEADERCLIPBOARDFORMAT"));
    EXPECT_TRUE(list.resizeCursor);
    EXPECT_TRUE(list.linkCursor);
}

// A refusal must leave the first list in charge of the window; a null window is turned down in the
// same way.
TEST_F(ListWindowTest, SecondAttachOrInitialisedTwiceIsRefused)
{
    CListCtrl<int> other;
    EXPECT_FALSE(other.attach(window));  // already served by `list`
    EXPECT_FALSE(other.attach(nullptr));
}

TEST_F(ListWindowTest, ClassIsRegisteredOnceWithItsStyles)
{
    // Answers true although SetUpTestSuite has registered the class already.
    EXPECT_TRUE(CListCtrl<int>::registerClass());
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"ListCtrl", &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // The handles can be compared because LoadCursorW returns the same shared cursor each time for
    // a system cursor.
    EXPECT_EQ(wc.hCursor, LoadCursorW(nullptr, IDC_ARROW));
}

// Columns moved in the display order: position 0 shows column index 1 and position 1 index 0,
// so a notification that carried positions would be caught.
TEST_F(ListWindowTest, NotificationsCarryTheColumnIndexOfThePosition)
{
    list.addColumn(L"A", 50, -1, false, CELL_TEXT, 0);
    list.addColumn(L"B", 50, -1, false, CELL_TEXT, 0);
    list.addColumn(L"C", 50, -1, false, CELL_TEXT, 0);
    // Only the display order changes; each column keeps the index it was given when added.
    // Position 2 is untouched and still shows index 2.
    std::swap(list.columns[0], list.columns[1]);

    struct Case {
        int32_t item;
        int32_t position;
        int32_t code;
        int32_t subItem;
    };
    // The case {2, 0, LN_CLICK, 1} reads: row 2, position 0, which now holds the column with index
    // 1, so subItem must be 1. Passing the position through would give 0.
    const Case cases[] = {
        {2, 0, LN_CLICK, 1},     {2, 1, LN_SELCHANGED, 0}, {0, 2, LN_MODIFIED, 2},
        {-1, -1, LN_RCLICK, 0},  // no column reads as the first column index, 0
        {4, 7, LN_DBLCLICK, 0},  // a position out of range as well
        {1, 0, LN_LINKCLICK, 1},
    };
    for (const Case& c : cases) {
        notifications.clear();
        list.notifyParent(c.item, c.position, c.code);
        // Exactly one, or the access to notifications[0] below would be out of range or would look
        // at the wrong entry.
        ASSERT_EQ(notifications.size(), 1u) << c.code;
        const Notification& n = notifications[0];
        EXPECT_EQ(n.wParam, static_cast<WPARAM>(kListId));
        EXPECT_EQ(n.cell.hdr.hwndFrom, window);
        EXPECT_EQ(n.cell.hdr.idFrom, static_cast<UINT_PTR>(kListId));
        EXPECT_EQ(static_cast<int32_t>(n.cell.hdr.code), c.code);
        EXPECT_EQ(n.cell.item, c.item);
        EXPECT_EQ(n.cell.subItem, c.subItem) << "code " << c.code << " position " << c.position;
        // An ordinary notification leaves the remaining fields zero, so a receiver can test the
        // pointers before using them.
        EXPECT_EQ(n.cell.exitKey, 0);
        EXPECT_EQ(n.cell.text, nullptr);
        EXPECT_EQ(n.cell.dateTime, nullptr);
    }
}

TEST_F(ListWindowTest, ForeignTimersAndUnhandledMessagesReachThePreviousProcedureUnchanged)
{
    // The recorder's own procedure becomes the previous procedure of this second list, so whatever
    // recordingProc writes down has passed through the list first.
    CListCtrl<int> recorded;
    HWND recorder = attachToRecorder(recorded);

    // A real timer of someone else's id.
    SetTimer(recorder, 77, 10, nullptr);
    EXPECT_TRUE(pumpUntil([] { return !passedOn.empty(); }));
    // Stopped before the checks. The rest of the test sends its messages directly and no longer
    // pumps, so no late tick can disturb the counts.
    KillTimer(recorder, 77);
    ASSERT_FALSE(passedOn.empty());
    EXPECT_EQ(passedOn[0].message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(passedOn[0].wParam, 77u);

    passedOn.clear();
    // Sent, not posted: DispatchMessageW would take a non-zero lParam of WM_TIMER for a callback
    // address and call it. The odd value shows that lParam arrives untouched.
    SendMessageW(recorder, WM_TIMER, 4321, 0x5A5A);
    ASSERT_EQ(passedOn.size(), 1u);
    EXPECT_EQ(passedOn[0].wParam, 4321u);
    EXPECT_EQ(passedOn[0].lParam, 0x5A5A);

    // The list's own timers stay with the list.
    passedOn.clear();
    // 1001 to 1004 are the ids the list keeps for itself. Someone else's timer on the same window
    // must use another number, or the previous procedure would not hear of it.
    for (WPARAM id = 1001; id <= 1004; ++id)
        SendMessageW(recorder, WM_TIMER, id, 0);
    EXPECT_TRUE(passedOn.empty());

    // Checks the way back as well: the list returns the previous procedure's answer rather than
    // one of its own.
    EXPECT_EQ(SendMessageW(recorder, kProbeMessage, 11, 22), kProbeResult);
    ASSERT_EQ(passedOn.size(), 1u);
    EXPECT_EQ(passedOn[0].wParam, 11u);
    EXPECT_EQ(passedOn[0].lParam, 22);
}

TEST_F(ListWindowTest, EditorColoursGoToThePreviousProcedure)
{
    CListCtrl<int> recorded;
    HWND recorder = attachToRecorder(recorded);
    HWND child = CreateWindowExW(0, L"ListTestChild", nullptr, WS_CHILD, 0, 0, 10, 10, recorder,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    WindowDC dc(child);
    // Cleared only after the child exists, because creating a window sends messages of its own.
    passedOn.clear();
    reflected.clear();
    // Carries what an edit control sends before it paints: its DC in wParam and its handle in
    // lParam. The previous procedure gets the chance to choose the colours.
    SendMessageW(recorder, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()),
                 reinterpret_cast<LPARAM>(child));
    ASSERT_EQ(passedOn.size(), 1u);
    EXPECT_EQ(passedOn[0].message, static_cast<UINT>(WM_CTLCOLOREDIT));
    EXPECT_TRUE(reflected.empty());  // not reflected to the editor
}

// A child's WM_COMMAND and WM_NOTIFY go back to the child as WMR_ messages, so a control can
// handle its own events. LN_ENDEDIT is the exception, because the list itself has to act on it.
TEST_F(ListWindowTest, ChildNotificationsAreReflectedExceptTheEndOfAnEdit)
{
    HWND child = CreateWindowExW(0, L"ListTestChild", nullptr, WS_CHILD, 0, 0, 10, 10, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(5)),
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    reflected.clear();  // the child's WM_PARENTNOTIFY came back to it already

    // For a WM_COMMAND from a control, lParam is the control's handle; this is where the reflected
    // message has to go, with wParam unchanged.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), reinterpret_cast<LPARAM>(child));
    ASSERT_EQ(reflected.size(), 1u);
    EXPECT_EQ(reflected[0].message, WMR_COMMAND);
    EXPECT_EQ(reflected[0].wParam, MAKEWPARAM(5, EN_CHANGE));

    reflected.clear();
    NMHDR other{child, 5, static_cast<UINT>(NM_CLICK)};
    SendMessageW(window, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&other));
    ASSERT_EQ(reflected.size(), 1u);
    EXPECT_EQ(reflected[0].message, WMR_NOTIFY);

    reflected.clear();
    notifications.clear();
    // Item and subItem stay 0 although this list has no rows or columns. The end of the edit must
    // still lead to one LN_MODIFIED and to nothing that carries LN_ENDEDIT.
    NMLISTCELL end{};
    end.hdr = NMHDR{child, 5, static_cast<UINT>(LN_ENDEDIT)};
    end.exitKey = VK_RETURN;
    end.text = L"x";
    SendMessageW(window, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&end));
    EXPECT_TRUE(reflected.empty());
    // Never passed on to the parent either: the parent hears of the written cell only.
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].cell.hdr.code, static_cast<UINT>(LN_MODIFIED));
}

// The list is empty and has nothing to scroll, yet the answer is still 1. The point in lParam is
// in screen coordinates, as WM_MOUSEWHEEL has it.
TEST_F(ListWindowTest, WheelIsAnsweredAsHandled)
{
    EXPECT_EQ(SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(100, 100)),
              1);
}

TEST_F(ListWindowTest, MouseLeaveForgetsTheHotCellAndHeaderItem)
{
    // The peer writes the state directly, so the test needs no mouse movement. The public
    // accessors further down only read it.
    ListStatePeer::hover(list).hotItem = 2;
    ListStatePeer::hover(list).hotSubItem = 1;
    ListStatePeer::header(list).hotHeaderColumn = 0;
    list.onMouseLeaveTracked();
    EXPECT_EQ(SendMessageW(window, WM_MOUSELEAVE, 0, 0), 0);
    EXPECT_EQ(list.hoverState().hotItem, -1);
    EXPECT_EQ(list.hoverState().hotSubItem, -1);
    EXPECT_EQ(list.headerState().hotHeaderColumn, -1);
    // A request for WM_MOUSELEAVE serves once and is used up when the message comes. If the flag
    // stayed set, the next entry of the mouse would not be tracked.
    EXPECT_FALSE(list.hoverState().mouseLeaveTracked);
}

TEST_F(ListWindowTest, DropArrowsAreAHiddenDisabledToolPopupShapedAsTwoArrows)
{
    usePopups(list);
    // Read after usePopups, since the window does not exist before the first use.
    HWND arrows = list.dropArrows.hwnd();
    ASSERT_NE(arrows, nullptr);
    const int l = list.headerHeight + 20;
    EXPECT_FALSE(IsWindowVisible(arrows));
    EXPECT_NE(styleOf(arrows) & WS_POPUP, 0);
    EXPECT_NE(styleOf(arrows) & WS_DISABLED, 0);
    EXPECT_NE(exStyleOf(arrows) & WS_EX_TOOLWINDOW, 0);
    // The owner is the top-level window and not the list, because a child window cannot own a
    // popup.
    EXPECT_EQ(GetWindow(arrows, GW_OWNER), GetAncestor(window, GA_ROOT));
    const SIZE size = windowSize(arrows);
    EXPECT_EQ(size.cx, 12);
    EXPECT_EQ(size.cy, l);

    // GetWindowRgn copies into a region that must exist already, hence the empty one.
    Region shape(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(arrows, shape.get()), ERROR);
    // Built again with the same height at the base DPI and compared as a whole; the probes further
    // down then check the shape without relying on makeRegion.
    Region expected = CDropArrows::makeRegion(l);
    EXPECT_TRUE(EqualRgn(shape.get(), expected.get()));
    // At twice the DPI the arrows are twice as wide (the height is the caller's); a polygon's
    // region leaves out its right and bottom edges, hence the pixel of slack.
    Region doubled = CDropArrows::makeRegion(2 * l, 2 * kBaseDpi);
    RECT box{};
    RECT doubledBox{};
    ASSERT_NE(GetRgnBox(expected.get(), &box), ERROR);
    ASSERT_NE(GetRgnBox(doubled.get(), &doubledBox), ERROR);
    EXPECT_NEAR(doubledBox.right, 2 * box.right, 1);
    EXPECT_NEAR(doubledBox.bottom, 2 * box.bottom, 1);
    struct Probe {
        int x;
        int y;
        bool inside;
    };
    // Column 6 is the middle of the 12-pixel popup. Points near the top and near the bottom lie in
    // an arrow; the corners and the middle row lie outside. With a header of 19, l is 39: the gap
    // is probed at 19, the lower arrow at 37 and 33.
    const Probe probes[] = {
        {6, 2, true},       {6, 6, true},     {1, 1, false},    {11, 1, false},
        {6, l / 2, false},  {6, l - 2, true}, {6, l - 6, true}, {1, l - 1, false},
        {11, l - 1, false}, {0, 0, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(PtInRegion(shape.get(), p.x, p.y) != 0, p.inside) << p.x << "," << p.y;
}

TEST_F(ListWindowTest, DropArrowsShowRedArrowsPointingAtTheBoundary)
{
    const int l = list.headerHeight + 20;
    list.showDropArrows(ListPoint{100, list.headerHeight / 2});
    HWND arrows = list.dropArrows.hwnd();
    ASSERT_TRUE(IsWindowVisible(arrows));
    // The arrows are placed from a client point, but GetWindowRect reports screen coordinates, so
    // the boundary has to be converted before the two are compared.
    POINT boundary{100, list.headerHeight / 2};
    ClientToScreen(window, &boundary);
    RECT r{};
    GetWindowRect(arrows, &r);
    // The popup begins 7 pixels left of the boundary and half its height above the middle of the
    // header. For l = 39 that is 39 / 2 = 19 pixels, so it sticks out above and below the header.
    EXPECT_EQ(r.left, boundary.x - 7);
    EXPECT_EQ(r.top, boundary.y - l / 2);
    EXPECT_EQ(r.right - r.left, 12);  // not resized

    // UpdateWindow has the popup paint at once, and the pump lets the windows beneath it finish.
    // Only then do the screen pixels mean anything.
    UpdateWindow(arrows);
    pumpMessages();
    EXPECT_EQ(screenPixel(r.left + 6, r.top + 3), RGB(255, 0, 0));
    EXPECT_EQ(screenPixel(r.left + 6, r.bottom - 3), RGB(255, 0, 0));
    EXPECT_NE(screenPixel(r.left + 6, r.top + l / 2),
              RGB(255, 0, 0));  // the gap shows the list beneath

    list.hideDropArrows();
    EXPECT_FALSE(IsWindowVisible(arrows));
}

// The tip has a tooltip window of its own, owned by the tip, so destroying the tip takes it along
// as well.
TEST_F(ListWindowTest, TitleTipIsAHiddenTopMostToolPopupWithItsOwnTooltip)
{
    usePopups(list);
    HWND tip = list.titleTip.hwnd();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_NE(styleOf(tip) & WS_POPUP, 0);
    EXPECT_NE(exStyleOf(tip) & WS_EX_TOPMOST, 0);
    EXPECT_NE(exStyleOf(tip) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), GetAncestor(window, GA_ROOT));
    HWND tipToolTip = list.titleTip.toolTipWindow();
    ASSERT_NE(tipToolTip, nullptr);
    EXPECT_EQ(GetWindow(tipToolTip, GW_OWNER), tip);
    // Without a maximum width the answer would be -1, and line breaks in a text would not start
    // new lines. 32767 permits them and in practice wraps nothing.
    EXPECT_EQ(SendMessageW(tipToolTip, TTM_GETMAXTIPWIDTH, 0, 0), 32767);
    ASSERT_NE(list.titleTip.font(), nullptr);
    // Both handles are the same object. The tip must not delete it, and it must be made again when
    // the list changes its font.
    EXPECT_EQ(list.titleTip.font(), list.resources.listFont.get());  // the list's, shared
}

TEST_F(ListWindowTest, ListToolTipIsOwnedByTheListWithUnlimitedWidth)
{
    usePopups(list);
    ASSERT_NE(list.toolTip.window(), nullptr);
    wchar_t name[64] = {};
    GetClassNameW(list.toolTip.window(), name, 64);
    EXPECT_STREQ(name, TOOLTIPS_CLASSW);
    // As with the other popups, the owner is the top-level window, so the end of the list window
    // alone would not remove it.
    EXPECT_EQ(GetWindow(list.toolTip.window(), GW_OWNER), GetAncestor(window, GA_ROOT));
    EXPECT_EQ(SendMessageW(list.toolTip.window(), TTM_GETMAXTIPWIDTH, 0, 0), 32767);
}

TEST_F(ListWindowTest, RowToolTipRegistersToolThousandOverTheRow)
{
    const ListRect row{0, 30, 200, 50};
    list.showRowToolTip(row, L"about this row");
    // A tooltip control finds a tool by the pair of hwnd and uId. Both must be set as the list
    // registered them, or the query fails.
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = window;
    info.uId = 1000;
    // TTM_GETTOOLINFOW writes the text into the caller's buffer without being told its length, so
    // the buffer has to be large enough for the text.
    wchar_t text[80] = {};
    info.lpszText = text;
    ASSERT_TRUE(
        SendMessageW(list.toolTip.window(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.rect.top, 30);
    EXPECT_EQ(info.rect.right, 200);
    EXPECT_STREQ(text, L"about this row");

    list.hideRowToolTip();
    // Hiding removes the tool altogether; it is not merely switched off. The same query that
    // succeeded above now finds nothing.
    EXPECT_FALSE(
        SendMessageW(list.toolTip.window(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
}

TEST_F(ListWindowTest, TitleTipShowsOnlyTextsThatDoNotFitAndTakesTheCapture)
{
    usePopups(list);
    const std::wstring text = L"A text far too long for its narrow cell";
    // The width in pixels with the tip's own font. The boxes below are built from it, so the test
    // holds for whichever message font the system has.
    const int w = list.titleTip.measure(text);
    ASSERT_GT(w, 0);
    const int top = list.headerHeight;

    // Exactly wide enough (width - 1 = w): no tip.
    EXPECT_FALSE(list.showTitleTip(ListRect{20, top, 20 + w + 1, top + list.rowHeight}, text, L""));
    EXPECT_FALSE(IsWindowVisible(list.titleTip.hwnd()));

    // One pixel short: the tip, w + 11 wide, 4 pixels left of the text box, with the capture.
    const ListRect box{20, top, 20 + w, top + list.rowHeight};
    // For w = 200 the first box runs from 20 to 221 and holds the text; this one ends at 220 and
    // does not, so the tip appears, 211 pixels wide.
    ASSERT_TRUE(list.showTitleTip(box, text, L""));
    HWND tip = list.titleTip.hwnd();
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetCapture(), tip);
    POINT origin{box.left, box.top};
    ClientToScreen(window, &origin);
    RECT r{};
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, origin.x - 4);
    EXPECT_EQ(r.top, origin.y);
    EXPECT_EQ(r.right - r.left, w + 11);
    EXPECT_EQ(r.bottom - r.top, list.rowHeight);
    // The tip keeps its text as its window text. The 39 characters fit the buffer with room for
    // the terminator.
    wchar_t shown[64] = {};
    GetWindowTextW(tip, shown, 64);
    EXPECT_EQ(std::wstring(shown), text);

    list.hideTitleTip();
    EXPECT_FALSE(IsWindowVisible(tip));
    // The capture has to be given back on hiding, or the hidden tip would go on receiving the
    // mouse input meant for others.
    EXPECT_NE(GetCapture(), tip);
}

// Themed: a rounded double frame over a light gradient; classic: the info colours in a one-pixel
// frame of the text colour. The letters in both.
TEST_F(ListWindowTest, TitleTipPaintsItsTextOverItsFrameInBothLooks)
{
    const std::wstring text = L"WWWWWWWWWWWWWWWWWWWW";
    const int top = list.headerHeight;
    // Brings the theme library back on each way out of the test, including an ASSERT that returns
    // early. Otherwise the tests that follow would run in the classic look.
    struct ThemesBack {
        ~ThemesBack() { setThemeLibraryHidden(false); }
    } themesBack;
    for (bool themed : {true, false}) {
        SCOPED_TRACE(themed);
        setThemeLibraryHidden(!themed);
        ASSERT_TRUE(list.refreshMetrics());  // makes the tip again, in this look
        ASSERT_EQ(list.titleTip.themedLook(), themed);
        // The reference stays good in both rounds because the tip object is a member of the list;
        // only its window is replaced. The handle must therefore be read again after each refresh.
        const CTitleTip& t = list.titleTip;
        ASSERT_TRUE(list.showTitleTip(ListRect{20, top, 40, top + list.rowHeight}, text, L""));
        HWND tip = t.hwnd();
        UpdateWindow(tip);
        pumpMessages();
        RECT r{};
        GetWindowRect(tip, &r);
        // The frame is probed at the middle of the top edge, well away from the rounded corners.
        const int middle = (r.left + r.right) / 2;
        if (themed) {
            const ListColours& c = list.colours;
            EXPECT_EQ(t.textColour(), GetSysColor(COLOR_WINDOWTEXT));
            EXPECT_EQ(screenPixel(middle, r.top), RGB(220, 220, 220));
            EXPECT_EQ(screenPixel(middle, r.top), toColorRef(c.blurFrameOuter));
            EXPECT_EQ(screenPixel(middle, r.top + 1), toColorRef(c.blurFrameInner));
            EXPECT_EQ(screenPixel(r.left, r.top),
                      GetSysColor(COLOR_WINDOW));  // outside the rounding
            // Two pixels inside the edge the gradient has already moved a little from its end
            // colour, hence the tolerance of 3.
            EXPECT_TRUE(closeTo(screenPixel(r.left + 2, r.top + 2), toColorRef(c.blurFillTop), 3));
            EXPECT_TRUE(
                closeTo(screenPixel(r.left + 2, r.bottom - 3), toColorRef(c.blurFillBottom), 3));
        } else {
            EXPECT_EQ(t.textColour(), GetSysColor(COLOR_INFOTEXT));
            EXPECT_EQ(screenPixel(middle, r.top), t.textColour());
            // In the classic look even the corner pixel belongs to the frame, since nothing is
            // rounded off.
            EXPECT_EQ(screenPixel(r.left, r.top), t.textColour());
            EXPECT_EQ(screenPixel(r.left + 1, r.top + 1), GetSysColor(COLOR_INFOBK));
        }
        // Counts dark pixels where the text lies. The tip is w + 11 wide and starts 4 pixels left
        // of the text box, so leaving out 4 on the left and 7 on the right keeps the w text
        // columns. It also keeps the dark classic frame out of the count.
        int dark = 0;
        for (int x = r.left + 4; x < r.right - 7; ++x)
            for (int y = r.top + 2; y < r.bottom - 2; ++y)
                if (GetRValue(screenPixel(x, y)) < 100)
                    ++dark;
        EXPECT_GT(dark, 20);  // the letters
        // Hidden before the next round, which makes the tip anew in the other look and must not
        // find the old one holding the capture.
        list.hideTitleTip();
    }
}

TEST_F(ListWindowTest, CancelModeHidesTheTipAndTheArrowsAndForgetsThePressedItemAndTheResize)
{
    const int top = list.headerHeight;
    ASSERT_TRUE(list.showTitleTip(ListRect{20, top, 40, top + list.rowHeight},
                                  L"a long enough text here", L""));
    // The states of several mouse actions are set at once, which real input could hardly produce,
    // so that one message can be seen to clear them together.
    ListStatePeer::hover(list).titleTipItem = 3;
    ListStatePeer::hover(list).titleTipPosition = 1;
    list.showDropArrows(ListPoint{50, 5});
    ListStatePeer::header(list).pressedColumn = 2;
    ListStatePeer::columnDrag(list).draggedColumn = 1;
    ListStatePeer::header(list).resizing =
        1;  // a divider drag the system interrupts ends where it is
    ListStatePeer::header(list).resizeColumn = 1;

    // The system sends this when something else, such as a dialog, takes over the input. The
    // matching button release may then never arrive, so the list cannot wait for it to end a drag.
    EXPECT_EQ(SendMessageW(window, WM_CANCELMODE, 0, 0), 0);
    EXPECT_EQ(list.headerState().resizing, 0);
    EXPECT_EQ(list.headerState().resizeColumn, -1);
    EXPECT_FALSE(IsWindowVisible(list.titleTip.hwnd()));
    EXPECT_NE(GetCapture(), list.titleTip.hwnd());
    EXPECT_FALSE(IsWindowVisible(list.dropArrows.hwnd()));
    EXPECT_EQ(list.hoverState().titleTipItem, -1);
    EXPECT_EQ(list.hoverState().titleTipPosition, -1);
    EXPECT_EQ(list.headerState().pressedColumn, -1);
    EXPECT_EQ(list.columnDragState().draggedColumn, -1);
}

TEST_F(ListWindowTest, SettingChangeRecreatesTheTitleTipAndKeepsTheArrowsOfAnUnchangedHeight)
{
    // The popups must exist beforehand, because a setting change makes none by itself.
    usePopups(list);
    HWND oldTip = list.titleTip.hwnd();
    HWND arrows = list.dropArrows.hwnd();
    const int height = list.rowHeight;
    EXPECT_EQ(SendMessageW(window, WM_SETTINGCHANGE, 0, 0), 0);
    EXPECT_EQ(list.rowHeight, height);
    // The arrows' height follows the header's. With the header as high as before, their window and
    // its region still fit and are kept, whereas the tip is made again with the new font.
    EXPECT_EQ(list.dropArrows.hwnd(), arrows);
    EXPECT_NE(list.titleTip.hwnd(), nullptr);
    EXPECT_TRUE(IsWindow(list.titleTip.hwnd()));
    EXPECT_TRUE(list.titleTip.hwnd() != oldTip || !IsWindow(oldTip));
}

TEST_F(ListWindowTest, DestroyTakesTheAuxiliaryWindowsAndKeepsTheModel)
{
    list.addColumn(L"Name", 80, -1, false, CELL_TEXT, 0);
    ASSERT_EQ(list.addItem(L"alpha", -1, 0, 0), 0);
    usePopups(list);
    HWND tip = list.titleTip.hwnd();
    HWND tipToolTip = list.titleTip.toolTipWindow();
    HWND arrows = list.dropArrows.hwnd();
    HWND toolTip = list.toolTip.window();
    // If one of them were missing here, the checks after the destruction would pass without
    // proving anything.
    ASSERT_TRUE(IsWindow(tip) && IsWindow(arrows) && IsWindow(toolTip) && IsWindow(tipToolTip));

    // The popups are owned by the parent, which lives on, so the system does not remove them with
    // this child window. The list has to destroy them itself.
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_FALSE(IsWindow(tipToolTip));
    EXPECT_FALSE(IsWindow(arrows));
    EXPECT_FALSE(IsWindow(toolTip));
    // The handles are cleared too. A stale one could later name another window, since the system
    // uses the values again.
    EXPECT_EQ(list.titleTip.hwnd(), nullptr);
    EXPECT_EQ(list.dropArrows.hwnd(), nullptr);
    EXPECT_EQ(list.toolTip.window(), nullptr);
    // Rows and columns belong to the list object and not to its window, so they can still be read.
    EXPECT_EQ(list.getItemText(0, 0), L"alpha");
    EXPECT_EQ(list.getColumnCount(), 1);
}

TEST_F(ListWindowTest, AListThatGoesBeforeItsWindowTakesItsAuxiliaryWindowsAlong)
{
    // Kept outside the block, because the handles have to be checked after the list object that
    // knew them is gone.
    HWND tip = nullptr;
    HWND arrows = nullptr;
    HWND toolTip = nullptr;
    HWND other = nullptr;
    {
        // The list object ends with this block while its window is still alive, the reverse of
        // what TearDown does for the fixture's list. The destructor has to let go of the window,
        // or later messages would reach a dead object.
        CListCtrl<int> shortLived;
        other = shortLived.create(parent, RECT{0, 0, 100, 100}, 7);
        ASSERT_NE(other, nullptr);
        usePopups(shortLived);
        tip = shortLived.titleTip.hwnd();
        arrows = shortLived.dropArrows.hwnd();
        toolTip = shortLived.toolTip.window();
    }
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(arrows, nullptr);
    ASSERT_NE(toolTip, nullptr);
    EXPECT_TRUE(IsWindow(other));
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_FALSE(IsWindow(arrows));
    EXPECT_FALSE(IsWindow(toolTip));
    EXPECT_EQ(SendMessageW(other, WM_GETDLGCODE, 0, 0), 0);  // the default procedure again
    DestroyWindow(other);
}

// The window's GDI objects go with the window, the list's own with the list object.
TEST_F(ListWindowTest, GdiObjectsAreFreedWithTheirOwners)
{
    HGDIOBJ listFont = nullptr;
    HGDIOBJ linkFont = nullptr;
    HGDIOBJ tipFont = nullptr;
    HGDIOBJ arrowBrush = nullptr;
    HGDIOBJ arrowRegion = nullptr;
    {
        CListCtrl<int> temporary;
        HWND made = temporary.create(parent, RECT{0, 0, 120, 80}, 9);
        ASSERT_NE(made, nullptr);
        usePopups(temporary);
        SendMessageW(made, WM_SETTINGCHANGE, 0, 0);  // a second set made, the first freed
        listFont = temporary.resources.listFont.get();
        linkFont = temporary.resources.linkFont.get();
        tipFont = temporary.titleTip.font();
        arrowBrush = temporary.dropArrows.brush();
        arrowRegion = temporary.dropArrows.region();
        EXPECT_EQ(tipFont, listFont);  // made again with the new font, which it borrows
        // GetObjectType answers 0 for a handle that is no longer valid, which is how the test sees
        // that an object was freed. Here it first makes sure that the handles are good.
        EXPECT_EQ(GetObjectType(arrowBrush), static_cast<DWORD>(OBJ_BRUSH));
        EXPECT_EQ(GetObjectType(arrowRegion), static_cast<DWORD>(OBJ_REGION));

        DestroyWindow(made);
        // The brush and the region serve the arrows' window and end with it. The fonts last until
        // the closing brace destroys the list object, as the checks behind the block show.
        EXPECT_EQ(GetObjectType(arrowBrush), 0u);
        EXPECT_EQ(GetObjectType(arrowRegion), 0u);
        EXPECT_EQ(GetObjectType(listFont), static_cast<DWORD>(OBJ_FONT));  // the model's fonts stay
    }
    EXPECT_EQ(GetObjectType(listFont), 0u);
    EXPECT_EQ(GetObjectType(linkFont), 0u);
}

// None of the popups is made with the list; hiding, cancelling or a setting change makes none
// either. The first use of each makes it, and later uses keep that window.
TEST_F(ListWindowTest, PopupsAreMadeOnFirstUseAndOnlyOnce)
{
    CListCtrl<int> fresh;
    HWND made = fresh.create(parent, RECT{0, 0, 200, 100}, 1002);
    ASSERT_NE(made, nullptr);
    // Captures by reference and reads the handles anew on each call, so the same check also serves
    // after the window has been destroyed.
    auto none = [&] {
        return fresh.titleTip.hwnd() == nullptr && fresh.dropArrows.hwnd() == nullptr &&
               fresh.toolTip.window() == nullptr;
    };
    EXPECT_TRUE(none());
    // From here to the next check come calls and messages that may touch the popups but have
    // nothing to show. Each must cope with a popup that does not exist yet.
    fresh.hideTitleTip();
    fresh.hideDropArrows();
    fresh.hideRowToolTip();
    SendMessageW(made, WM_CANCELMODE, 0, 0);
    SendMessageW(made, WM_SYSKEYDOWN, VK_MENU, 0);
    SendMessageW(made, WM_SETTINGCHANGE, 0, 0);
    SendMessageW(made, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(none());

    const int top = fresh.headerHeight;
    // A box 10 pixels wide, too narrow for either text used below, so that both calls really show
    // the tip.
    const ListRect narrow{20, top, 30, top + fresh.rowHeight};
    ASSERT_TRUE(fresh.showTitleTip(narrow, L"a text longer than its box", L""));
    const HWND tip = fresh.titleTip.hwnd();
    EXPECT_TRUE(IsWindowVisible(tip));
    // Each popup is made for its own use only: showing the tip brings neither the arrows nor the
    // tooltip.
    EXPECT_EQ(fresh.dropArrows.hwnd(), nullptr);
    EXPECT_EQ(fresh.toolTip.window(), nullptr);
    fresh.hideTitleTip();
    ASSERT_TRUE(fresh.showTitleTip(narrow, L"another text longer than its box", L""));
    // The same handle for a different text shows that the window is kept and only its content
    // changes.
    EXPECT_EQ(fresh.titleTip.hwnd(), tip);
    fresh.hideTitleTip();

    fresh.showDropArrows(ListPoint{50, 5});
    const HWND arrows = fresh.dropArrows.hwnd();
    EXPECT_TRUE(IsWindowVisible(arrows));
    EXPECT_EQ(fresh.dropArrows.height(), fresh.headerHeight + 20);
    fresh.hideDropArrows();
    fresh.showDropArrows(ListPoint{80, 5});
    EXPECT_EQ(fresh.dropArrows.hwnd(), arrows);
    fresh.hideDropArrows();

    EXPECT_EQ(fresh.toolTip.window(), nullptr);
    fresh.showRowToolTip(ListRect{0, 30, 200, 50}, L"first");
    const HWND toolTip = fresh.toolTip.window();
    ASSERT_NE(toolTip, nullptr);
    fresh.hideRowToolTip();
    fresh.showRowToolTip(ListRect{0, 50, 200, 70}, L"second");
    EXPECT_EQ(fresh.toolTip.window(), toolTip);

    EXPECT_TRUE(DestroyWindow(made));
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_FALSE(IsWindow(arrows));
    EXPECT_FALSE(IsWindow(toolTip));
    // The handles are back to null, the same state as before the first use.
    EXPECT_TRUE(none());
}

TEST_F(ListWindowTest, AListCreatedByItselfIsInitialisedWithTheListTraits)
{
    CListCtrl<int> own;
    HWND created = own.create(parent, RECT{0, 0, 200, 100}, 1001);
    ASSERT_NE(created, nullptr);
    wchar_t name[32] = {};
    GetClassNameW(created, name, 32);
    EXPECT_STREQ(name, L"ListCtrl");
    EXPECT_EQ(GetDlgCtrlID(created), 1001);
    const LONG_PTR style = styleOf(created);
    // Comparing with the whole mask demands that the four bits are all set; a test for non-zero
    // would be content with one.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    // Both ways to a window lead through the same setup, so a created list measures its rows like
    // the attached one.
    EXPECT_EQ(own.rowHeight, list.rowHeight);
    usePopups(own);
    EXPECT_NE(own.toolTip.window(), nullptr);
    EXPECT_NE(own.titleTip.hwnd(), nullptr);
    EXPECT_EQ(SendMessageW(created, WM_GETDLGCODE, 0, 0), 0x83);
    DestroyWindow(created);
}

TEST_F(ListWindowTest, ScrollBarsFollowTheCoreAndTheScrollMessagesMoveTheView)
{
    list.addColumn(L"Name", 80, -1, false, CELL_TEXT, 0);
    for (int i = 0; i < 40; ++i)
        list.addItem(L"row", -1, 0, 0);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &info));
    RECT client{};
    GetClientRect(window, &client);
    // The range spans the header and all rows, and a page is the client area below the header.
    // With 19-pixel rows the range ends at 19 + 40 * 19 = 779.
    EXPECT_EQ(info.nMax, list.headerHeight + 40 * list.rowHeight);
    EXPECT_EQ(static_cast<int>(info.nPage), client.bottom - list.headerHeight);

    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_GT(list.vpos, 0);
    // Only the position is asked for from here on. It is used again after the wheel message as the
    // place the view started from.
    info.fMask = SIF_POS;
    GetScrollInfo(window, SB_VERT, &info);
    EXPECT_EQ(info.nPos, list.vpos);

    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    // A positive delta scrolls up by the system's number of lines and stops at 0. With 3 lines of
    // 19 pixels the view moves 57 pixels.
    EXPECT_EQ(list.vpos, std::max(0, info.nPos - list.scrollState().wheelLines * list.rowHeight));
}

// The bar is set without drawing (each call would cost milliseconds) and drawn by the next paint:
// after the messages have run, the thumb shows where the position is.
TEST_F(ListWindowTest, ScrollBarThumbIsDrawnWhereThePositionIs)
{
    list.addColumn(L"Name", 80, -1, false, CELL_TEXT, 0);
    for (int i = 0; i < 60; ++i)
        list.addItem(L"row", -1, 0, 0);
    // Middle of the thumb on the screen. The bar's rectangle is in screen coordinates, but the
    // thumb's edges count from the top of the bar and so have to be added to it.
    auto thumbMiddle = [this] {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        EXPECT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &info));
        return POINT{(info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                     info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
    };
    pumpMessages();
    const POINT top = thumbMiddle();
    // The colour is read from the screen rather than assumed, since it depends on the theme.
    const COLORREF thumb = screenPixel(top.x, top.y);

    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    pumpMessages();
    const POINT bottom = thumbMiddle();
    // The two places must lie well apart; otherwise the old spot might still be covered by the
    // moved thumb and the last check would mean nothing.
    ASSERT_GT(bottom.y, top.y + 20);
    EXPECT_EQ(screenPixel(bottom.x, bottom.y), thumb);
    EXPECT_NE(screenPixel(top.x, top.y), thumb);  // the track where the thumb was
}

// Rows added one by one share one invalidation of the window and one of its frame until the next
// paint. After that paint, the next rows must invalidate both again: the whole client area (also
// while the rows fit and the bars do not change) and the bar, whose thumb goes from the bottom to
// the middle when the rows double below it.
TEST_F(ListWindowTest, RowsAddedAfterAPaintInvalidateTheWindowAndItsBarAgain)
{
    list.addColumn(L"Name", 80, -1, false, CELL_TEXT, 0);
    auto addRows = [this](int rows) {
        for (int i = 0; i < rows; ++i)
            list.addItem(L"row", -1, 0, 0);
    };
    // FALSE keeps GetUpdateRect from erasing, and asking does not validate anything, so the check
    // leaves the pending paint as it was.
    auto wholeClientInvalid = [this] {
        RECT client{};
        RECT update{};
        GetClientRect(window, &client);
        return GetUpdateRect(window, &update, FALSE) && EqualRect(&update, &client);
    };
    auto thumbMiddle = [this] {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        EXPECT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &info));
        return POINT{(info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                     info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
    };
    // Few enough rows to fit, so no scroll bar changes and the invalidation cannot come from
    // there.
    addRows(3);
    pumpMessages();
    // Nothing is pending any more, so the invalid area found next can only come from the row added
    // next.
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    addRows(1);
    EXPECT_TRUE(wholeClientInvalid());

    // 3 + 1 + 996 makes 1000 rows, far more than fit, so the bar is in play from here on.
    addRows(996);
    EXPECT_TRUE(wholeClientInvalid());
    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    pumpMessages();
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    const POINT bottom = thumbMiddle();
    const COLORREF thumb = screenPixel(bottom.x, bottom.y);

    // Doubles the rows to 2000 while the position stays. What was the end of the range becomes its
    // middle, and the thumb has to move up although nobody scrolled.
    addRows(1000);
    EXPECT_TRUE(wholeClientInvalid());
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &info));
    EXPECT_EQ(info.nMax, list.headerHeight + 2000 * list.rowHeight);
    EXPECT_EQ(info.nPos, list.vpos);
    pumpMessages();
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    const POINT middle = thumbMiddle();
    // Ensures that the thumb has left its old place before the colour at that place is compared.
    ASSERT_LT(middle.y, bottom.y - 20);
    EXPECT_EQ(screenPixel(middle.x, middle.y), thumb);
    EXPECT_NE(screenPixel(bottom.x, bottom.y), thumb);  // the track where the thumb was
}

// ---- Input reaching the core through the table ------------------------------------------------------

// Three columns as the tag editor has them: a three-state box, a name and a value; five rows.
class ListInputTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        // The base must come first: it makes the window and attaches the list that the columns and
        // rows go into.
        ListWindowTest::SetUp();
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Value", 80, -1, false, CELL_TEXT, 0);
        // The first column of each row gets the text -1, one of the states of the box; a single
        // click or Space turns it into 0. The value column stays empty.
        for (const wchar_t* name : {L"alpha", L"beta", L"gamma", L"delta", L"epsilon"}) {
            const int32_t item = list.addItem(L"-1", -1, 0, 0);
            list.setItemText(item, 1, name);
        }
        // The tests compare whole sequences of codes, so nothing from the filling may remain.
        notifications.clear();
    }

    // Client point in the middle of a cell.
    POINT cellPoint(int32_t item, int32_t position)
    {
        // Takes the display position, not the column index. The point is in client coordinates, as
        // mouse messages carry it.
        ListRect r;
        EXPECT_TRUE(list.getCellRect(item, position, r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Ten pixels under the fifth row. With 19-pixel rows this is 19 + 95 + 10 = 124, still inside
    // the 200-pixel window.
    POINT belowLastRow() { return POINT{50, list.headerHeight + 5 * list.rowHeight + 10}; }

    void send(UINT message, WPARAM keys, POINT p)
    {
        SendMessageW(window, message, keys, MAKELPARAM(p.x, p.y));
    }
    void click(POINT p, WPARAM keys = 0)
    {
        // The press reports the button as down and the release does not, because the key flags
        // describe the state after the event.
        send(WM_LBUTTONDOWN, keys | MK_LBUTTON, p);
        send(WM_LBUTTONUP, keys, p);
    }

    std::vector<int32_t> codes() const
    {
        // Reduces the record to its codes, so that a test can compare number and order in one
        // step.
        std::vector<int32_t> result;
        for (const Notification& n : notifications)
            result.push_back(static_cast<int32_t>(n.cell.hdr.code));
        return result;
    }
};

// A real click through the X server, on the empty space below the last row.
TEST_F(ListInputTest, RealClickBelowTheRowsNotifiesAClickOnNoItem)
{
    POINT p = belowLastRow();
    ClientToScreen(window, &p);
    // The injected events carry no coordinates and act where the cursor is, so it must be moved
    // first, in screen coordinates.
    SetCursorPos(p.x, p.y);
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    // Injected input arrives through the message queue, unlike the sent messages of the other
    // tests, so the test has to pump and wait for it.
    ASSERT_TRUE(pumpUntil([] { return !notifications.empty(); }));
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(notifications[0].cell.hdr.code), LN_CLICK);
    EXPECT_EQ(notifications[0].cell.item, -1);
    EXPECT_EQ(notifications[0].cell.subItem, 0);
    EXPECT_EQ(GetFocus(), window);    // the press took the focus
    EXPECT_NE(GetCapture(), window);  // and the release gave the capture back
}

TEST_F(ListInputTest, ClickOnACheckBoxSelectsTheRowThenCyclesTheBox)
{
    click(cellPoint(1, 0));
    // The order matters to the parent: when it hears of the changed box, the row is already the
    // selected one.
    EXPECT_EQ(codes(), (std::vector<int32_t>{LN_SELCHANGED, LN_MODIFIED, LN_CLICK}));
    for (const Notification& n : notifications) {
        EXPECT_EQ(n.cell.item, 1);
        EXPECT_EQ(n.cell.subItem, 0);
    }
    EXPECT_EQ(list.getItemText(1, 0), L"0");
    EXPECT_TRUE(list.isSelected(1));
}

TEST_F(ListInputTest, ShiftClickOverThreeItemsReportsSubItemZero)
{
    // A plain click on the first row sets the point from which the Shift click extends the
    // selection.
    click(cellPoint(0, 2));
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications[0].cell.subItem, 2);  // one item: the clicked column's index
    notifications.clear();
    click(cellPoint(2, 2), MK_SHIFT);
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(static_cast<int32_t>(notifications[0].cell.hdr.code), LN_SELCHANGED);
    EXPECT_EQ(notifications[0].cell.item, 2);
    // The click was on position 2, but a selection of several rows belongs to no single column, so
    // 0 is reported instead.
    EXPECT_EQ(notifications[0].cell.subItem, 0);
    EXPECT_EQ(list.selection, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(ListInputTest, RightClickAndDoubleClickOnEmptySpaceCarryNoItem)
{
    send(WM_RBUTTONDOWN, MK_RBUTTON, belowLastRow());
    send(WM_RBUTTONUP, 0, belowLastRow());
    send(WM_LBUTTONDBLCLK, MK_LBUTTON, belowLastRow());
    send(WM_LBUTTONUP, 0, belowLastRow());
    // The press of a double click replaces the second plain press, and its release still counts as
    // a click. Nothing is selected, so no LN_SELCHANGED appears.
    EXPECT_EQ(codes(), (std::vector<int32_t>{LN_RCLICK, LN_DBLCLICK, LN_CLICK}));
    for (const Notification& n : notifications) {
        EXPECT_EQ(n.cell.item, -1);
        EXPECT_EQ(n.cell.subItem, 0);
    }
}

TEST_F(ListInputTest, KeysReachTheKeyboardRules)
{
    click(cellPoint(0, 1));
    notifications.clear();
    SendMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(codes(), (std::vector<int32_t>{LN_SELCHANGED}));
    // Down moves from the clicked row 0 to row 1.
    EXPECT_EQ(notifications[0].cell.item, 1);
    SendMessageW(window, WM_KEYDOWN, VK_SPACE, 0);
    // Space switches the box in the first column, although the click before it was on the name
    // column.
    EXPECT_EQ(list.getItemText(1, 0), L"0");
}

// In a dialog's message loop Tab stays with the list, while Enter keeps its dialog meaning.
TEST_F(ListInputTest, DialogKeysLeaveTabToTheListAndEnterToTheDialog)
{
    HWND button = CreateWindowExW(
        0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 320, 10, 60, 24, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    click(cellPoint(0, 1));
    // IsDialogMessageW asks the window the key is meant for what it wants, so the list must have
    // the focus for the test to say anything.
    ASSERT_EQ(GetFocus(), window);
    notifications.clear();
    commands.clear();
    // Repeats the loop of a modal dialog: IsDialogMessageW sees each message first, and only what
    // it declines is dispatched. The key is posted because it has to come out of the queue for
    // this.
    auto runDialogKey = [this](WPARAM key) {
        PostMessageW(window, WM_KEYDOWN, key, 0);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageW(parent, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    };
    runDialogKey(VK_TAB);
    // Without DLGC_WANTTAB in the list's answer the focus would now be on the button.
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(codes(),
              (std::vector<int32_t>{}));  // Tab re-selects the focus item: one item, no news
    EXPECT_TRUE(commands.empty());

    runDialogKey(VK_RETURN);
    // The list does not claim Enter, so the dialog handling turns it into a command. The parent
    // names no default button, and the fallback is IDOK.
    EXPECT_EQ(commands, (std::vector<WORD>{IDOK}));
}

// A click on the title tip is the same click on the list beneath it; leaving the tip hides it.
// The tip shows exactly when painting cuts the text with an ellipsis: at the width where the
// painted text box holds the text it does not, one pixel narrower it does.
TEST_F(ListInputTest, TitleTipComesExactlyWhenThePaintedTextIsCutOff)
{
    const std::wstring text = L"epsilon, and then some";
    list.setItemText(4, 1, text);
    usePopups(list);
    const int w = list.titleTip.measure(text);
    ASSERT_GT(w, 0);
    const ListPoint size = list.clientSize();
    struct Case {
        int width;  // painted text box of position 1: width - 12; the tip's text box: width - 11
        bool cut;
    } cases[] = {{w + 12, false}, {w + 11, true}, {w + 13, false}};
    // For w = 120 the widths are 132, 131 and 133: the painted box holds 120, 119 and 121 pixels,
    // so only the second cuts the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        list.setColumnWidth(1, c.width);
        // A tip left from the case before would hold the capture and could pass for the result of
        // this one.
        list.hideTitleTip();
        Canvas painted(size.x, size.y);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(painted.dc()), PRF_CLIENT);
        // The same text drawn whole, without an ellipsis, in the painted text box.
        const RECT box = toRect(list.cellTextBox(list.paintCellRect(list.rowRect(4), 1), 1));
        ASSERT_EQ(box.right - box.left, c.width - 12);
        Canvas whole(size.x, size.y);
        fillSolid(whole.dc(), RECT{0, 0, size.x, size.y}, toColorRef(list.colours.windowColour));
        {
            SelectObjectGuard font(whole.dc(), list.resources.listFont.get());
            SetBkMode(whole.dc(), TRANSPARENT);
            SetTextColor(whole.dc(), toColorRef(list.colours.textColour));
            // DrawTextW takes a rectangle it may change, so it gets a copy; box is needed again
            // for the comparison and for the mouse point.
            RECT r = box;
            DrawTextW(whole.dc(), text.c_str(), static_cast<int>(text.size()), &r,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        // Only the text box is compared. If both drawings agree there, the list painted the full
        // text; an ellipsis makes them differ.
        EXPECT_EQ(!painted.sameAs(whole, box), c.cut);

        // A move over the text makes the list decide for itself whether to show the tip, and it
        // must decide as the painting did.
        send(WM_MOUSEMOVE, 0, POINT{box.left + 5, (box.top + box.bottom) / 2});
        EXPECT_EQ(IsWindowVisible(list.titleTip.hwnd()) != FALSE, c.cut);
    }
    list.hideTitleTip();
}

TEST_F(ListInputTest, TitleTipPassesClicksToTheListAndHidesWhenTheMouseLeaves)
{
    ListRect cell;
    ASSERT_TRUE(list.getCellRect(2, 1, cell));
    ListRect box = list.cellTextBox(cell, 1);
    box.right = box.left + 10;  // far too narrow for "gamma"
    ASSERT_TRUE(list.showTitleTip(box, list.getItemText(2, 1), L""));
    HWND tip = list.titleTip.hwnd();

    // A point of the tip that lies over the cell's text box.
    POINT onTip{8, list.rowHeight / 2};
    // The tip starts 4 pixels left of the text box, so its x = 8 lies 4 pixels into the box and
    // over the same cell of the list.
    SendMessageW(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onTip.x, onTip.y));
    SendMessageW(tip, WM_LBUTTONUP, 0, MAKELPARAM(onTip.x, onTip.y));
    // Waits for both notifications, so the test holds whether the click is handed on directly or
    // through the queue.
    ASSERT_TRUE(pumpUntil([] { return notifications.size() >= 2; }));
    EXPECT_EQ(codes(), (std::vector<int32_t>{LN_SELCHANGED, LN_CLICK}));
    EXPECT_EQ(notifications[0].cell.item, 2);
    EXPECT_EQ(notifications[0].cell.subItem, 1);
    EXPECT_TRUE(list.isSelected(2));
    EXPECT_FALSE(IsWindowVisible(tip));  // the press in the list hid it

    // Shown again because the click has hidden it. The handle in tip stays valid, since the window
    // is only hidden and used again.
    ASSERT_TRUE(list.showTitleTip(box, list.getItemText(2, 1), L""));
    RECT r{};
    GetWindowRect(tip, &r);
    // A point 5 pixels beyond the right edge, in the tip's own client coordinates. The tip gets
    // such moves only because it holds the capture, and it has to hide on the first of them.
    SendMessageW(tip, WM_MOUSEMOVE, 0, MAKELPARAM(r.right - r.left + 5, 2));
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_NE(GetCapture(), tip);
}

}  // namespace
