#pragma once
// CTitleTip: a small popup laid exactly over a cut-off cell text so the whole text can be read.
//
// Conventions:
// - The window is a hidden top-most tool popup owned by the list window, with its own tooltip
//   control; create makes both or none, destroy frees both. It draws with the list's font (borrowed:
//   the list makes the tip again whenever it makes a new font) and copies of the list's palette
//   and metrics taken at creation. Rectangles handed to show are screen coordinates.
// - While shown the tip holds the mouse capture. It hides itself when the mouse leaves it and
//   passes every other mouse message on to the list beneath (posted, in the list's coordinates),
//   so a click on the tip is the same click on the list.
// - The themed look is used when `themed` was asked for and the theme library is available.
#include <windows.h>

#include <string>

#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"
#include "winlayer/Handles.h"
#include "winlayer/ToolTip.h"
#include "winlayer/Window.h"

namespace listctrl {

class CTitleTip : public winlayer::CWindowImpl<CTitleTip> {
public:
    static winlayer::WindowTraits windowTraits() noexcept
    {
        return {.className = L"PelloranTitleTip",
                .cursor = winlayer::kArrowCursor,
                .background = -1,
                .style = WS_POPUP,
                .exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW};
    }

    CTitleTip() = default;
    ~CTitleTip() override;

    // False when the window or its tooltip control cannot be made, or there is no font; nothing is
    // left then.
    [[nodiscard]] bool create(HWND list, bool themed, HFONT font, const ListColours& colours,
                              const ListMetrics& metrics) noexcept;
    void destroy() noexcept;
    bool exists() const noexcept { return hwnd() != nullptr; }

    // Shows the whole text over the text box T when it does not fit T, with `hint` as the tip's own
    // tooltip (none when empty); true when shown.
    bool show(const RECT& textBox, const std::wstring& text, const std::wstring& hint) noexcept;
    // Releases the capture the tip holds and hides it.
    void hide() noexcept;

    // Width of the text in the tip's font, -1 when it cannot be measured.
    int measure(const std::wstring& text) const noexcept;

    HWND toolTipWindow() const noexcept { return toolTip_.window(); }
    HFONT font() const noexcept { return font_; }
    bool themedLook() const noexcept;
    // The colour of the tip's text in its look.
    COLORREF textColour() const noexcept;

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;
    void OnFinalMessage(HWND window) override;

private:
    LRESULT onPaint(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT onEraseBackground(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT onMouse(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void passToList(UINT message, WPARAM wParam, POINT screen) noexcept;
    void setToolTip(const std::wstring& text) noexcept;
    void paint(HDC dc) noexcept;

    HWND list_ = nullptr;
    // Its one tool covers the whole tip and shows the row's tooltip text.
    static constexpr UINT_PTR kToolId = 1;
    winlayer::ToolTip toolTip_;
    HFONT font_ = nullptr;
    ListColours colours_;
    ListMetrics metrics_;
    bool themed_ = true;
};

}  // namespace listctrl
