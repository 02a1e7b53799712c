#pragma once
// CDropArrows: the two red arrows that mark where a dragged header item would land.
//
// Conventions: the window is a disabled, hidden tool popup owned by the list window, 12 pixels wide
// and headerHeight + 20 high, shaped by a window region made of two seven-point arrows. The object
// keeps its own region and red brush for the life of the window and frees them when the window is
// destroyed; the window itself gets a copy of the region, which the system then owns.
#include <windows.h>

#include "winlayer/Handles.h"
#include "winlayer/Window.h"

namespace listctrl {

class CDropArrows : public winlayer::CWindowImpl<CDropArrows> {
public:
    static constexpr int kWidth = 12;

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

    // Creates the hidden window for a header of this height; false when anything cannot be made
    // (nothing is left behind then).
    [[nodiscard]] bool create(HWND list, int headerHeight) noexcept;
    void destroy() noexcept;
    bool exists() const noexcept { return hwnd() != nullptr; }

    // The top-left corner goes to this screen point; shown without activation, sizing or z-order change.
    void showAt(POINT screen) noexcept;
    void hide() noexcept;

    int height() const noexcept { return height_; }
    HBRUSH brush() const noexcept { return brush_.get(); }
    HRGN region() const noexcept { return region_.get(); }

    // The arrows of a window of this height, in window coordinates (alternate fill).
    static winlayer::Region makeRegion(int height) noexcept;

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;
    void OnFinalMessage(HWND window) override;

private:
    LRESULT onEraseBackground(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    winlayer::Brush brush_;
    winlayer::Region region_;
    int height_ = 0;
};

}  // namespace listctrl
