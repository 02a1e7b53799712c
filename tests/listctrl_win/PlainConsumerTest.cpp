// A program that uses the list control as a new user would: without UNICODE, _UNICODE or any other
// definition of the project's own builds. Its public header must compile, link and make a window.
// Also without NOMINMAX: the Windows SDK's windows.h then defines min and max as macros (mingw-w64's
// does not in C++), so they are defined here as the SDK does, after the system and standard headers
// the list's headers use, and the list's own code must never call them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <oleacc.h>
#include <shlobj.h>
#include <uxtheme.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#ifndef max
#define max(a, b) (((a) > (b)) ? (a) : (b))
#endif
#ifndef min
#define min(a, b) (((a) < (b)) ? (a) : (b))
#endif

#include "listctrl/win/ListCtrl.h"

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
        // The program links listctrl_win alone: the bitmap and cursors came with it, or the
        // window could not initialise.
        HWND window = list.create(parent, RECT{0, 0, 200, 100}, 1);
        EXPECT_NE(window, nullptr);
        list.addColumn(L"Name", 80, -1, false, listctrl::CELL_TEXT, 0);
        EXPECT_EQ(list.addItem(L"one", -1, listctrl::CELL_TEXT, 0), 0);
        if (window != nullptr)
            DestroyWindow(window);
    }
    DestroyWindow(parent);
}

}  // namespace
