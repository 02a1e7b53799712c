// The list at its window's DPI, under Wine: the process is per-monitor aware as its manifest says,
// a list made at the process's DPI has every size scaled (fonts, rows, header, columns, boxes,
// drop arrows), and a change of DPI through the entry point WM_DPICHANGED_AFTERPARENT runs is
// checked by the pixels of a repaint, with 96 DPI coming back exactly. Wine sets the DPI before
// start-up and never sends the message: scripts/dpi-tests.sh runs this at 120, 144 and 192 DPI.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "listctrl/win/ListCtrl.h"
#include "listctrl/win/ListWindowParts.h"
#include "tests/support/Canvas.h"
#include "winlayer/Dpi.h"

using namespace listctrl;
using namespace winlayer;

namespace {

// The frame of the check boxes (list_2 ... list_4 in resources/images).
constexpr COLORREF kBoxFrame = RGB(0x31, 0x60, 0x9f);
constexpr int kRows = 40;

void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::string manifestText()
{
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(1), RT_MANIFEST);
    if (found == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(self, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes != nullptr ? std::string(bytes, SizeofResource(self, found)) : std::string();
}

// The message font's "Height" at dpi, measured without the list.
int textHeightAt(int dpi)
{
    NONCLIENTMETRICSW metrics{};
    if (!nonClientMetricsForDpi(metrics, dpi))
        return 0;
    Font font(CreateFontIndirectW(&metrics.lfMessageFont));
    WindowDC dc(nullptr);
    SelectObjectGuard select(dc.get(), font.get());
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), L"Height", 6, &size);
    return size.cy;
}

// The height of a font's cells in pixels, 0 for none.
int fontHeight(HFONT font)
{
    if (font == nullptr)
        return 0;
    WindowDC dc(nullptr);
    SelectObjectGuard select(dc.get(), font);
    TEXTMETRICW metrics{};
    return GetTextMetricsW(dc.get(), &metrics) ? metrics.tmHeight : 0;
}

// Left and right of the box frame's run along a row of a painted list, -1 when there is none.
std::pair<int, int> frameRun(const Canvas& canvas, int y, int from, int to)
{
    int left = -1, right = -1;
    for (int x = from; x < to; ++x)
        if (canvas.at(x, y) == kBoxFrame) {
            if (left < 0)
                left = x;
            right = x;
        }
    return {left, right};
}

// Width and height of a monochrome cursor's picture (its mask holds the AND and XOR halves).
std::pair<int, int> cursorSize(HCURSOR cursor)
{
    ICONINFO info{};
    if (!GetIconInfo(cursor, &info))
        return {0, 0};
    Bitmap mask(info.hbmMask), colour(info.hbmColor);
    BITMAP bits{};
    GetObjectW(mask.get(), sizeof(bits), &bits);
    return {bits.bmWidth, colour ? bits.bmHeight : bits.bmHeight / 2};
}

class DpiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&init);
        ASSERT_TRUE(CListCtrl<int>::registerClass());
    }

    void SetUp() override
    {
        parent = CreateWindowExW(0, L"STATIC", L"dpi", WS_POPUP | WS_VISIBLE, 0, 0, 800, 700,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(list.create(parent, RECT{0, 0, 700, 600}, 1000), nullptr);
        // The tag editor's used-tags list: a box column, 130 and 80.
        list.addColumn(L"", 0, LISTIMAGE_FRAME_TICK, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Used Tags", 130, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Values", 80, -1, false, CELL_EDIT, 0);
        for (int i = 0; i < kRows; ++i) {
            const int item = list.addItem(i % 2 ? L"1" : L"0", -1, 0, 0);
            list.setItemText(item, 1, L"Holiday " + std::to_wstring(i));
            list.setItemText(item, 2, L"2024");
        }
        pumpMessages();
    }

    void TearDown() override
    {
        DestroyWindow(parent);
        pumpMessages();
    }

    void paint(Canvas& canvas)
    {
        SendMessageW(list.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()),
                     PRF_CLIENT);
    }

    // Every size of the list as it should be at dpi, checked on the list and its painting.
    void expectSizesAt(int dpi)
    {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(list.dpi, dpi);
        EXPECT_EQ(list.metrics.dpi, dpi);
        const int image = listImageSizeFor(dpi);
        int width = 0, height = 0;
        ASSERT_TRUE(ImageList_GetIconSize(list.resources.images.get(), &width, &height));
        EXPECT_EQ(width, image);
        EXPECT_EQ(height, image);
        EXPECT_EQ(list.metrics.imageWidth, image);
        EXPECT_EQ(list.rowHeight, textHeightAt(dpi) + scaleToDpi(6, dpi));
        EXPECT_EQ(list.headerHeight, list.rowHeight);
        EXPECT_EQ(list.columnPixels(0), image + scaleToDpi(5, dpi));
        EXPECT_EQ(list.columnPixels(1), scaleToDpi(130, dpi));
        EXPECT_EQ(list.columnPixels(2), scaleToDpi(80, dpi));
        EXPECT_EQ(list.getColumnWidth(1), 130);

        // The box of a clear row in view: its frame is 13 pixels at 96 DPI and grows with the
        // images.
        Canvas canvas(700, 600, RGB(255, 0, 255));
        ASSERT_TRUE(canvas.ok());
        paint(canvas);
        const int row = (list.firstVisibleRow() + 1) / 2 * 2;
        ListRect cell;
        ASSERT_TRUE(list.getCellRect(row, 0, cell));
        const auto [left, right] =
            frameRun(canvas, (cell.top + cell.bottom) / 2, cell.left, cell.right);
        ASSERT_GE(left, 0);
        const int frame = right - left + 1;
        const int expected = scaleToDpi(13, dpi) * image / scaleToDpi(16, dpi);
        EXPECT_NEAR(frame, expected, 1 + image / 16) << "box frame";
        // Nothing overlaps: the box lies inside its cell, the names inside theirs.
        EXPECT_GE(left, cell.left);
        EXPECT_LT(right, cell.right);
        const int name = list.measureText(list.listFont, L"Holiday 39");
        ListRect nameCell;
        ASSERT_TRUE(list.getCellRect(row, 1, nameCell));
        const ListRect box = list.cellTextBox(nameCell, 1);
        EXPECT_LE(name, box.width()) << "a name that fits at 96 DPI fits at every DPI";

        // The text editor lies over its cell at the DPI's insets, in the list's font.
        SetForegroundWindow(parent);
        SetFocus(list.hwnd());
        ASSERT_TRUE(list.editItem(row, 2));
        HWND edit = GetDlgItem(list.hwnd(), CListEditors::kEditId);
        ASSERT_NE(edit, nullptr);
        RECT editRect{};
        GetWindowRect(edit, &editRect);
        MapWindowPoints(nullptr, list.hwnd(), reinterpret_cast<POINT*>(&editRect), 2);
        ListRect valueCell;
        ASSERT_TRUE(list.getCellRect(row, 2, valueCell));
        EXPECT_EQ(editRect.left, valueCell.left + scaleToDpi(2, dpi));
        EXPECT_EQ(editRect.top, valueCell.top + scaleToDpi(3, dpi));
        EXPECT_EQ(editRect.right, valueCell.right - scaleToDpi(3, dpi));
        EXPECT_EQ(editRect.bottom, valueCell.bottom - scaleToDpi(2, dpi));
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), list.listFont);
        list.editors.close();

        // The drop arrows are made for the header and the DPI.
        list.showDropArrows(ListPoint{10, 0});
        list.hideDropArrows();
        EXPECT_EQ(list.dropArrows.height(), list.headerHeight + scaleToDpi(20, dpi));
        EXPECT_EQ(list.dropArrows.width(), scaleToDpi(12, dpi));

        // The row tooltip, made on first use, speaks in the list's font.
        list.showRowToolTip(ListRect{0, 0, 10, 10}, L"row");
        list.hideRowToolTip();
        ASSERT_NE(list.toolTip.window(), nullptr);
        const HFONT listFont = list.resources.listFont.get();
        EXPECT_EQ(fontHeight(reinterpret_cast<HFONT>(
                      SendMessageW(list.toolTip.window(), WM_GETFONT, 0, 0))),
                  fontHeight(listFont))
            << "tooltip";
        EXPECT_EQ(fontHeight(listFont), textHeightAt(dpi)) << "tooltip";

        // Both cursors at the drawn size nearest the one the system asks for at the DPI (Wine
        // asks for 32 pixels at every DPI; Windows for one of the drawn sizes).
        const int cursor = listCursorSizeFor(systemMetricForDpi(SM_CXCURSOR, dpi));
        for (HCURSOR loaded : {list.resizeCursor.get(), list.linkCursor.get()}) {
            const auto [cursorWidth, cursorHeight] = cursorSize(loaded);
            EXPECT_EQ(cursorWidth, cursor) << "cursor";
            EXPECT_EQ(cursorHeight, cursor) << "cursor";
        }
    }

    HWND parent = nullptr;
    CListCtrl<int> list;
};

// The process runs per-monitor aware and both declarations are in its manifest.
TEST(DpiAwareness, ManifestDeclaresPerMonitorAndTheProcessRunsSo)
{
    const std::string manifest = manifestText();
    EXPECT_NE(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                            "WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>"),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                            "WindowsSettings\">true/pm</dpiAware>"),
              std::string::npos);
    ASSERT_TRUE(perMonitorDpiAvailable());
    EXPECT_EQ(threadDpiAwareness(), DpiAwareness::perMonitor);
}

// The fallbacks give what the newer functions give at the system's DPI.
TEST(DpiAwareness, LookUpsAnswerAtTheSystemDpi)
{
    const int dpi = systemDpi();
    WindowDC screen(nullptr);
    EXPECT_EQ(dpi, GetDeviceCaps(screen.get(), LOGPIXELSY));
    EXPECT_EQ(systemMetricForDpi(SM_CXVSCROLL, dpi), GetSystemMetrics(SM_CXVSCROLL));
    NONCLIENTMETRICSW atDpi{};
    ASSERT_TRUE(nonClientMetricsForDpi(atDpi, dpi));
    NONCLIENTMETRICSW system{};
    system.cbSize = 500;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &system, 0));
    EXPECT_EQ(atDpi.lfMessageFont.lfHeight, system.lfMessageFont.lfHeight);
    RECT rect{0, 0, 100, 100};
    RECT plain = rect;
    ASSERT_TRUE(adjustWindowRectForDpi(rect, WS_OVERLAPPEDWINDOW, false, 0, dpi));
    ASSERT_TRUE(AdjustWindowRectEx(&plain, WS_OVERLAPPEDWINDOW, FALSE, 0));
    EXPECT_EQ(rect.right - rect.left, plain.right - plain.left);
}

TEST_F(DpiTest, ListTakesItsWindowsDpiAtCreation)
{
    // scripts/dpi-tests.sh names the DPI it set, so a setting that did not take shows.
    if (const char* expected = std::getenv("PELLORAN_EXPECT_DPI")) {
        EXPECT_EQ(systemDpi(), std::atoi(expected));
    }
    EXPECT_EQ(dpiForWindow(list.hwnd()), systemDpi());
    expectSizesAt(dpiForWindow(list.hwnd()));
}

// The entry point WM_DPICHANGED_AFTERPARENT runs, at each DPI in turn and back to the first:
// every size follows, the focused row stays in view, and the first DPI's pixels come back exactly.
TEST_F(DpiTest, ChangeOfDpiRescalesEverythingAndComesBack)
{
    const int start = list.dpi;
    Canvas before(700, 600);
    paint(before);
    const int lastRow = kRows - 1;
    ASSERT_TRUE(list.setFocusItem(lastRow, -1));
    ASSERT_TRUE(list.setColumnWidth(2, 90));  // as a program or a drag leaves it
    Canvas widened(700, 600);
    paint(widened);
    for (int dpi : {120, 144, 192, start}) {
        ASSERT_TRUE(list.applyDpi(dpi));
        EXPECT_TRUE(list.isItemVisible(lastRow, -1, false)) << dpi;
        EXPECT_EQ(list.getColumnWidth(2), 90) << dpi;
        ASSERT_TRUE(list.setColumnWidth(2, 80));
        expectSizesAt(dpi);
        ASSERT_TRUE(list.setColumnWidth(2, 90));
    }
    Canvas after(700, 600);
    paint(after);
    EXPECT_TRUE(after.sameAs(widened, RECT{0, 0, 700, 600}));
}

// A change while a cell is edited keeps what was typed, as the editor losing the focus would.
TEST_F(DpiTest, ChangeOfDpiKeepsTheTextBeingEdited)
{
    SetForegroundWindow(parent);
    SetFocus(list.hwnd());
    ASSERT_TRUE(list.editItem(0, 2));
    HWND edit = GetDlgItem(list.hwnd(), CListEditors::kEditId);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, L"typed");
    ASSERT_TRUE(list.applyDpi(list.dpi == 192 ? 96 : 192));
    pumpMessages();
    EXPECT_EQ(list.getItemText(0, 2), L"typed");
    EXPECT_FALSE(IsWindow(edit) && IsWindowVisible(edit));
}

// WM_DPICHANGED_AFTERPARENT itself: the list reads its window's DPI again (under Wine unchanged,
// so a list set to another DPI returns to its window's).
TEST_F(DpiTest, AfterParentMessageTakesTheWindowsDpi)
{
    const int own = list.dpi;
    ASSERT_TRUE(list.applyDpi(own == 192 ? 96 : 192));
    SendMessageW(list.hwnd(), WM_DPICHANGED_AFTERPARENT, 0, 0);
    EXPECT_EQ(list.dpi, own);
    expectSizesAt(own);
}

}  // namespace
