// The showcase at the DPI the process starts at (scripts/dpi-tests.sh runs this at 120, 144 and 192
// DPI too), under real input: the three kinds of cell editor opened by clicks lie on their cells, at
// the heights their 96-DPI layout scales to, and draw their text at the list's size; a header item
// dragged with the mouse is pictured at its column's width. The screen is read back for the pixels,
// and with PAINT_TEST_SHOTS set kept there as dpi_<what>_<dpi>.bmp to be looked at.
//
// Wine's shell shows no drag picture, so a stand-in drag helper, registered in this process under
// the shell's class, receives the picture the list hands over.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "listctrl/win/ListWindowParts.h"
#include "showcase/Showcase.h"
#include "tests/support/Canvas.h"
#include "tests/support/RealInput.h"
#include "winlayer/Dpi.h"

using namespace winlayer;
using namespace listctrl;

namespace {

// The rows of an area that hold ink: a pixel far from the area's commonest colour.
struct InkRows {
    int top = -1;
    int bottom = -1;
    int height() const { return top < 0 ? 0 : bottom - top; }
};

InkRows inkRows(const Canvas& canvas, RECT area)
{
    if (IsRectEmpty(&area))
        area = RECT{0, 0, canvas.width(), canvas.height()};
    std::map<std::uint32_t, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ++counts[canvas.pixel(x, y)];
    std::uint32_t background = 0;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most)
            most = n, background = colour;
    const COLORREF paper = RGB(background >> 16, (background >> 8) & 0xFF, background & 0xFF);
    InkRows ink;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (!closeTo(canvas.at(x, y), paper, 90)) {
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y + 1;
                break;
            }
    return ink;
}

// What the screen shows over a rectangle of a window's client area, child windows included.
std::unique_ptr<Canvas> shown(HWND window, const RECT& area)
{
    auto canvas = std::make_unique<Canvas>(area.right - area.left, area.bottom - area.top);
    POINT origin{area.left, area.top};
    ClientToScreen(window, &origin);
    WindowDC screen(nullptr);
    BitBlt(canvas->dc(), 0, 0, canvas->width(), canvas->height(), screen.get(), origin.x, origin.y,
           SRCCOPY);
    return canvas;
}

RECT rectIn(HWND child, HWND parent)
{
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Where an editor draws its text, in its list's client area: the edit's client area, the drop list's selection field left of its button (which
// overlaps it), the date editor's fields left of its button.
RECT textAreaOf(HWND editor)
{
    HWND list = GetParent(editor);
    const int dpi = dpiForWindow(editor);
    RECT area{};
    GetClientRect(editor, &area);
    wchar_t className[64] = {};
    GetClassNameW(editor, className, 64);
    if (std::wstring(className) == L"PelloranListCombo") {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(editor, &info))
            area = RECT{info.rcItem.left, info.rcItem.top, info.rcButton.left - 4 * dpi / 96,
                        info.rcItem.bottom};
    } else if (std::wstring(className) == L"PelloranListDate") {
        area.right -= systemMetricForDpi(SM_CXVSCROLL, dpi);
    }
    MapWindowPoints(editor, list, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

std::string shotName(const char* what)
{
    return "dpi_" + std::string(what) + "_" + std::to_string(systemDpi());
}

// Stands in for the shell's drag helper: keeps the picture a drag starts with.
class DragPictureTaker final : public IClassFactory, public IDragSourceHelper {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory)
            *out = static_cast<IClassFactory*>(this);
        else if (iid == IID_IDragSourceHelper)
            *out = static_cast<IDragSourceHelper*>(this);
        else
            return *out = nullptr, E_NOINTERFACE;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        return outer != nullptr ? CLASS_E_NOAGGREGATION : QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // Takes the bitmap, as the shell's helper does when it answers S_OK.
    HRESULT STDMETHODCALLTYPE InitializeFromBitmap(SHDRAGIMAGE* image, IDataObject*) override
    {
        Bitmap bitmap(image->hbmpDragImage);
        size = image->sizeDragImage;
        picture = std::make_unique<Canvas>(size.cx, size.cy);
        MemoryDC source(nullptr);
        SelectObjectGuard select(source.get(), bitmap.get());
        BitBlt(picture->dc(), 0, 0, size.cx, size.cy, source.get(), 0, 0, SRCCOPY);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InitializeFromWindow(HWND, POINT*, IDataObject*) override
    {
        return E_NOTIMPL;
    }

    SIZE size{};
    std::unique_ptr<Canvas> picture;
};

class ShowcaseAtDpi : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        OleInitialize(nullptr);
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }
    static void TearDownTestSuite() { OleUninitialize(); }

    void SetUp() override
    {
        dpi = systemDpi();
        ShowcaseOptions options;
        options.rows = 60;
        ASSERT_NE(window.createShowcase(options), nullptr);
        ShowWindow(window.hwnd(), SW_SHOW);
        SetForegroundWindow(window.hwnd());
        SetFocus(window.list.hwnd());
        realinput::settle(300);
        ASSERT_EQ(list().dpi, dpi);
    }
    void TearDown() override
    {
        if (window.hwnd())
            window.destroyWindow();
        realinput::settle(50);
    }
    ShowcaseList& list() { return window.list; }

    int dpi = 96;
    CShowcaseWindow window;
};

// The text editor, the drop list and the date editor, each opened by a click on its cell: it sits
// on the cell, is as much shorter than the cell as its 96-DPI insets scale to (a pixel of rounding
// aside), draws in the list's font, and its text is as tall on the screen as the cell's own.
TEST_F(ShowcaseAtDpi, EditorsOpenedByClicksSitOnTheirCellsAtTheListsSize)
{
    struct Editor {
        int32_t position;
        const wchar_t* className;
        const char* name;
        int topGap96, bottomGap96;  // below the cell's top, above its bottom
    };
    const Editor editors[] = {
        {SHOW_NAME, L"PelloranListEdit", "edit", 3, 2},
        {SHOW_KIND, L"PelloranListCombo", "droplist", 0, 0},
        {SHOW_DATE, L"PelloranListDate", "date", 2, 2},
    };
    const int32_t item = 2;
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        list().ensureVisible(item, e.position);
        realinput::settle(200);
        ListRect cell;
        ASSERT_TRUE(list().getCellRect(item, e.position, cell));
        const RECT around{cell.left, cell.top, cell.right, cell.bottom};
        const auto before = shown(list().hwnd(), around);
        RECT textBox = toRect(list().cellTextBox(cell, e.position));
        OffsetRect(&textBox, -cell.left, -cell.top);
        const InkRows cellInk = inkRows(*before, textBox);

        realinput::click(realinput::onScreen(list().hwnd(), (cell.left + cell.right) / 2,
                                             (cell.top + cell.bottom) / 2));
        HWND editor = GetFocus();
        while (editor != nullptr && GetParent(editor) != list().hwnd())
            editor = GetParent(editor);
        ASSERT_NE(editor, nullptr);
        wchar_t className[64] = {};
        GetClassNameW(editor, className, 64);
        EXPECT_STREQ(className, e.className);
        realinput::settle(200);

        const RECT placed = rectIn(editor, list().hwnd());
        std::printf("dpi %d %s: cell (%d,%d)-(%d,%d) %dx%d, editor (%ld,%ld)-(%ld,%ld) %ldx%ld\n",
                    dpi, e.name, cell.left, cell.top, cell.right, cell.bottom, cell.width(),
                    cell.height(), placed.left, placed.top, placed.right, placed.bottom,
                    placed.right - placed.left, placed.bottom - placed.top);
        EXPECT_GE(placed.left, cell.left);
        EXPECT_LE(placed.right, cell.right);
        EXPECT_NEAR(placed.top - cell.top, scaleToDpi(e.topGap96, dpi), 1);
        EXPECT_NEAR(cell.bottom - placed.bottom, scaleToDpi(e.bottomGap96, dpi), 1);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(editor, WM_GETFONT, 0, 0)),
                  list().resources.listFont.get());

        // The editor's text against the cell's. The edit's text is unselected first, and its
        // caret hidden.
        if (e.position == SHOW_NAME)
            realinput::key(VK_END);
        HideCaret(editor);
        realinput::settle(100);
        const auto open = shown(list().hwnd(), around);
        open->keep(shotName(e.name));
        const RECT area = textAreaOf(editor);
        const InkRows editorInk = inkRows(*shown(list().hwnd(), area), {});
        std::printf("dpi %d %s: text ink %d rows in the cell, %d in the editor\n", dpi, e.name,
                    cellInk.height(), editorInk.height());
        EXPECT_GT(cellInk.height(), 0);
        EXPECT_NEAR(editorInk.height(), cellInk.height(), 1) << "the editor's text size";
        realinput::key(VK_ESCAPE);
        EXPECT_FALSE(list().editState().editing);
    }
}

// A header item dragged by the mouse: the picture the drag starts with is the item at its width
// at this DPI, with its title as tall as the header shows it.
TEST_F(ShowcaseAtDpi, ColumnDragPictureIsTheColumnsWidth)
{
    DragPictureTaker taker;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_DragDropHelper, static_cast<IClassFactory*>(&taker),
                                    CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    ListRect countItem, nameItem;
    ASSERT_TRUE(list().getHeaderItemRect(SHOW_COUNT, countItem));
    ASSERT_TRUE(list().getHeaderItemRect(SHOW_NAME, nameItem));
    const auto header = shown(list().hwnd(), toRect(countItem));
    const int32_t countPixels = list().columnPixels(SHOW_COUNT);
    const POINT start = realinput::onScreen(list().hwnd(), (countItem.left + countItem.right) / 2,
                                            list().headerHeight / 2);
    const POINT target = realinput::onScreen(list().hwnd(), nameItem.left + nameItem.width() / 5,
                                             list().headerHeight / 2);
    // The drag runs in OLE's loop on this thread; the input comes from another one.
    std::atomic<bool> done{false};
    std::thread input([&] {
        realinput::pressAndGlide(start, target);
        RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        shown(GetDesktopWindow(), screen)->keep(shotName("drag"));
        realinput::sendMouse(MOUSEEVENTF_LEFTUP);
        realinput::settle(300);
        done = true;
    });
    while (!done)
        driver::pumpFor(20);
    input.join();
    driver::pumpFor(200);
    CoRevokeClassObject(cookie);

    ASSERT_NE(taker.picture, nullptr) << "the drag gave no picture";
    taker.picture->keep(shotName("drag_picture"));
    std::printf("dpi %d: count column %d pixels (70 at 96 DPI), drag picture %ldx%ld, header %d\n",
                dpi, countPixels, taker.size.cx, taker.size.cy, list().headerHeight);
    EXPECT_EQ(countPixels, scaleToDpi(70, dpi));
    EXPECT_EQ(taker.size.cx, countPixels);
    EXPECT_EQ(taker.size.cy, list().headerHeight);
    const RECT whole{0, 0, taker.size.cx, taker.size.cy};
    const InkRows onHeader = inkRows(*header, whole);
    const InkRows inPicture = inkRows(*taker.picture, whole);
    std::printf("dpi %d: title ink %d rows on the header, %d in the picture\n", dpi,
                onHeader.height(), inPicture.height());
    EXPECT_GT(onHeader.height(), 0);
    EXPECT_NEAR(inPicture.height(), onHeader.height(), 1) << "the picture's title size";
}

}  // namespace
