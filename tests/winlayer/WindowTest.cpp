// Window objects and their message tables on real windows: the order in which rows run, what
// falls through to the previous window procedure, subclassing and giving the window back,
// reflection to children, and the end of a window's life.
#include "winlayer/Window.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace winlayer;

namespace {

// A plain window class whose procedure answers every WM_USER-range message with 1000 + offset,
// so a test sees exactly which messages got past the object.
LRESULT CALLBACK originalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER && message < WM_USER + 0x100)
        return 1000 + (message - WM_USER);
    if (message >= WMR_BASE && message < WMR_BASE + 0x400)
        return 5000;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND createPlainWindow(HWND parent = nullptr)
{
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = originalProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WinlayerTestPlain";
        return RegisterClassExW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(0, L"WinlayerTestPlain", L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 50, 50,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

class CMixin {
public:
    bool processMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result)
    {
        if (message != WM_USER + 20)
            return false;
        result = 20;
        return true;
    }
};

// A member object with its own handling, chained by chainMember.
class CMemberHandler {
public:
    bool processMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result)
    {
        if (message != WM_USER + 22)
            return false;
        result = 22;
        return true;
    }
};

class CTestWnd : public CWindowImpl<CTestWnd>, public CMixin {
public:
    static WindowTraits windowTraits()
    {
        return {.className = L"WinlayerTestWnd", .classStyle = CS_DBLCLKS, .style = WS_POPUP};
    }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<CTestWnd>;
        static constexpr Row table[] = {
            Row::message(WM_CREATE, &CTestWnd::onCreate),
            Row::message(WM_USER, &CTestWnd::onPeek),
            Row::messages(WM_USER, WM_USER + 5, &CTestWnd::onRange),
            Row::message(WM_USER, &CTestWnd::onNeverReached),
            Row::message(WM_USER + 6, &CTestWnd::onDestroySelf),
            Row::message(WM_USER + 7, &CTestWnd::onThrow),
            Row::command(10, &CTestWnd::onCommand),
            Row::commands(20, 29, &CTestWnd::onCommand),
            Row::command(40, CBN_KILLFOCUS, &CTestWnd::onCommand),
            Row::notify(-1505, &CTestWnd::onNotify),
            Row::notify(7, -1506, &CTestWnd::onNotify),
            Row::chain<CMixin>(),
            Row::chainMember<&CTestWnd::member>(),
            Row::reflect(),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }
    void OnFinalMessage(HWND window) override
    {
        log.push_back(L"final");
        finalWindow = window;
        stillBound = hwnd();
    }

    LRESULT onCreate(UINT, WPARAM, LPARAM, bool&)
    {
        log.push_back(L"create");
        return 0;
    }
    LRESULT onPeek(UINT, WPARAM, LPARAM, bool& handled)
    {
        log.push_back(L"peek");
        handled = false;
        return 1;
    }
    LRESULT onRange(UINT message, WPARAM, LPARAM, bool&)
    {
        log.push_back(L"range " + std::to_wstring(message - WM_USER));
        return 7;
    }
    LRESULT onNeverReached(UINT, WPARAM, LPARAM, bool&)
    {
        log.push_back(L"never");
        return 0;
    }
    LRESULT onDestroySelf(UINT, WPARAM, LPARAM, bool&)
    {
        DestroyWindow(hwnd());
        log.push_back(L"handler returns");
        return 6;
    }
    LRESULT onThrow(UINT, WPARAM, LPARAM, bool&) { throw std::runtime_error("handler failed"); }
    LRESULT onCommand(WORD code, WORD id, HWND, bool&)
    {
        log.push_back(L"command " + std::to_wstring(id) + L"/" + std::to_wstring(code));
        return 0;
    }
    LRESULT onNotify(int id, NMHDR* header, bool&)
    {
        log.push_back(L"notify " + std::to_wstring(id) + L"/" +
                      std::to_wstring(static_cast<int>(header->code)));
        return 55;
    }

    CMemberHandler member;
    std::vector<std::wstring> log;
    HWND finalWindow = nullptr;
    HWND stillBound = reinterpret_cast<HWND>(1);
};

// A child that only records what it is sent, for reflection.
class CRecorder : public CWindowImpl<CRecorder> {
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        if (message < WMR_BASE)
            return false;
        received.push_back({message, wParam, lParam});
        result = 77;
        return true;
    }
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Seen> received;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, wnd.create(nullptr, RECT{0, 0, 200, 100}, L"test"));
    }
    void TearDown() override
    {
        if (wnd.hwnd() != nullptr)
            DestroyWindow(wnd.hwnd());
    }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageW(wnd.hwnd(), message, wParam, lParam);
    }
    CTestWnd wnd;
};

TEST_F(WindowTest, CreatedWindowGetsItsCreationMessagesAndClassFromTraits)
{
    ASSERT_FALSE(wnd.log.empty());
    EXPECT_EQ(L"create", wnd.log.front());
    wchar_t name[64] = {};
    GetClassNameW(wnd.hwnd(), name, 64);
    EXPECT_STREQ(L"WinlayerTestWnd", name);
    EXPECT_EQ(static_cast<ULONG_PTR>(CS_DBLCLKS), GetClassLongPtrW(wnd.hwnd(), GCL_STYLE));
    EXPECT_NE(0, GetWindowLongW(wnd.hwnd(), GWL_STYLE) & WS_POPUP);
    // Unhandled messages reach the class's default, DefWindowProcW.
    SetWindowTextW(wnd.hwnd(), L"kept by the default procedure");
    wchar_t text[64] = {};
    GetWindowTextW(wnd.hwnd(), text, 64);
    EXPECT_STREQ(L"kept by the default procedure", text);
}

TEST_F(WindowTest, RowsRunInOrderAndDecliningPassesOn)
{
    wnd.log.clear();
    EXPECT_EQ(7, send(WM_USER));
    EXPECT_EQ((std::vector<std::wstring>{L"peek", L"range 0"}), wnd.log);
    wnd.log.clear();
    EXPECT_EQ(7, send(WM_USER + 5));
    EXPECT_EQ((std::vector<std::wstring>{L"range 5"}), wnd.log);
    EXPECT_EQ(20, send(WM_USER + 20));  // the chained mix-in
    EXPECT_EQ(22, send(WM_USER + 22));  // the chained member
    EXPECT_EQ(0, send(WM_USER + 21));   // no row: DefWindowProcW
}

TEST_F(WindowTest, CommandsMatchByIdOrCodeAndIdAndNotificationsByCodeAndSender)
{
    wnd.log.clear();
    send(WM_COMMAND, MAKEWPARAM(10, EN_CHANGE));
    send(WM_COMMAND, MAKEWPARAM(25, BN_CLICKED));
    send(WM_COMMAND, MAKEWPARAM(30, BN_CLICKED));
    send(WM_COMMAND, MAKEWPARAM(40, CBN_SETFOCUS));   // the code-and-id row wants another code
    send(WM_COMMAND, MAKEWPARAM(41, CBN_KILLFOCUS));  // ... and another control
    send(WM_COMMAND, MAKEWPARAM(40, CBN_KILLFOCUS));
    NMHDR header{nullptr, 3, static_cast<UINT>(-1505)};
    EXPECT_EQ(55, send(WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&header)));
    header = {nullptr, 7, static_cast<UINT>(-1506)};
    EXPECT_EQ(55, send(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header)));
    header = {nullptr, 8, static_cast<UINT>(-1506)};
    EXPECT_EQ(0, send(WM_NOTIFY, 8, reinterpret_cast<LPARAM>(&header)));
    EXPECT_EQ(
        (std::vector<std::wstring>{L"command 10/" + std::to_wstring(EN_CHANGE), L"command 25/0",
                                   L"command 40/" + std::to_wstring(CBN_KILLFOCUS),
                                   L"notify 3/-1505", L"notify 7/-1506"}),
        wnd.log);
}

TEST_F(WindowTest, ThrowingHandlerCountsAsUnhandled)
{
#ifndef NDEBUG
    GTEST_SKIP() << "a debug build stops at a throwing handler";
#endif
    EXPECT_EQ(0, send(WM_USER + 7));
    EXPECT_TRUE(IsWindow(wnd.hwnd()));
}

TEST_F(WindowTest, DestroyInsideHandlerEndsAfterTheOutermostMessage)
{
    HWND window = wnd.hwnd();
    wnd.log.clear();
    EXPECT_EQ(6, send(WM_USER + 6));
    EXPECT_EQ((std::vector<std::wstring>{L"handler returns", L"final"}), wnd.log);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(window, wnd.finalWindow);
    EXPECT_EQ(nullptr, wnd.stillBound);
    EXPECT_EQ(nullptr, wnd.hwnd());
    // The object can serve a new window afterwards.
    EXPECT_NE(nullptr, wnd.create(nullptr, RECT{0, 0, 10, 10}));
}

// A window of a class registered elsewhere, with a procedure of its own.
class CForeignWnd : public CWindowImpl<CForeignWnd> {
public:
    static WindowTraits windowTraits()
    {
        return {.className = L"WinlayerTestPlain", .style = WS_POPUP};
    }
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result) override
    {
        if (message == WM_CREATE)
            log.push_back(L"create");
        result = 7;
        return message == WM_USER + 1;
    }
    std::vector<std::wstring> log;
};

TEST(Create, ForeignClassStillDeliversCreationMessagesAndKeepsItsProcedure)
{
    DestroyWindow(createPlainWindow());  // registers the class with originalProc
    CForeignWnd wnd;
    ASSERT_NE(nullptr, wnd.createEx(nullptr, RECT{0, 0, 20, 20}, nullptr, WS_POPUP, 0));
    ASSERT_FALSE(wnd.log.empty());
    EXPECT_EQ(L"create", wnd.log.front());
    EXPECT_EQ(7, SendMessageW(wnd.hwnd(), WM_USER + 1, 0, 0));
    EXPECT_EQ(1010, SendMessageW(wnd.hwnd(), WM_USER + 10, 0, 0));
    DestroyWindow(wnd.hwnd());
    EXPECT_EQ(nullptr, wnd.hwnd());
}

TEST(Create, FailingCreationLeavesTheObjectFree)
{
    CTestWnd wnd;
    EXPECT_EQ(nullptr, wnd.createEx(nullptr, RECT{0, 0, 20, 20}, nullptr, WS_CHILD,
                                    0));  // a child needs a parent
    EXPECT_EQ(nullptr, wnd.hwnd());
    EXPECT_NE(nullptr, wnd.create(nullptr, RECT{0, 0, 20, 20}));
    DestroyWindow(wnd.hwnd());
}

TEST(Subclass, UnhandledGoesToPreviousProcedureUntilGivenBack)
{
    HWND window = createPlainWindow();
    ASSERT_NE(nullptr, window);
    const auto original = GetWindowLongPtrW(window, GWLP_WNDPROC);
    {
        CTestWnd wnd;
        ASSERT_TRUE(wnd.subclassWindow(window));
        EXPECT_EQ(window, wnd.hwnd());
        EXPECT_EQ(7, SendMessageW(window, WM_USER + 1, 0, 0));      // handled by the table
        EXPECT_EQ(1010, SendMessageW(window, WM_USER + 10, 0, 0));  // falls to the original
        EXPECT_EQ(1000 + 21, SendMessageW(window, WM_USER + 21, 0, 0));
        EXPECT_EQ(1010, wnd.defWindowProc(WM_USER + 10, 0, 0));

        CTestWnd second;
        EXPECT_FALSE(second.subclassWindow(window));

        EXPECT_EQ(window, wnd.unsubclassWindow());
        EXPECT_EQ(nullptr, wnd.hwnd());
        EXPECT_EQ(original, GetWindowLongPtrW(window, GWLP_WNDPROC));
        EXPECT_EQ(1001, SendMessageW(window, WM_USER + 1, 0, 0));
        EXPECT_EQ(nullptr, wnd.unsubclassWindow());

        ASSERT_TRUE(second.subclassWindow(window));
        EXPECT_EQ(7, SendMessageW(window, WM_USER + 1, 0, 0));
    }
    // The second object went away while still attached: the window has its procedure back.
    EXPECT_EQ(original, GetWindowLongPtrW(window, GWLP_WNDPROC));
    EXPECT_EQ(1001, SendMessageW(window, WM_USER + 1, 0, 0));
    DestroyWindow(window);
}

// Another procedure installed over ours, as a control's own subclassing does.
WNDPROC procBelowOther = nullptr;
LRESULT CALLBACK otherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 30)
        return 30;
    return CallWindowProcW(procBelowOther, window, message, wParam, lParam);
}
void installOther(HWND window)
{
    procBelowOther = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(otherProc)));
}
void removeOther(HWND window)
{
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procBelowOther));
}

TEST(Subclass, StacksUnderAnotherProcedureAndStepsOutWhenOnTopAgain)
{
    HWND window = createPlainWindow();
    ASSERT_NE(nullptr, window);
    const auto original = GetWindowLongPtrW(window, GWLP_WNDPROC);
    CTestWnd wnd;
    ASSERT_TRUE(wnd.subclassWindow(window));
    installOther(window);
    EXPECT_EQ(30, SendMessageW(window, WM_USER + 30, 0, 0));  // the procedure on top
    EXPECT_EQ(7, SendMessageW(window, WM_USER + 1, 0, 0));    // ours, below it
    EXPECT_EQ(1010, SendMessageW(window, WM_USER + 10, 0, 0));

    // Letting go below the other procedure must not cut it off the chain.
    EXPECT_EQ(window, wnd.unsubclassWindow());
    EXPECT_EQ(nullptr, wnd.hwnd());
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(otherProc), GetWindowLongPtrW(window, GWLP_WNDPROC));
    EXPECT_EQ(30, SendMessageW(window, WM_USER + 30, 0, 0));
    EXPECT_EQ(1001, SendMessageW(window, WM_USER + 1, 0, 0));  // inert: straight to the original
    CTestWnd second;
    EXPECT_FALSE(second.subclassWindow(window));  // the inert procedure is still in the chain

    // The other procedure goes: ours is on top again and steps out at the next message.
    removeOther(window);
    EXPECT_EQ(1001, SendMessageW(window, WM_USER + 1, 0, 0));
    EXPECT_EQ(original, GetWindowLongPtrW(window, GWLP_WNDPROC));
    ASSERT_TRUE(second.subclassWindow(window));
    EXPECT_EQ(7, SendMessageW(window, WM_USER + 1, 0, 0));
    EXPECT_EQ(window, second.unsubclassWindow());
    EXPECT_EQ(original, GetWindowLongPtrW(window, GWLP_WNDPROC));
    DestroyWindow(window);
}

TEST(Subclass, ObjectGoneBelowAnotherProcedureLeavesTheChainWhole)
{
    HWND window = createPlainWindow();
    ASSERT_NE(nullptr, window);
    {
        CTestWnd wnd;
        ASSERT_TRUE(wnd.subclassWindow(window));
        installOther(window);
    }
    EXPECT_EQ(30, SendMessageW(window, WM_USER + 30, 0, 0));
    EXPECT_EQ(1001, SendMessageW(window, WM_USER + 1, 0, 0));
    DestroyWindow(window);  // the inert procedure steps out at the window's end
}

TEST(Subclass, RefusesWhatItCannotServe)
{
    CTestWnd wnd;
    EXPECT_FALSE(wnd.subclassWindow(nullptr));
    HWND window = createPlainWindow();
    ASSERT_TRUE(wnd.subclassWindow(window));
    HWND other = createPlainWindow();
    EXPECT_FALSE(wnd.subclassWindow(other));  // one window per object
    DestroyWindow(other);
    DestroyWindow(window);
    EXPECT_EQ(nullptr, wnd.hwnd());
    EXPECT_EQ(window, wnd.finalWindow);
}

TEST(CenterWindow, CentresInTheParentOrTheWorkArea)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND hiddenOwner = createPlainWindow();
    HWND popup = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, hiddenOwner, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // An owner that is not visible does not count: the work area.
    ASSERT_TRUE(centerWindow(popup));
    RECT rect{};
    GetWindowRect(popup, &rect);
    EXPECT_EQ(work.left + (work.right - work.left - 200) / 2, rect.left);
    EXPECT_EQ(work.top + (work.bottom - work.top - 100) / 2, rect.top);

    // A child, in its parent's client area.
    SetWindowPos(hiddenOwner, nullptr, 0, 0, 300, 200, SWP_NOZORDER);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 40, hiddenOwner, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    RECT client{};
    GetClientRect(hiddenOwner, &client);
    ASSERT_TRUE(centerWindow(child));
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, hiddenOwner, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ((client.right - 100) / 2, rect.left);
    EXPECT_EQ((client.bottom - 40) / 2, rect.top);
    DestroyWindow(popup);
    DestroyWindow(hiddenOwner);
}

// A superclass takes over an existing class's procedure as its default.
class CEditWnd : public CWindowImpl<CEditWnd> {
public:
    static WindowTraits windowTraits()
    {
        return {.className = L"WinlayerTestEdit",
                .style = WS_POPUP | ES_AUTOHSCROLL,
                .baseClass = L"EDIT"};
    }
};

TEST(Superclass, BaseClassProcedureHandlesTheRest)
{
    CEditWnd edit;
    ASSERT_NE(nullptr, edit.create(nullptr, RECT{0, 0, 100, 20}, L"abc"));
    SendMessageW(edit.hwnd(), EM_SETSEL, 1, 2);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit.hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(1u, start);
    EXPECT_EQ(2u, end);
    EXPECT_EQ(3, GetWindowTextLengthW(edit.hwnd()));
    DestroyWindow(edit.hwnd());
}

// Reflection: the parent's reflect row sends each child notification back to its child as the
// message number + 0x2000, with the same parameters, and answers with the child's result.
class ReflectionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        childWindow = createPlainWindow(wnd.hwnd());
        ASSERT_TRUE(child.subclassWindow(childWindow));
    }
    HWND childWindow = nullptr;
    CRecorder child;
};

TEST_F(ReflectionTest, ChildNotificationsComeBackRaisedBy0x2000)
{
    const auto childParam = reinterpret_cast<LPARAM>(childWindow);
    NMHDR header{childWindow, 5, static_cast<UINT>(-2)};
    DRAWITEMSTRUCT draw{};
    draw.hwndItem = childWindow;
    DELETEITEMSTRUCT deleted{};
    deleted.hwndItem = childWindow;
    COMPAREITEMSTRUCT compare{};
    compare.hwndItem = childWindow;
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    SetWindowLongPtrW(childWindow, GWLP_ID, 5);
    measure.CtlID = 5;
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Case cases[] = {
        {WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), childParam},
        {WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)},
        {WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 5), childParam},
        {WM_DRAWITEM, 5, reinterpret_cast<LPARAM>(&draw)},
        {WM_MEASUREITEM, 5, reinterpret_cast<LPARAM>(&measure)},
        {WM_COMPAREITEM, 5, reinterpret_cast<LPARAM>(&compare)},
        {WM_DELETEITEM, 5, reinterpret_cast<LPARAM>(&deleted)},
        {WM_VKEYTOITEM, MAKEWPARAM(VK_DOWN, 0), childParam},
        {WM_CHARTOITEM, MAKEWPARAM('a', 0), childParam},
        {WM_HSCROLL, SB_LINEDOWN, childParam},
        {WM_VSCROLL, SB_LINEUP, childParam},
        {WM_CTLCOLOREDIT, 0x1234, childParam},
        {WM_CTLCOLORSTATIC, 0x1234, childParam},
        {WM_CTLCOLORBTN, 0x1234, childParam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        child.received.clear();
        EXPECT_EQ(77, send(c.message, c.wParam, c.lParam));
        ASSERT_EQ(1u, child.received.size());
        EXPECT_EQ(c.message + 0x2000, child.received[0].message);
        EXPECT_EQ(c.wParam, child.received[0].wParam);
        EXPECT_EQ(c.lParam, child.received[0].lParam);
    }
}

TEST_F(ReflectionTest, MessagesNamingNoChildAreNotReflected)
{
    DRAWITEMSTRUCT menuDraw{};
    menuDraw.CtlType = ODT_MENU;
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {WM_COMMAND, MAKEWPARAM(5, 0), 0},                      // menu command
        {WM_HSCROLL, SB_LINEDOWN, 0},                           // the window's own bar
        {WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&menuDraw)},  // menu item
        {WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), MAKELPARAM(190, 90)},  // not on the child
        {WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        send(c.message, c.wParam, c.lParam);
    }
    EXPECT_TRUE(child.received.empty());
}

}  // namespace
