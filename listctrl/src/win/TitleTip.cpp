/*
 * Shows the whole text of a list cell in a small window laid over that cell when the cell is too
 * narrow for it. create() must succeed first; show() then measures the text, stores it as the
 * window text, places the window and takes the mouse capture, and paint() reads the text back.
 * While the capture lasts, mouse input arrives here instead of at the list, so onMouse() hides the
 * tip once the pointer leaves it and passes buttons and wheel on through passToList().
 */
#include "listctrl/win/TitleTip.h"

#include <windowsx.h>

#include "listctrl/win/ListPaint.h"
#include "listctrl/win/ListResources.h"

namespace listctrl {

namespace {

// Shared by measure() and paint(), so the measured width is that of the text as drawn. DT_NOPREFIX
// keeps an ampersand in a cell's text as a visible character.
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// A rounded outline without fill.
void hollowRoundRect(HDC dc, const RECT& r, int corner, COLORREF colour) noexcept
{
    // Declared before its guard and so destroyed after it: a pen must not be deleted while it is
    // still selected.
    winlayer::Pen pen(CreatePen(PS_SOLID, 1, colour));
    winlayer::SelectObjectGuard selectPen(dc, pen.get());
    winlayer::SelectObjectGuard selectBrush(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, r.left, r.top, r.right, r.bottom, corner, corner);
}

// The non-client message of a button message, 0 for a message that has none.
UINT nonClientCounterpart(UINT message) noexcept
{
    switch (message) {
        case WM_LBUTTONDOWN:
            return WM_NCLBUTTONDOWN;
        case WM_LBUTTONUP:
            return WM_NCLBUTTONUP;
        case WM_LBUTTONDBLCLK:
            return WM_NCLBUTTONDBLCLK;
        case WM_RBUTTONDOWN:
            return WM_NCRBUTTONDOWN;
        case WM_RBUTTONUP:
            return WM_NCRBUTTONUP;
        case WM_RBUTTONDBLCLK:
            return WM_NCRBUTTONDBLCLK;
        case WM_MBUTTONDOWN:
            return WM_NCMBUTTONDOWN;
        case WM_MBUTTONUP:
            return WM_NCMBUTTONUP;
        case WM_MBUTTONDBLCLK:
            return WM_NCMBUTTONDBLCLK;
        default:
            return 0;
    }
}

}  // namespace

CTitleTip::~CTitleTip() { destroy(); }

// Asked again at each paint instead of being stored by create(), so the tip follows the current
// answer of themeLibraryAvailable().
bool CTitleTip::themedLook() const noexcept { return themed_ && themeLibraryAvailable(); }

COLORREF CTitleTip::textColour() const noexcept
{
    return toColorRef(themedLook() ? colours_.textColour : colours_.tipTextColour);
}

bool CTitleTip::create(HWND list, bool themed, HFONT font, const ListColours& colours,
                       const ListMetrics& metrics) noexcept
{
    // Lets create() run again on a live tip. It also clears font_ and list_, which are set again
    // only once both windows exist.
    destroy();
    if (font == nullptr)
        return false;
    const winlayer::WindowTraits traits = windowTraits();
    if (createEx(list, RECT{0, 0, 0, 0}, nullptr, traits.style, traits.exStyle) == nullptr)
        return false;
    if (!toolTip_.create(hwnd())) {
        destroy();
        return false;
    }
    list_ = list;
    // The font is borrowed: nothing here deletes it, so once the caller replaces it, create() has
    // to run again before the tip measures or paints.
    font_ = font;
    colours_ = colours;
    metrics_ = metrics;
    themed_ = themed;
    return true;
}

void CTitleTip::destroy() noexcept
{
    toolTip_.destroy();
    if (hwnd() != nullptr)
        destroyWindow();
    font_ = nullptr;
    list_ = nullptr;
}

void CTitleTip::OnFinalMessage(HWND)
{
    // The tooltip control is owned by the tip window and went with it.
    toolTip_.forget();
}

// Width of the text in pixels in the tip's font, or -1 on failure, which show() treats as no tip.
int CTitleTip::measure(const std::wstring& text) const noexcept
{
    winlayer::WindowDC dc(hwnd());
    if (dc.get() == nullptr)
        return -1;
    winlayer::SelectObjectGuard select(dc.get(), font_);
    RECT box{0, 0, 0, 0};
    if (DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &box,
                  kTextFlags | DT_CALCRECT) == 0)
        return -1;
    return box.right - box.left;
}

void CTitleTip::setToolTip(const std::wstring& text) noexcept
{
    if (text.empty()) {
        toolTip_.removeTool(hwnd(), kToolId);
        toolTip_.activate(false);
        return;
    }
    RECT client{};
    GetClientRect(hwnd(), &client);
    toolTip_.setTool(hwnd(), kToolId, client, text);
}

bool CTitleTip::show(const RECT& textBox, const std::wstring& text,
                     const std::wstring& hint) noexcept
{
    if (hwnd() == nullptr || text.empty())
        return false;
    // Every mouse move over a cell asks: the text is measured before anything changes.
    const int width = measure(text);
    // A tip appears only when the text is wider than the box less one pixel. For a box from 10 to
    // 111 that limit is 100: a text of 100 gets no tip, one of 101 does. Returning false leaves a
    // tip that is already visible as it is.
    if (width < 0 || textBox.right - textBox.left - 1 >= width)
        return false;
    SetWindowTextW(hwnd(), text.c_str());
    // Starts left of the cell's text by the indent that paint() adds again, so both texts
    // coincide: with textBox.left 100 and an indent of 4, the window starts at 96 and draws at
    // 100.
    if (!SetWindowPos(hwnd(), nullptr, textBox.left - metrics_.tipTextIndent, textBox.top,
                      width + metrics_.tipExtraWidth, textBox.bottom - textBox.top,
                      SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOCOPYBITS))
        return false;
    // The tool covers the whole tip, so it is registered once the tip has its size.
    setToolTip(hint);
    InvalidateRect(hwnd(), nullptr, FALSE);
    // With the capture the tip also gets moves outside its bounds, which is how onMouse() notices
    // that the pointer has left.
    SetCapture(hwnd());
    return true;
}

void CTitleTip::hide() noexcept
{
    if (hwnd() == nullptr)
        return;
    // ReleaseCapture() would also end a capture held by another window of this thread, such as the
    // list during a drag.
    if (GetCapture() == hwnd())
        ReleaseCapture();
    // Every mouse move over a cell that fits asks for this; a hidden window needs no call.
    if (IsWindowVisible(hwnd()))
        ShowWindow(hwnd(), SW_HIDE);
}

bool CTitleTip::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result)
{
    using Row = winlayer::MessageRow<CTitleTip>;
    static constexpr Row table[] = {
        Row::message(WM_PAINT, &CTitleTip::onPaint),
        Row::message(WM_ERASEBKGND, &CTitleTip::onEraseBackground),
        Row::messages(WM_MOUSEFIRST, WM_MOUSEHWHEEL, &CTitleTip::onMouse),
    };
    return winlayer::dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
}

// Nonzero tells the system that the background is done; paint() fills the whole client area
// itself, which avoids flicker.
LRESULT CTitleTip::onEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }

LRESULT CTitleTip::onPaint(UINT, WPARAM, LPARAM, bool&)
{
    winlayer::PaintDC dc(hwnd());
    if (dc.get() != nullptr)
        paint(dc.get());
    return 0;
}

void CTitleTip::paint(HDC dc) noexcept
{
    RECT client{};
    GetClientRect(hwnd(), &client);
    const ListColours& c = colours_;
    const COLORREF ink = textColour();
    if (themedLook()) {
        // The look of an unfocused selection. The rounded frame leaves the corner pixels; the tip
        // lies over the list, so they take its colour.
        fillSolid(dc, client, toColorRef(c.windowColour));
        hollowRoundRect(dc, client, 5, toColorRef(c.blurFrameOuter));
        hollowRoundRect(dc, shrunk(client, 1), 2, toColorRef(c.blurFrameInner));
        verticalGradient(dc, shrunk(client, 2), toColorRef(c.blurFillTop),
                         toColorRef(c.blurFillBottom));
    } else {
        fillSolid(dc, client, toColorRef(c.tipBackground));
        frameRect(dc, client, ink);
    }
    const std::wstring text = winlayer::windowText(hwnd());
    RECT box = client;
    // Moves the right edge as well, so the indent takes nothing from the text's room: a width of
    // 100 with 8 extra and an indent of 4 gives a box from 4 to 112.
    OffsetRect(&box, metrics_.tipTextIndent, 0);
    winlayer::SelectObjectGuard select(dc, font_);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, ink);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, kTextFlags);
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}

LRESULT CTitleTip::onMouse(UINT message, WPARAM wParam, LPARAM lParam, bool&)
{
    toolTip_.relay(hwnd(), message, wParam, lParam);
    // The wheel carries screen coordinates already; every other mouse message client ones.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message != WM_MOUSEWHEEL && message != WM_MOUSEHWHEEL)
        ClientToScreen(hwnd(), &point);
    if (message == WM_MOUSEMOVE) {
        RECT bounds{};
        GetWindowRect(hwnd(), &bounds);
        // PtInRect() excludes the right and bottom edges: with bounds.right at 204, x = 203 keeps
        // the tip and 204 hides it. Moves are not passed on; the list sees them again once hide()
        // has released the capture.
        if (!PtInRect(&bounds, point))
            hide();
        return 0;
    }
    passToList(message, wParam, point);
    return 0;
}

void CTitleTip::passToList(UINT message, WPARAM wParam, POINT screen) noexcept
{
    if (list_ == nullptr || !IsWindow(list_))
        return;
    // The capture bypassed the system's own hit test, so the list is asked which of its parts lies
    // under the pointer. The coordinates travel as 16-bit halves; a negative one, as on a monitor
    // left of the primary, survives if read back as signed.
    const LRESULT hit = SendMessageW(list_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTCLIENT) {
        POINT client = screen;
        ScreenToClient(list_, &client);
        if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL)
            client = screen;
        // Posted, not sent, so the list acts after this handler has returned and may then hide or
        // recreate the tip.
        PostMessageW(list_, message, wParam, MAKELPARAM(client.x, client.y));
        return;
    }
    // Over a scroll bar or the frame, the list needs the non-client form, with the hit code in
    // wParam and screen coordinates. Messages without a counterpart, such as the wheel, are
    // dropped there.
    const UINT counterpart = nonClientCounterpart(message);
    if (counterpart != 0)
        PostMessageW(list_, counterpart, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
}

}  // namespace listctrl
