// A program that uses the list control as a new user would: without UNICODE, _UNICODE or any other
// definition of the project's own builds. Its public header must compile, link and make a window.
#include "listctrl/win/ListCtrl.h"

#include <gtest/gtest.h>

#ifdef UNICODE
#error "this test must be built without UNICODE"
#endif

namespace {

TEST(PlainConsumer, CreatesAListWithoutUnicodeDefined)
{
    ASSERT_TRUE(listctrl::CListCtrl<int>::registerClass());
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    {
        listctrl::CListCtrl<int> list;
        // Without the list's resources in this program the window cannot initialise; creating
        // and refusing it is enough to run the header's code.
        EXPECT_EQ(list.create(parent, RECT{0, 0, 200, 100}, 1), nullptr);
        list.addColumn(L"Name", 80, -1, false, listctrl::CELL_TEXT, 0);
        EXPECT_EQ(list.addItem(L"one", -1, listctrl::CELL_TEXT, 0), 0);
    }
    DestroyWindow(parent);
}

}  // namespace
