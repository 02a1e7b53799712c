// The showcase's editable columns under real clicks, in both looks: each editor opens over its
// cell (the screen around it is kept with PAINT_TEST_SHOTS set, to be looked at) and Escape leaves
// every cell as it was; the drop list's own painting shows its selection field, its text, the cell behind it
// and the button of the look, which is painted again only when the pointer changes it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "tests/support/RealInput.h"
#include "listctrl/win/ListResources.h"
#include "showcase/Showcase.h"
#include "tests/support/Canvas.h"

using namespace winlayer;
using namespace listctrl;

namespace {

class EditorLooks : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        ShowcaseOptions options;
        options.rows = 300;
        options.classic = !themed();
        ASSERT_NE(window.createShowcase(options), nullptr);
        SetWindowPos(window.hwnd(), nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
        SetForegroundWindow(window.hwnd());
        realinput::settle(300);
    }
    void TearDown() override
    {
        if (window.hwnd())
            DestroyWindow(window.hwnd());
        realinput::settle(50);
        setThemeLibraryHidden(false);
    }
    bool themed() const { return GetParam(); }
    ShowcaseList& list() { return window.list; }
    const char* look() const { return themed() ? "themed" : "classic"; }

    // Clicks the cell once it is in full view; the editor that took the focus, or null.
    HWND openOn(int32_t item, int32_t position)
    {
        list().ensureVisible(item, position);
        realinput::settle(200);
        ListRect r;
        if (!list().getCellRect(item, position, r))
            return nullptr;
        realinput::click(
            realinput::onScreen(list().hwnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        HWND focus = GetFocus();
        while (focus != nullptr && GetParent(focus) != list().hwnd())
            focus = GetParent(focus);
        return focus;
    }
    // What the window shows under a rectangle of the list, children included, as its top-level
    // window holds it now; kept as editor_<name>_<look>.
    void keepShown(const RECT& inList, const std::string& name)
    {
        realinput::settle(100);
        HWND top = GetAncestor(list().hwnd(), GA_ROOT);
        POINT origin{inList.left, inList.top};
        MapWindowPoints(list().hwnd(), top, &origin, 1);
        Canvas canvas(inList.right - inList.left, inList.bottom - inList.top);
        WindowDC shown(top);
        BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), shown.get(), origin.x, origin.y,
               SRCCOPY);
        canvas.keep("editor_" + name + "_" + look());
    }
    // Moves the pointer and handles only the mouse messages it brings, so what they invalidated
    // is still waiting to be painted.
    static void moveUnpainted(POINT screen)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN));
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof input);
        const DWORD end = GetTickCount() + 150;
        while (GetTickCount() < end) {
            MSG message;
            while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
                DispatchMessageW(&message);
            Sleep(5);
        }
    }
    static RECT rectIn(HWND child, HWND parent)
    {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    CShowcaseWindow window;
};

INSTANTIATE_TEST_SUITE_P(Looks, EditorLooks, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& look) {
                             return look.param ? "Themed" : "Classic";
                         });

// Every editable column opens its kind of editor over its cell and Escape writes nothing.
TEST_P(EditorLooks, EachEditableColumnOpensItsEditor)
{
    struct Column {
        int32_t position;
        const wchar_t* editorClass;
        const char* name;
    };
    const Column columns[] = {
        {SHOW_NAME, L"PelloranListEdit", "name"},
        {SHOW_COUNT, L"PelloranListEdit", "count"},
        {SHOW_MODIFIED, L"PelloranListDate", "modified"},
        {SHOW_DATE, L"PelloranListDate", "date"},
        {SHOW_TIME, L"PelloranListDate", "time"},
        {SHOW_KIND, L"PelloranListCombo", "kind"},
        {SHOW_PRICE, L"PelloranListEdit", "price"},
        {SHOW_FILTER, L"PelloranListEdit", "filter"},
        {SHOW_COLOUR_NAME, L"PelloranListCombo", "colour_name"},
        {SHOW_DUE, L"PelloranListDate", "due"},
    };
    const int32_t item = 2;
    for (const Column& c : columns) {
        SCOPED_TRACE(c.name);
        const std::wstring before = list().getItemText(item, c.position);
        HWND editor = openOn(item, c.position);
        ASSERT_NE(editor, nullptr);
        wchar_t name[64] = {};
        GetClassNameW(editor, name, 64);
        EXPECT_STREQ(name, c.editorClass);
        ListRect cell;
        ASSERT_TRUE(list().getCellRect(item, c.position, cell));
        // The row with the cell, a row above and a drop list's height below.
        keepShown(RECT{std::max(cell.left - 40, 0), cell.top - list().rowHeight, cell.right + 40,
                       cell.bottom + 5 * list().rowHeight},
                  c.name);
        const RECT editorRect = rectIn(editor, list().hwnd());
        EXPECT_GE(editorRect.left, cell.left);
        EXPECT_LE(editorRect.right, cell.right);
        EXPECT_GE(editorRect.top, cell.top);
        realinput::key(VK_ESCAPE);
        EXPECT_FALSE(list().editState().editing);
        EXPECT_EQ(list().getItemText(item, c.position), before);
    }
}

// Each editor draws in the list's own font, not a copy of it, and an open one takes the new font
// the list makes when the settings change (the old one is freed then, and a handle may come again).
TEST_P(EditorLooks, EditorsBorrowTheListsFontAndFollowANewOne)
{
    for (int32_t position : {SHOW_NAME, SHOW_KIND, SHOW_DUE}) {
        SCOPED_TRACE(position);
        HWND editor = openOn(2, position);
        ASSERT_NE(editor, nullptr);
        const auto fontOf = [editor] {
            return reinterpret_cast<HGDIOBJ>(SendMessageW(editor, WM_GETFONT, 0, 0));
        };
        const HGDIOBJ before = list().resources.listFont.get();
        EXPECT_EQ(fontOf(), before);
        SendMessageW(list().hwnd(), WM_SETTINGCHANGE, 0, 0);
        EXPECT_EQ(fontOf(), list().resources.listFont.get());
        EXPECT_EQ(GetObjectType(fontOf()), static_cast<DWORD>(OBJ_FONT));  // a live one
        realinput::key(VK_ESCAPE);
        EXPECT_FALSE(list().editState().editing);
    }
}

// The pick-only drop list paints its selection field in the highlight colour and its drop button
// as the look says: the theme's button, or the classic scroll arrow.
TEST_P(EditorLooks, DropListPaintsItsFieldAndButton)
{
    HWND combo = openOn(1, SHOW_KIND);
    ASSERT_NE(combo, nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    RECT client{};
    GetClientRect(combo, &client);
    Canvas canvas(client.right, client.bottom);
    SendMessageW(combo, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    canvas.keep(std::string("editor_droplist_") + look());
    const RECT item = info.rcItem;
    const int area = (item.right - item.left) * (item.bottom - item.top);
    EXPECT_GT(canvas.count(item, GetSysColor(COLOR_HIGHLIGHT)), area / 2);
    EXPECT_GT(canvas.count(item, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0) << "the chosen text";

    RECT button = info.rcButton;
    InflateRect(&button, 0, -1);
    OffsetRect(&button, -2, 0);
    Canvas classic(client.right, client.bottom);
    RECT drawn = button;
    DrawFrameControl(classic.dc(), &drawn, DFC_SCROLL, DFCS_SCROLLDOWN);
    if (list().resources.themed())
        EXPECT_FALSE(canvas.sameAs(classic, button)) << "the theme's button";
    else
        EXPECT_TRUE(canvas.sameAs(classic, button)) << "the classic button";
    // Around the field, the cell and row behind the control show through.
    const ListPoint size = list().clientSize();
    Canvas behind(size.x, size.y);
    SendMessageW(list().hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(behind.dc()), PRF_CLIENT);
    const RECT placed = rectIn(combo, list().hwnd());
    for (POINT p : {POINT{0, 0}, POINT{1, client.bottom / 2}, POINT{item.right, 0}})
        EXPECT_EQ(canvas.at(p.x, p.y), behind.at(placed.left + p.x, placed.top + p.y))
            << p.x << ", " << p.y;
    realinput::key(VK_ESCAPE);
}

// The drop button is painted again when the pointer changes its look, and only then: moves over
// the box that keep it hot leave nothing to paint.
TEST_P(EditorLooks, DropButtonRepaintsOnlyWhenItsLookChanges)
{
    HWND combo = openOn(1, SHOW_KIND);
    ASSERT_NE(combo, nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    RECT button = info.rcButton;
    InflateRect(&button, 0, -1);
    OffsetRect(&button, -2, 0);
    const RECT item = info.rcItem;
    const int middle = (item.top + item.bottom) / 2;
    // A pick-only list is hot anywhere over it.
    realinput::moveTo(realinput::onScreen(combo, item.left + 4, middle));
    realinput::settle(150);
    RECT waiting{};
    ASSERT_FALSE(GetUpdateRect(combo, &waiting, FALSE)) << "painted while hot";

    moveUnpainted(realinput::onScreen(combo, item.left + 12, middle));
    EXPECT_FALSE(GetUpdateRect(combo, &waiting, FALSE)) << "a move that keeps it hot";

    // Off the box (into the row above) it turns normal; back over it, it turns hot again.
    realinput::moveTo(realinput::onScreen(combo, item.left + 4, -list().rowHeight / 2));
    realinput::settle(150);
    moveUnpainted(realinput::onScreen(combo, item.left + 4, middle));
    ASSERT_TRUE(GetUpdateRect(combo, &waiting, FALSE)) << "back over the box";
    EXPECT_TRUE(EqualRect(&waiting, &button)) << "the button alone";
    keepShown(rectIn(combo, list().hwnd()), "droplist_hot");
    realinput::key(VK_ESCAPE);
}

}  // namespace
