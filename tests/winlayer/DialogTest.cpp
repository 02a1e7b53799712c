// Dialogs of the window layer on real dialogs from in-memory templates: modal runs and their
// results, the dialog procedure's result conventions, the simple dialog, and the resize mix-in.
#include "DialogTemplate.h"
#include "winlayer/AppModule.h"
#include "winlayer/Dialog.h"
#include "winlayer/DialogResize.h"
#include "winlayer/Dpi.h"

#include <gtest/gtest.h>

#include <vector>

using namespace winlayer;

namespace {

// Under Wine on a bare X server every visible top-level window takes about two seconds to go
// away (it waits for a window manager), so these tests open as few dialogs as show the rules.
constexpr DWORD popupStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

// Posts messages to the dialog titled `title` from a thread timer, that is from inside the modal
// loop of the dialog, as a user would press its buttons.
struct PendingPost {
    const wchar_t* title;
    UINT message;
    WPARAM wParam;
};
std::vector<PendingPost> pendingPosts;

void CALLBACK postPending(HWND, UINT, UINT_PTR timer, DWORD)
{
    for (auto it = pendingPosts.begin(); it != pendingPosts.end(); ++it) {
        HWND dialog = FindWindowW(L"#32770", it->title);
        if (dialog == nullptr)
            continue;
        PostMessageW(dialog, it->message, it->wParam, 0);
        pendingPosts.erase(it);
        break;
    }
    if (pendingPosts.empty())
        KillTimer(nullptr, timer);
}

void postLater(std::vector<PendingPost> posts)
{
    pendingPosts = std::move(posts);
    SetTimer(nullptr, 0, 10, postPending);
}

class CEndDlg : public CDialogImpl<CEndDlg> {
public:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<CEndDlg>;
        static constexpr Row table[] = {
            Row::message(WM_INITDIALOG, &CEndDlg::onInitDialog),
            Row::message(WM_APP, &CEndDlg::onEnd),
            Row::message(WM_APP + 1, &CEndDlg::onAnswer),
            Row::message(WM_CTLCOLORDLG, &CEndDlg::onColour),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }
    void OnFinalMessage(HWND) override { finalCalls++; }

    LRESULT onInitDialog(UINT, WPARAM, LPARAM lParam, bool&)
    {
        initParam = lParam;
        if (focusSecond)
            SetFocus(getDlgItem(12));
        if (postEnd)
            PostMessageW(hwnd(), WM_APP, 0, 0);
        return focusSecond ? FALSE : TRUE;
    }
    LRESULT onEnd(UINT, WPARAM, LPARAM, bool&)
    {
        focusAtEnd = GetDlgCtrlID(GetFocus());
        endDialog(42);
        return 0;
    }
    LRESULT onAnswer(UINT, WPARAM, LPARAM, bool&) { return 1234; }
    LRESULT onColour(UINT, WPARAM, LPARAM, bool&)
    {
        return reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH));
    }

    bool postEnd = true;
    bool focusSecond = false;
    LPARAM initParam = 0;
    int focusAtEnd = 0;
    int finalCalls = 0;
};

DialogTemplate twoEdits(const wchar_t* title)
{
    DialogTemplate tmpl(popupStyle, 160, 60, title);
    tmpl.control(0x0081, 11, WS_TABSTOP | WS_BORDER, 5, 5, 60, 12)
        .control(0x0081, 12, WS_TABSTOP | WS_BORDER, 5, 25, 60, 12);
    return tmpl;
}

TEST(ModalDialog, ReturnsTheEndDialogValueAndLetsGoOfTheWindow)
{
    const DialogTemplate tmpl = twoEdits(L"modal");
    CEndDlg dlg;
    EXPECT_EQ(42, dlg.doModalIndirect(tmpl.get(), nullptr, 99));
    EXPECT_EQ(99, dlg.initParam);
    EXPECT_EQ(nullptr, dlg.hwnd());
    EXPECT_EQ(1, dlg.finalCalls);
    // The same object runs again.
    EXPECT_EQ(42, dlg.doModalIndirect(tmpl.get(), nullptr));
}

TEST(ModalDialog, InitDialogResultDecidesWhoGetsTheFocus)
{
    const DialogTemplate tmpl = twoEdits(L"focus");
    const struct {
        bool focusSecond;
        int expected;
    } cases[] = {{false, 11}, {true, 12}};
    for (const auto& c : cases) {
        CEndDlg dlg;
        dlg.focusSecond = c.focusSecond;
        EXPECT_EQ(42, dlg.doModalIndirect(tmpl.get(), nullptr));
        EXPECT_EQ(c.expected, dlg.focusAtEnd) << "focusSecond " << c.focusSecond;
    }
}

TEST(ModalDialog, FailureToCreateReturnsMinusOne)
{
    DialogTemplate tmpl(popupStyle, 100, 50, L"broken");
    tmpl.control(L"NoSuchWindowClass", 11, 0, 5, 5, 20, 20);
    CEndDlg dlg;
    EXPECT_EQ(-1, dlg.doModalIndirect(tmpl.get(), nullptr));
    EXPECT_EQ(nullptr, dlg.hwnd());
    CSimpleDialog<4242> missing;  // no such template in the module
    EXPECT_EQ(-1, missing.doModal(nullptr));
}

TEST(DialogProcedure, ResultsGoWhereTheDialogManagerLooks)
{
    const DialogTemplate tmpl = twoEdits(L"modeless");
    CEndDlg dlg;
    dlg.postEnd = false;
    HWND window = dlg.createIndirect(tmpl.get(), nullptr);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, dlg.hwnd());
    EXPECT_EQ(1234, SendMessageW(window, WM_APP + 1, 0, 0));  // through DWLP_MSGRESULT
    EXPECT_EQ(
        reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH)),
        SendMessageW(window, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(window)));  // directly
    SetWindowTextW(window, L"renamed");  // unhandled: the dialog manager's default
    wchar_t text[16] = {};
    GetWindowTextW(window, text, 16);
    EXPECT_STREQ(L"renamed", text);
    EXPECT_TRUE(dlg.destroyWindow());
    EXPECT_EQ(nullptr, dlg.hwnd());
    EXPECT_EQ(1, dlg.finalCalls);
}

TEST(SimpleDialog, AnyCommandFromOneToSevenEndsIt)
{
    DialogTemplate tmpl(popupStyle, 100, 50, L"about");
    tmpl.control(0x0080, IDOK, BS_DEFPUSHBUTTON, 5, 5, 40, 14);
    for (WPARAM id : {1, 7}) {
        postLater({{L"about", WM_COMMAND, 0},
                   {L"about", WM_COMMAND, 8},
                   {L"about", WM_COMMAND, 1003},
                   {L"about", WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)}});
        CSimpleDialog<0> about;
        EXPECT_EQ(static_cast<INT_PTR>(id), about.doModalIndirect(tmpl.get(), nullptr));
    }
}

// Templates by id come from the module of the module object, or the executable without one.
TEST(SimpleDialog, RunsItsTemplateFromTheModule)
{
    CAppModule module;
    module.init(GetModuleHandleW(L"kernel32.dll"));
    EXPECT_EQ(GetModuleHandleW(L"kernel32.dll"), moduleInstance());
    EXPECT_EQ(-1, CSimpleDialog<101>().doModal(nullptr));  // no such template there
    module.term();
    EXPECT_EQ(GetModuleHandleW(nullptr), moduleInstance());

    postLater({{L"from resource", WM_COMMAND, IDCANCEL}});
    EXPECT_EQ(IDCANCEL, CSimpleDialog<101>().doModal(nullptr));
}

// The resize mix-in, on a modeless dialog with one static control per rule.
struct ResizeCase {
    int id;
    UINT flags;
    int left, top, right,
        bottom;  // expected change, in units of dx (left, right) and dy (top, bottom)
};
constexpr ResizeCase resizeCases[] = {
    {101, 0, 0, 0, 0, 0},
    {102, DLSZ_SIZE_X, 0, 0, 1, 0},
    {103, DLSZ_SIZE_Y, 0, 0, 0, 1},
    {104, DLSZ_MOVE_X, 1, 0, 1, 0},
    {105, DLSZ_MOVE_Y, 0, 1, 0, 1},
    {106, DLSZ_SIZE_X | DLSZ_SIZE_Y, 0, 0, 1, 1},
    {107, DLSZ_SIZE_X | DLSZ_SIZE_Y | DLSZ_MOVE_X, 1, 0, 1, 1},
    {108, DLSZ_SIZE_X | DLSZ_MOVE_Y, 0, 1, 1, 1},
    {109, DLSZ_MOVE_X | DLSZ_MOVE_Y, 1, 1, 1, 1},
    {110, DLSZ_SIZE_X | DLSZ_SIZE_Y | DLSZ_MOVE_X | DLSZ_MOVE_Y, 1, 1, 1, 1},
};

class CResizeDlg : public CDialogImpl<CResizeDlg>, public CDialogResize<CResizeDlg> {
public:
    static constexpr ResizeRow resizeMap[] = {
        {101, 0},
        {102, DLSZ_SIZE_X},
        {103, DLSZ_SIZE_Y},
        {104, DLSZ_MOVE_X},
        {105, DLSZ_MOVE_Y},
        {106, DLSZ_SIZE_X | DLSZ_SIZE_Y},
        {107, DLSZ_SIZE_X | DLSZ_SIZE_Y | DLSZ_MOVE_X},
        {108, DLSZ_SIZE_X | DLSZ_MOVE_Y},
        {109, DLSZ_MOVE_X | DLSZ_MOVE_Y},
        {110, DLSZ_SIZE_X | DLSZ_SIZE_Y | DLSZ_MOVE_X | DLSZ_MOVE_Y},
        {999, DLSZ_SIZE_X},  // no such control: skipped
    };

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<CResizeDlg>;
        static constexpr Row table[] = {
            Row::message(WM_INITDIALOG, &CResizeDlg::onInitDialog),
            Row::chain<CDialogResize<CResizeDlg>>(),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }
    LRESULT onInitDialog(UINT, WPARAM, LPARAM, bool&)
    {
        initDialogResize();
        return TRUE;
    }
};

class DialogResizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DialogTemplate tmpl(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                WS_MAXIMIZEBOX | WS_VISIBLE,
                            200, 120, L"resize");
        short x = 4;
        for (const ResizeCase& c : resizeCases) {
            tmpl.control(0x0082, c.id, SS_BLACKRECT, x, 10, 12, 20);
            x = static_cast<short>(x + 16);
        }
        window = dlg.createIndirect(tmpl.get(), nullptr);
        ASSERT_NE(nullptr, window);
        GetWindowRect(window, &initialFrame);
        for (const ResizeCase& c : resizeCases)
            initialRects.push_back(controlRect(c.id));
    }
    void TearDown() override { DestroyWindow(window); }

    RECT controlRect(int id) const
    {
        RECT rect{};
        GetWindowRect(GetDlgItem(window, id), &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    SIZE clientSize() const
    {
        RECT client{};
        GetClientRect(window, &client);
        return {client.right, client.bottom};
    }
    void resizeFrameBy(int dx, int dy)
    {
        SetWindowPos(window, nullptr, 0, 0, initialFrame.right - initialFrame.left + dx,
                     initialFrame.bottom - initialFrame.top + dy, SWP_NOMOVE | SWP_NOZORDER);
    }
    void expectLayout(int dx, int dy)
    {
        for (size_t i = 0; i < std::size(resizeCases); ++i) {
            const ResizeCase& c = resizeCases[i];
            const RECT& start = initialRects[i];
            const RECT now = controlRect(c.id);
            SCOPED_TRACE(c.id);
            EXPECT_EQ(start.left + c.left * dx, now.left);
            EXPECT_EQ(start.top + c.top * dy, now.top);
            EXPECT_EQ(start.right + c.right * dx, now.right);
            EXPECT_EQ(start.bottom + c.bottom * dy, now.bottom);
        }
    }
    void expectGripInCorner()
    {
        HWND grip = dlg.sizeGrip();
        RECT rect{};
        GetWindowRect(grip, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        const SIZE client = clientSize();
        EXPECT_EQ(client.cx, rect.right);
        EXPECT_EQ(client.cy, rect.bottom);
    }

    CResizeDlg dlg;
    HWND window = nullptr;
    RECT initialFrame{};
    std::vector<RECT> initialRects;
};

TEST_F(DialogResizeTest, ControlsMoveAndSizeByTheirFlags)
{
    const SIZE before = clientSize();
    resizeFrameBy(60, 40);
    const SIZE after = clientSize();
    ASSERT_EQ(before.cx + 60, after.cx);
    ASSERT_EQ(before.cy + 40, after.cy);
    expectLayout(60, 40);
    expectGripInCorner();
    // Every layout starts from the first rectangles: going back restores them exactly.
    resizeFrameBy(0, 0);
    expectLayout(0, 0);
    EXPECT_NE(0, GetWindowLongW(window, GWL_STYLE) & WS_CLIPCHILDREN);  // forced at init
}

TEST_F(DialogResizeTest, MinimumTrackingSizeIsTheInitialSize)
{
    MINMAXINFO info{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(initialFrame.right - initialFrame.left, info.ptMinTrackSize.x);
    EXPECT_EQ(initialFrame.bottom - initialFrame.top, info.ptMinTrackSize.y);
}

// WM_DPICHANGED as a per-monitor dialog gets it (Wine never sends it): the starting layout, the
// minimum and the grip are rebuilt at the new DPI, so the controls lie at twice their first
// rectangles, moved and sized by how far the client area is from twice its first size.
TEST_F(DialogResizeTest, DpiChangeRebuildsTheLayoutAtTheNewDpi)
{
    const int dpi = dlg.layoutDpi();
    ASSERT_EQ(dpi, dpiForWindow(window));
    const int doubled = 2 * dpi;
    const SIZE client = clientSize();
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    // The template's size at the new DPI, as the system suggests it.
    RECT suggested{0, 0, 2 * client.cx, 2 * client.cy};
    ASSERT_TRUE(adjustWindowRectForDpi(suggested, style, false, exStyle, doubled));
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(doubled, doubled),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(dlg.layoutDpi(), doubled);
    MINMAXINFO info{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, suggested.right - suggested.left);
    EXPECT_EQ(info.ptMinTrackSize.y, suggested.bottom - suggested.top);
    // As the system sizes it (Wine keeps its frame at the system's DPI).
    SetWindowPos(window, nullptr, 0, 0, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOMOVE | SWP_NOZORDER);
    const int dx = clientSize().cx - 2 * client.cx;
    const int dy = clientSize().cy - 2 * client.cy;
    ASSERT_GE(dx, 0);
    ASSERT_GE(dy, 0);
    for (size_t i = 0; i < std::size(resizeCases); ++i) {
        const ResizeCase& c = resizeCases[i];
        SCOPED_TRACE(c.id);
        const RECT& start = initialRects[i];
        const RECT now = controlRect(c.id);
        EXPECT_EQ(now.left, 2 * start.left + c.left * dx);
        EXPECT_EQ(now.top, 2 * start.top + c.top * dy);
        EXPECT_EQ(now.right, 2 * start.right + c.right * dx);
        EXPECT_EQ(now.bottom, 2 * start.bottom + c.bottom * dy);
    }
    expectGripInCorner();
    RECT grip{};
    GetWindowRect(dlg.sizeGrip(), &grip);
    EXPECT_EQ(grip.right - grip.left, systemMetricForDpi(SM_CXVSCROLL, doubled));
    EXPECT_EQ(grip.bottom - grip.top, systemMetricForDpi(SM_CYHSCROLL, doubled));
    // And back: the first layout and minimum exactly.
    dlg.dpiChanged(dpi);
    resizeFrameBy(0, 0);
    expectLayout(0, 0);
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, initialFrame.right - initialFrame.left);
    EXPECT_EQ(info.ptMinTrackSize.y, initialFrame.bottom - initialFrame.top);
}

TEST_F(DialogResizeTest, GripIsABottomRightSizeGripHiddenWhileMaximised)
{
    HWND grip = dlg.sizeGrip();
    ASSERT_NE(nullptr, grip);
    EXPECT_EQ(grip, GetDlgItem(window, DLSZ_GRIP_ID));
    wchar_t name[32] = {};
    GetClassNameW(grip, name, 32);
    EXPECT_EQ(0, lstrcmpiW(L"ScrollBar", name));
    EXPECT_NE(0, GetWindowLongW(grip, GWL_STYLE) & SBS_SIZEGRIP);
    EXPECT_TRUE(IsWindowVisible(grip));
    expectGripInCorner();

    ShowWindow(window, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_FALSE(IsWindowVisible(grip));
    ShowWindow(window, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(grip));
    expectGripInCorner();
    expectLayout(0, 0);
}

TEST_F(DialogResizeTest, MinimisedDialogKeepsItsLayout)
{
    resizeFrameBy(30, 20);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    expectLayout(30, 20);
    ShowWindow(window, SW_RESTORE);
    expectLayout(30, 20);
}

}  // namespace
