// The double-buffer mix-in on a real window: what doPaint is given and what lands in the pixels
// of the screen and of a caller's memory DC.
#include "winlayer/DoubleBuffer.h"
#include "winlayer/Window.h"

#include "tests/support/Canvas.h"

#include <gtest/gtest.h>

using namespace winlayer;

namespace {

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF green = RGB(0, 255, 0);
constexpr COLORREF black = RGB(0, 0, 0);

class CPaintWnd : public CWindowImpl<CPaintWnd>, public CDoubleBufferImpl<CPaintWnd> {
public:
    static WindowTraits windowTraits()
    {
        return {.className = L"WinlayerTestPaint", .background = COLOR_WINDOW, .style = WS_POPUP};
    }
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<CPaintWnd>;
        static constexpr Row table[] = {
            Row::chain<CDoubleBufferImpl<CPaintWnd>>(),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

    // Red everywhere, a blue square at 10..20.
    void doPaint(HDC dc)
    {
        ++paints;
        paintDC = dc;
        GetClipBox(dc, &clip);
        RECT client{};
        GetClientRect(hwnd(), &client);
        Brush redBrush(CreateSolidBrush(red));
        Brush blueBrush(CreateSolidBrush(blue));
        FillRect(dc, &client, redBrush.get());
        const RECT square{10, 10, 20, 20};
        FillRect(dc, &square, blueBrush.get());
    }

    int paints = 0;
    HDC paintDC = nullptr;
    RECT clip{};
};

class DoubleBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, wnd.create(nullptr, RECT{0, 0, 100, 80}));
        GetClientRect(wnd.hwnd(), &client);
    }
    void TearDown() override { DestroyWindow(wnd.hwnd()); }
    CPaintWnd wnd;
    RECT client{};
};

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(DoubleBufferTest, EraseBackgroundAnswersOneAndErasesNothing)
{
    Canvas canvas(100, 80, green);
    EXPECT_EQ(1, SendMessageW(wnd.hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0));
    EXPECT_EQ(green, canvas.at(50, 40));
    EXPECT_EQ(0, wnd.paints);
}

TEST_F(DoubleBufferTest, MessageWithDCPaintsWholeClientIntoItThroughABuffer)
{
    for (UINT message : {WM_PRINTCLIENT, WM_PAINT}) {
        SCOPED_TRACE(message);
        Canvas canvas(120, 100, green);
        wnd.paints = 0;
        SendMessageW(wnd.hwnd(), message, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        EXPECT_EQ(1, wnd.paints);
        EXPECT_NE(canvas.dc(), wnd.paintDC);  // drawn in a memory DC, then copied
        EXPECT_TRUE(wnd.clip == client);
        EXPECT_EQ(red, canvas.at(0, 0));
        EXPECT_EQ(red, canvas.at(client.right - 1, client.bottom - 1));
        EXPECT_EQ(blue, canvas.at(10, 10));
        EXPECT_EQ(blue, canvas.at(19, 19));
        EXPECT_EQ(red, canvas.at(20, 20));
        EXPECT_EQ(green, canvas.at(client.right, client.bottom));  // outside the client area
    }
}

TEST_F(DoubleBufferTest, PaintCopiesOnlyTheUpdateRectangleToTheScreen)
{
    ShowWindow(wnd.hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(wnd.hwnd());
    {
        // Black everywhere, straight on the screen, and nothing left to paint.
        WindowDC screen(wnd.hwnd());
        FillRect(screen.get(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ValidateRect(wnd.hwnd(), nullptr);
    }
    wnd.paints = 0;
    const RECT update{5, 5, 30, 25};
    InvalidateRect(wnd.hwnd(), &update, TRUE);
    UpdateWindow(wnd.hwnd());
    EXPECT_EQ(1, wnd.paints);
    EXPECT_TRUE(wnd.clip == update);

    WindowDC screen(wnd.hwnd());
    EXPECT_EQ(red, GetPixel(screen.get(), 5, 5));
    EXPECT_EQ(blue, GetPixel(screen.get(), 15, 15));
    EXPECT_EQ(red, GetPixel(screen.get(), 29, 24));
    EXPECT_EQ(black, GetPixel(screen.get(), 30, 25));  // outside the update rectangle
    EXPECT_EQ(black, GetPixel(screen.get(), 60, 60));
}

}  // namespace
