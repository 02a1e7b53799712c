// An executable that gets the resources only through a static library still carries all of them,
// the manifest included, so that it runs with common controls 6.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "listctrl/win/ListResourceIds.h"
#include "resource.h"
#include "ResourceLookup.h"

namespace {

TEST(Linkage, ResourcesArriveThroughAStaticLibrary)
{
    struct Case {
        LPCWSTR type;
        int id;
    } cases[] = {
        {RT_DIALOG, IDD_MAINDLG},
        {RT_DIALOG, IDD_ABOUTBOX},
        {RT_GROUP_ICON, IDI_PELLORAN},
        {RT_BITMAP, IDB_LISTIMAGES},
        {RT_BITMAP, IDB_LISTIMAGES_20},
        {RT_BITMAP, IDB_LISTIMAGES_24},
        {RT_BITMAP, IDB_LISTIMAGES_32},
        {RT_BITMAP, IDB_LISTIMAGES_48},
        {RT_GROUP_CURSOR, IDCUR_DIVIDER},
        {RT_GROUP_CURSOR, IDCUR_LINK},
        {RT_MANIFEST, 1},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(executableHasResource(c.type, c.id)) << "resource " << c.id;
    }
}

// Common controls 6 bring their own push buttons; with version 5 buttons stay with user32. (Wine's
// version 6 library reports version 5 in DllGetVersion and in its file version, so these say
// nothing.)
TEST(Linkage, ManifestSelectsCommonControls6)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HMODULE comctl = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&InitCommonControlsEx)), &comctl));
    HWND button = CreateWindowExW(0, L"Button", L"OK", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    auto procedure = reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(button, GWLP_WNDPROC));
    HMODULE owner = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        procedure, &owner);
    DestroyWindow(button);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(owner, path, MAX_PATH);
    EXPECT_EQ(owner, comctl) << testing::PrintToString(std::wstring(path));
}

}  // namespace
