#include "winlayer/DialogResize.h"

#include "winlayer/Dpi.h"

namespace winlayer {

RECT resizedRect(const RECT& initial, UINT flags, int dx, int dy) noexcept
{
    RECT rect = initial;
    // Moving wins over sizing: with both flags set, the edges shift together and the width stays.
    if ((flags & DLSZ_MOVE_X) != 0) {
        rect.left += dx;
        rect.right += dx;
    } else if ((flags & DLSZ_SIZE_X) != 0) {
        // Shrinking stops at zero width: left 10, right 110 and dx -150 would put right at -40, so
        // it becomes 10.
        rect.right = rect.right + dx < rect.left ? rect.left : rect.right + dx;
    }
    if ((flags & DLSZ_MOVE_Y) != 0) {
        rect.top += dy;
        rect.bottom += dy;
    } else if ((flags & DLSZ_SIZE_Y) != 0) {
        rect.bottom = rect.bottom + dy < rect.top ? rect.top : rect.bottom + dy;
    }
    return rect;
}

void DialogResizer::init(HWND target, const ResizeRow* rows, size_t count, bool withGrip,
                         bool withMinTrackSize, DWORD forceStyle) noexcept
{
    if (gripWindow != nullptr && IsWindow(gripWindow))
        DestroyWindow(gripWindow);
    gripWindow = nullptr;
    controls.clear();
    dialog = target;
    if (!IsWindow(dialog))
        return;

    const LONG style = GetWindowLongW(dialog, GWL_STYLE);
    if ((static_cast<DWORD>(style) & forceStyle) != forceStyle)
        SetWindowLongW(dialog, GWL_STYLE,
                       static_cast<LONG>(static_cast<DWORD>(style) | forceStyle));

    RECT client{};
    GetClientRect(dialog, &client);
    initialClient = {client.right, client.bottom};

    controls.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        HWND control = GetDlgItem(dialog, rows[i].id);
        if (control == nullptr)
            continue;
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        controls.push_back({control, rows[i].flags, rect});
    }

    layoutDpi = dpiForWindow(dialog);
    if (withGrip) {
        const int width = systemMetricForDpi(SM_CXVSCROLL, layoutDpi);
        const int height = systemMetricForDpi(SM_CYHSCROLL, layoutDpi);
        const RECT rect{client.right - width, client.bottom - height, client.right, client.bottom};
        const DWORD gripStyle = WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEGRIP |
                                SBS_SIZEBOXBOTTOMRIGHTALIGN | (IsZoomed(dialog) ? 0 : WS_VISIBLE);
        gripWindow =
            CreateWindowExW(0, L"SCROLLBAR", nullptr, gripStyle, rect.left, rect.top, width, height,
                            dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(DLSZ_GRIP_ID)),
                            GetModuleHandleW(nullptr), nullptr);
        if (gripWindow != nullptr)
            controls.push_back({gripWindow, DLSZ_MOVE_X | DLSZ_MOVE_Y, rect});
    }

    minSize = {};
    withMinimum = withMinTrackSize;
    if (withMinTrackSize) {
        RECT frame{};
        GetWindowRect(dialog, &frame);
        minSize = {frame.right - frame.left, frame.bottom - frame.top};
    }
}

SIZE DialogResizer::frameSizeOf(SIZE client) const noexcept
{
    RECT frame{0, 0, client.cx, client.cy};
    const auto style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE));
    if (!adjustWindowRectForDpi(frame, style, GetMenu(dialog) != nullptr, exStyle, layoutDpi))
        return SIZE{};
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void DialogResizer::dpiChanged(int newDpi) noexcept
{
    if (dialog == nullptr || newDpi <= 0 || newDpi == layoutDpi)
        return;
    const int from = layoutDpi;
    const auto scale = [from, newDpi](LONG value) { return MulDiv(value, newDpi, from); };
    initialClient = {scale(initialClient.cx), scale(initialClient.cy)};
    for (Control& control : controls) {
        RECT& r = control.initial;
        r = RECT{scale(r.left), scale(r.top), scale(r.right), scale(r.bottom)};
    }
    layoutDpi = newDpi;
    if (gripWindow != nullptr && !controls.empty() && controls.back().window == gripWindow) {
        // The grip keeps the corner at the new DPI's size.
        const int width = systemMetricForDpi(SM_CXVSCROLL, newDpi);
        const int height = systemMetricForDpi(SM_CYHSCROLL, newDpi);
        controls.back().initial = RECT{initialClient.cx - width, initialClient.cy - height,
                                       initialClient.cx, initialClient.cy};
    }
    if (withMinimum)
        minSize = frameSizeOf(initialClient);
}

bool DialogResizer::processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT& result) noexcept
{
    if (dialog == nullptr || window != dialog)
        return false;
    switch (message) {
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                result = 0;
                return true;
            }
            if (gripWindow != nullptr)
                ShowWindow(gripWindow, wParam == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
            layout(LOWORD(lParam), HIWORD(lParam));
            result = 0;
            return true;
        case WM_DPICHANGED:
            // Before the system applies its new size, which lays the controls out again.
            dpiChanged(HIWORD(wParam));
            return false;
        case WM_GETMINMAXINFO:
            if (minSize.cx <= 0 || lParam == 0)
                return false;
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {minSize.cx, minSize.cy};
            result = 0;
            return true;
        default:
            return false;
    }
}

void DialogResizer::layout(int clientWidth, int clientHeight) noexcept
{
    // With an initial client width of 300 and a new one of 340, dx is 40, and a DLSZ_MOVE_X
    // control at 200 to 280 goes to 240 to 320.
    const int dx = clientWidth - initialClient.cx;
    const int dy = clientHeight - initialClient.cy;
    HDWP batch = BeginDeferWindowPos(static_cast<int>(controls.size()));
    for (const Control& control : controls) {
        const RECT rect = resizedRect(control.initial, control.flags, dx, dy);
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        // DeferWindowPos may return a different handle, so each call has to use the latest one.
        if (batch != nullptr)
            batch = DeferWindowPos(batch, control.window, nullptr, rect.left, rect.top, width,
                                   height, flags);
        else
            SetWindowPos(control.window, nullptr, rect.left, rect.top, width, height, flags);
    }
    if (batch != nullptr)
        EndDeferWindowPos(batch);
}

}  // namespace winlayer
