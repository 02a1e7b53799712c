/*
 * Shows a pair of arrows as a window cut to their shape, with one solid colour filling it.
 * create() builds the region and the window together, showAt() and hide() then only move or toggle
 * that window, and destroy() returns the object to its empty state. The erase handler relies on
 * the brush and size that create() stores last.
 */
#include "listctrl/win/DropArrows.h"

namespace listctrl {

CDropArrows::~CDropArrows() { destroy(); }

// The upper arrow hangs from y 0 and points down; the lower one stands on the bottom edge and
// points up. With unscaled offsets and a height of 30, their tips are at (6, 9) and (6, 20),
// facing each other across the gap. Any GDI failure gives an empty region.
winlayer::Region CDropArrows::makeRegion(int height, int dpi) noexcept
{
    const int l = height;
    const auto s = [dpi](int pixels) { return scaleToDpi(pixels, dpi); };
    const POINT upper[7] = {{s(8), 0},    {s(8), s(4)}, {s(11), s(4)}, {s(6), s(9)},
                            {s(1), s(4)}, {s(4), s(4)}, {s(4), 0}};
    const POINT lower[7] = {{s(4), l},         {s(4), l - s(4)}, {0, l - s(4)}, {s(6), l - s(10)},
                            {s(12), l - s(4)}, {s(8), l - s(4)}, {s(8), l}};
    winlayer::Region top(CreatePolygonRgn(upper, 7, ALTERNATE));
    winlayer::Region bottom(CreatePolygonRgn(lower, 7, ALTERNATE));
    // CombineRgn needs an existing region as its destination, so an empty one is made first.
    winlayer::Region both(CreateRectRgn(0, 0, 0, 0));
    if (!top || !bottom || !both)
        return winlayer::Region();
    if (CombineRgn(both.get(), top.get(), bottom.get(), RGN_OR) == ERROR)
        return winlayer::Region();
    return both;
}

bool CDropArrows::create(HWND list, int headerHeight, COLORREF colour,
                         const ListMetrics& metrics) noexcept
{
    // A repeated call starts from nothing, and a failed one leaves no old arrows behind.
    destroy();
    const int l = headerHeight + metrics.dropArrowOverhang;
    const int width = metrics.dropArrowWidth;
    winlayer::Brush brush(CreateSolidBrush(colour));
    winlayer::Region region = makeRegion(l, metrics.dpi);
    // SetWindowRgn takes ownership of the handle it is given, so the window gets a duplicate and
    // region_ stays ours.
    winlayer::Region windowCopy(CreateRectRgn(0, 0, 0, 0));
    if (!brush || !region || !windowCopy)
        return false;
    if (CombineRgn(windowCopy.get(), region.get(), nullptr, RGN_COPY) == ERROR)
        return false;
    const winlayer::WindowTraits traits = windowTraits();
    if (createEx(list, RECT{0, 0, width, l}, nullptr, traits.style, traits.exStyle) == nullptr)
        return false;
    // From here the window owns its copy of the region.
    if (!SetWindowRgn(hwnd(), windowCopy.get(), FALSE)) {
        destroy();
        return false;
    }
    static_cast<void>(windowCopy.release());  // the system frees it with the window
    // Stored only once nothing more can fail.
    brush_ = std::move(brush);
    region_ = std::move(region);
    width_ = width;
    height_ = l;
    return true;
}

void CDropArrows::destroy() noexcept
{
    if (hwnd() != nullptr)
        destroyWindow();
    brush_.reset();
    region_.reset();
    width_ = 0;
    height_ = 0;
}

void CDropArrows::showAt(POINT screen) noexcept
{
    if (hwnd() == nullptr)
        return;
    // The zero size is ignored under SWP_NOSIZE, and SWP_NOACTIVATE leaves the activation where it
    // is.
    SetWindowPos(hwnd(), nullptr, screen.x, screen.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CDropArrows::hide() noexcept
{
    if (hwnd() != nullptr)
        ShowWindow(hwnd(), SW_HIDE);
}

bool CDropArrows::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT& result)
{
    using Row = winlayer::MessageRow<CDropArrows>;
    static constexpr Row table[] = {
        Row::message(WM_ERASEBKGND, &CDropArrows::onEraseBackground),
    };
    return winlayer::dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
}

// The region leaves only the arrows visible, so filling the whole window paints them.
LRESULT CDropArrows::onEraseBackground(UINT, WPARAM wParam, LPARAM, bool&)
{
    const RECT all{0, 0, width_, height_};
    FillRect(reinterpret_cast<HDC>(wParam), &all, brush_.get());
    // Nonzero tells the system that the background is already erased.
    return 1;
}

void CDropArrows::OnFinalMessage(HWND)
{
    brush_.reset();
    region_.reset();
    width_ = 0;
    height_ = 0;
}

}  // namespace listctrl
