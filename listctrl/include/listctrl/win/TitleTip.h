#pragma once
// CTitleTip: a small popup laid exactly over a cut-off cell text so the whole text can be read.
//
// Conventions:
// - The window is a hidden top-most tool popup owned by the list window, with its own copy of the
//   system message font and its own tooltip control; create makes all three or none, destroy
//   frees all three. Rectangles handed to show are screen coordinates.
// - While shown the tip holds the mouse capture. It hides itself when the mouse leaves it and
//   passes every other mouse message on to the list beneath (posted, in the list's coordinates),
//   so a click on the tip is the same click on the list.
// - The themed look is used when `themed` was asked for and the theme library is available.
#include <windows.h>

#include <string>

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

    // False when the window, its tooltip control or its font cannot be made; nothing is left then.
    [[nodiscard]] bool create(HWND list, bool themed) noexcept;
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
    HFONT font() const noexcept { return font_.get(); }
    bool themedLook() const noexcept;

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;
    void OnFinalMessage(HWND window) override;

    // Colours, read when the tip is created.
    COLORREF background = 0;
    COLORREF textColour = 0;
    COLORREF outerFrame = RGB(220, 220, 220);
    COLORREF innerFrame = RGB(245, 245, 245);
    COLORREF gradientTop = RGB(250, 250, 250);
    COLORREF gradientBottom = RGB(235, 235, 235);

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
    winlayer::Font font_;
    bool themed_ = true;
};

}  // namespace listctrl
