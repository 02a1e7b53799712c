#pragma once
// CDropArrows: the two arrows that mark where a dragged header item would land.
//
// Conventions: the window is a disabled, hidden tool popup owned by the list window, dropArrowWidth
// wide and headerHeight + dropArrowOverhang high (the list's metrics), shaped by a window region
// made of two seven-point arrows. The object
// keeps its own region and brush (in the colour it was made with, the palette's dropArrowColour)
// for the life of the window and frees them when the window is destroyed; the window itself gets
// a copy of the region, which the system then owns.
#include <windows.h>

#include "listctrl/ListMetrics.h"
#include "winlayer/Handles.h"
#include "winlayer/Window.h"

namespace listctrl {

class CDropArrows : public winlayer::CWindowImpl<CDropArrows> {
public:
    static winlayer::WindowTraits windowTraits() noexcept
    {
        return {.className = L"PelloranDropArrows",
                .cursor = winlayer::kArrowCursor,
                .background = -1,
                .style = WS_POPUP | WS_DISABLED,
                .exStyle = WS_EX_TOOLWINDOW};
    }

    CDropArrows() = default;
    ~CDropArrows() override;

    // Creates the hidden window for a header of this height, the arrows in this colour; false
    // when anything cannot be made (nothing is left behind then).
    [[nodiscard]] bool create(HWND list, int headerHeight, COLORREF colour,
                              const ListMetrics& metrics) noexcept;
    void destroy() noexcept;
    bool exists() const noexcept { return hwnd() != nullptr; }

    // The top-left corner goes to this screen point; shown without activation, sizing or z-order change.
    void showAt(POINT screen) noexcept;
    void hide() noexcept;

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    HBRUSH brush() const noexcept { return brush_.get(); }
    HRGN region() const noexcept { return region_.get(); }

    // The arrows of a window of this height at this DPI, in window coordinates (alternate fill).
    static winlayer::Region makeRegion(int height, int dpi = kBaseDpi) noexcept;

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;
    void OnFinalMessage(HWND window) override;

private:
    LRESULT onEraseBackground(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    winlayer::Brush brush_;
    winlayer::Region region_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace listctrl
