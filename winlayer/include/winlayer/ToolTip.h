#pragma once
// ToolTip: a tooltip control (a TOOLTIPS_CLASSW popup) of one owner window, and its tools.
//
//     ToolTip tip;
//     tip.create(window);                               // owned by window's top-level window
//     tip.setTool(window, 1, client, L"Whole text");    // registers tool 1 and activates the tip
//     tip.relay(window, message, wParam, lParam);       // from the owner's mouse messages
//
// Conventions: the object owns the control and destroys it with itself, with destroy or with the
// next create (a control its owner window took along is simply forgotten). Tools are plain
// rectangles of a window's client area whose text the control copies; texts longer than
// kMaxText are cut, and tips wrap only at kMaxText pixels, so a tip is one line. Mouse messages
// reach the control by relaying, so no window is subclassed for it.
#include <windows.h>

#include <cstddef>
#include <string>

#include "winlayer/Handles.h"

namespace winlayer {

class ToolTip {
public:
    // The longest text a tool shows, and the width in pixels at which a tip would wrap.
    static constexpr size_t kMaxText = 32767;

    // Makes the control, replacing any previous one; false when it cannot be made.
    [[nodiscard]] bool create(HWND owner) noexcept;
    void destroy() noexcept { control_.reset(); }
    // Lets go of a control that is gone already (destroyed with the window that owned it).
    void forget() noexcept { static_cast<void>(control_.release()); }
    bool exists() const noexcept { return static_cast<bool>(control_); }
    HWND window() const noexcept { return control_.get(); }

    // Registers tool `id` of `window` over `rect` with `text`, in place of any tool of that id,
    // and activates the control.
    void setTool(HWND window, UINT_PTR id, const RECT& rect, const std::wstring& text) noexcept;
    void removeTool(HWND window, UINT_PTR id) noexcept;
    void activate(bool active) noexcept;
    // Hands a mouse message of `window` to the control, which times and shows its tips from them.
    void relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

private:
    OwnedWindow control_;
};

}  // namespace winlayer
