// Lists whose resource module lacks the list's resources (bitmap 204, cursors 202 and 203; the
// program has them, its lists are pointed at kernel32.dll): initialisation fails, and with it
// attaching and creating, each in the way the list promises.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "listctrl/win/ListCtrl.h"
#include "listctrl/win/ListWindowParts.h"

using namespace winlayer;
using namespace listctrl;

namespace {

// The same list under a class that the window layer registers with its own procedure, so a
// window of it is bound from its first message and initialises on WM_CREATE.
class CLayerList : public CListCtrlData<int>, public CListWindowImpl<CLayerList> {
public:
    static WindowTraits windowTraits() noexcept
    {
        WindowTraits traits = CListCtrl<int>::windowTraits();
        traits.className = L"LayerListCtrl";
        return traits;
    }
    CLayerList() { CListCtrlData<int>::host = static_cast<ListHost*>(this); }
    using CListCtrlData<int>::clientSize;
    using CListCtrlData<int>::hideTitleTip;
    using CListCtrlData<int>::notifyParent;
};

class NoResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&init);
        CListWindowBase::setResourceModule(GetModuleHandleW(L"kernel32.dll"));
    }
    static void TearDownTestSuite() { CListWindowBase::setResourceModule(nullptr); }
    void SetUp() override
    {
        parent = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override { DestroyWindow(parent); }
    HWND parent = nullptr;
};

TEST_F(NoResourcesTest, AttachReportsTheFailureAndKeepsTheListProcedure)
{
    ASSERT_TRUE(CListCtrl<int>::registerClass());
    HWND window = CreateWindowExW(0, L"ListCtrl", nullptr, WS_CHILD, 0, 0, 100, 100, parent,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    CListCtrl<int> list;
    EXPECT_FALSE(list.attach(window));
    EXPECT_EQ(list.hwnd(), window);
    EXPECT_EQ(SendMessageW(window, WM_GETDLGCODE, 0, 0), 0x83);
    EXPECT_EQ(list.rowHeight, 0);  // nothing after the failed step ran
    EXPECT_EQ(list.titleTip.hwnd(), nullptr);
    DestroyWindow(window);
}

TEST_F(NoResourcesTest, CreatingAListFailsWithoutLeavingAWindow)
{
    CListCtrl<int> list;
    EXPECT_EQ(list.create(parent, RECT{0, 0, 100, 100}, 5), nullptr);
    EXPECT_EQ(list.hwnd(), nullptr);
    EXPECT_EQ(GetDlgItem(parent, 5), nullptr);
}

TEST_F(NoResourcesTest, InitialiseFailingOnCreateMakesTheCreationFail)
{
    ASSERT_TRUE(CWindowImpl<CLayerList>::registerClass());
    CLayerList list;
    EXPECT_EQ(list.create(parent, RECT{0, 0, 100, 100}, 6), nullptr);
    EXPECT_EQ(GetDlgItem(parent, 6), nullptr);
}

}  // namespace
