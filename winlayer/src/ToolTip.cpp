/*
 * Shows tooltip text over rectangles of a window through one tooltip control. Until create
 * succeeds, the other methods do nothing. After that, setTool registers a rectangle under a window
 * and id pair, and relay hands the control the window's messages so it can time the tip.
 */
#include "winlayer/ToolTip.h"

#include <commctrl.h>

#include "winlayer/AppModule.h"

namespace winlayer {

namespace {

// The flags stay zero, so id is a plain number rather than a window handle, and the control
// doesn't subclass the window: without relay it sees no mouse movement.
TTTOOLINFOW toolOf(HWND window, UINT_PTR id) noexcept
{
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = window;
    info.uId = id;
    return info;
}

}  // namespace

bool ToolTip::create(HWND owner) noexcept
{
    control_.reset(CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                   moduleInstance(), nullptr));
    if (!control_)
        return false;
    // Setting a maximum width also lets the control wrap text onto several lines.
    SendMessageW(control_.get(), TTM_SETMAXTIPWIDTH, 0, static_cast<LPARAM>(kMaxText));
    return true;
}

void ToolTip::setTool(HWND window, UINT_PTR id, const RECT& rect, const std::wstring& text) noexcept
{
    if (!control_)
        return;
    // Dropping the old tool first makes a repeated call for the same pair replace its text and
    // rectangle.
    removeTool(window, id);
    // The control copies the text; the message only wants it writable.
    std::wstring shown = text.substr(0, kMaxText);
    TTTOOLINFOW info = toolOf(window, id);
    info.rect = rect;
    info.lpszText = shown.data();
    SendMessageW(control_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    // This also ends an earlier activate(false), for all tools of the control.
    activate(true);
}

void ToolTip::removeTool(HWND window, UINT_PTR id) noexcept
{
    if (!control_)
        return;
    TTTOOLINFOW info = toolOf(window, id);
    SendMessageW(control_.get(), TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolTip::activate(bool active) noexcept
{
    if (control_)
        SendMessageW(control_.get(), TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

void ToolTip::relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (!control_)
        return;
    MSG relayed{window, message, wParam, lParam, 0, POINT{0, 0}};
    SendMessageW(control_.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

}  // namespace winlayer
